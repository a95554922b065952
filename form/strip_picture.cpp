// SPDX-License-Identifier: MIT
#include "strip_picture.h"

#include "strip_grid.h"

#include <algorithm>
#include <cstring>

namespace form {

void StripPicture::fill(std::uint32_t word)
{
    m_units.fill(word);
}

bool StripPicture::drawLine(int x, int y1, int y2, std::uint32_t word)
{
    if (x < 0 || x >= mixer::StripColumns)
        return false;
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), mixer::StripRows - 1);
    if (top > bottom)
        return false;
    // Straight into the rows: a column is a handful of stores on every keystroke.
    for (int y = top; y <= bottom; ++y)
        m_units[static_cast<std::size_t>(y * mixer::StripColumns + x)] = word;
    return true;
}

void StripPicture::setDevice(int width, int height, double scale)
{
    if (width == m_width && height == m_height && scale == m_scale)
        return;
    m_width = width;
    m_height = height;
    m_scale = scale;
    // Which unit each device column and row shows, worked out once for the size and scale.
    m_unitOfColumn.resize(static_cast<std::size_t>(std::max(width, 0)));
    for (int x = 0; x < width; ++x)
        m_unitOfColumn[static_cast<std::size_t>(x)] = unitOnColumn(x);
    m_unitOfRow.resize(static_cast<std::size_t>(std::max(height, 0)));
    for (int y = 0; y < height; ++y)
        m_unitOfRow[static_cast<std::size_t>(y)] = unitOnRow(y);
}

int StripPicture::unitOnColumn(int device) const
{
    return unitOnLine(device, m_width, mixer::StripColumns, m_scale);
}

int StripPicture::unitOnRow(int device) const
{
    return unitOnLine(device, m_height, mixer::StripRows, m_scale);
}

void StripPicture::spread(std::uint32_t *device, std::ptrdiff_t stride) const
{
    // A device row is a copy of the row above when it shows the same unit row; otherwise the
    // unit's row spread over the device columns by the column map.
    const auto rowBytes = m_unitOfColumn.size() * sizeof(std::uint32_t);
    int previousUnit = -1;
    std::uint32_t *row = device;
    for (int y = 0; y < m_height; ++y, row += stride) {
        const int unit = m_unitOfRow[static_cast<std::size_t>(y)];
        if (unit == previousUnit) {
            std::memcpy(row, row - stride, rowBytes);
        } else {
            const std::uint32_t *source =
                    &m_units[static_cast<std::size_t>(unit * mixer::StripColumns)];
            for (std::size_t x = 0; x < m_unitOfColumn.size(); ++x)
                row[x] = source[m_unitOfColumn[x]];
        }
        previousUnit = unit;
    }
}

} // namespace form
