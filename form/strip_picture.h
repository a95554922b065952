// SPDX-License-Identifier: MIT
// The strip's persistent picture, 201 x 29 units of one 32-bit word each in the front end's own
// pixel format, and the same picture laid out on the device pixels of a screen of any scale,
// every unit a block of whole device pixels (strip_grid.h).
#pragma once

#include "colour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace form {

class StripPicture
{
public:
    void fill(std::uint32_t word);
    // Draws a vertical line from (x, y1) to (x, y2); what lies outside the picture is dropped.
    // False where nothing of it lies inside.
    bool drawLine(int x, int y1, int y2, std::uint32_t word);
    // Row by row, StripColumns words a row.
    std::uint32_t *units() { return m_units.data(); }
    const std::uint32_t *units() const { return m_units.data(); }

    // Lays the picture out on `width` x `height` device pixels at `scale` device pixels to the
    // logical pixel.
    void setDevice(int width, int height, double scale);
    int deviceWidth() const { return m_width; }
    int deviceHeight() const { return m_height; }
    double deviceScale() const { return m_scale; }
    // The unit shown on device column (or row) `device`; outside the device area the result is
    // outside the picture.
    int unitOnColumn(int device) const;
    int unitOnRow(int device) const;
    // Writes the picture as laid out on the device pixels, `stride` words a row.
    void spread(std::uint32_t *device, std::ptrdiff_t stride) const;

private:
    std::array<std::uint32_t, mixer::StripColumns * mixer::StripRows> m_units{};
    std::vector<int> m_unitOfColumn;
    std::vector<int> m_unitOfRow;
    int m_width = 0;
    int m_height = 0;
    double m_scale = 1;
};

} // namespace form
