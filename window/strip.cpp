// SPDX-License-Identifier: MIT
#include "strip.h"

#include "colour.h"
#include "strip_grid.h"
#include "sunken_border.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace window {

std::int16_t buttonSet(Qt::MouseButtons buttons)
{
    std::int16_t set = 0;
    if (buttons & Qt::LeftButton)
        set |= 1;
    if (buttons & Qt::RightButton)
        set |= 2;
    if (buttons & Qt::MiddleButton)
        set |= 4;
    if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        set |= 8;
    return set;
}

std::int16_t shiftSet(Qt::KeyboardModifiers modifiers)
{
    std::int16_t set = 0;
    if (modifiers & Qt::ShiftModifier)
        set |= 1;
    if (modifiers & Qt::ControlModifier)
        set |= 2;
    if (modifiers & Qt::AltModifier)
        set |= 4;
    return set;
}

Strip::Strip(QWidget *parent)
    : QWidget(parent), m_image(mixer::StripColumns, mixer::StripRows, QImage::Format_RGB32)
{
    m_image.fill(palette().color(QPalette::Button));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void Strip::drawLine(int x, int y1, int y2, QRgb colour)
{
    if (x < 0 || x >= m_image.width())
        return;
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), m_image.height() - 1);
    if (top > bottom)
        return;

    // Straight into the scanlines: a column is a handful of stores, where a general painter
    // would cost fifty times more on every keystroke.
    const qsizetype stride = m_image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    QRgb *pixel = reinterpret_cast<QRgb *>(m_image.scanLine(top)) + x;
    const QRgb opaque = colour | 0xFF000000u;
    for (int y = top; y <= bottom; ++y, pixel += stride)
        *pixel = opaque;
    m_deviceImageStale = true;
    update(QRect(BorderWidth, BorderWidth, m_image.width(), m_image.height()));
}

QRect Strip::deviceArea(qreal scale) const
{
    const QPointF from = drawingAreaInWindow();
    const auto at = [scale](qreal logical) {
        return form::deviceEdge(logical, scale);
    };
    return QRect(QPoint(at(from.x()), at(from.y())),
            QPoint(at(from.x() + m_image.width()) - 1, at(from.y() + m_image.height()) - 1));
}

QPointF Strip::drawingAreaInWindow() const
{
    return mapTo(window(), QPointF(BorderWidth, BorderWidth));
}

const QImage &Strip::deviceImage(qreal scale)
{
    const QSize size = deviceArea(scale).size();
    if (!m_deviceImageStale && m_deviceImage.size() == size && m_deviceImageScale == scale)
        return m_deviceImage;

    if (m_deviceImage.size() != size || m_deviceImageScale != scale) {
        m_deviceImage = QImage(size, QImage::Format_RGB32);
        m_deviceImageScale = scale;
        m_unitOfDeviceColumn.resize(static_cast<std::size_t>(size.width()));
        for (int x = 0; x < size.width(); ++x)
            m_unitOfDeviceColumn[static_cast<std::size_t>(x)] =
                    form::unitOnLine(x, size.width(), m_image.width(), scale);
    }
    // A device row is a copy of the row above when it shows the same unit row; otherwise the
    // unit's row spread over the device columns by the column map, which is worked out once per
    // scale.
    const auto rowBytes = static_cast<std::size_t>(size.width()) * sizeof(QRgb);
    const qsizetype stride = m_deviceImage.bytesPerLine();
    uchar *row = m_deviceImage.bits();
    int previousUnit = -1;
    for (int y = 0; y < size.height(); ++y, row += stride) {
        const int unit = form::unitOnLine(y, size.height(), m_image.height(), scale);
        if (unit == previousUnit) {
            std::memcpy(row, row - stride, rowBytes);
        } else {
            const auto *source = reinterpret_cast<const QRgb *>(m_image.constScanLine(unit));
            auto *target = reinterpret_cast<QRgb *>(row);
            for (std::size_t x = 0; x < m_unitOfDeviceColumn.size(); ++x)
                target[x] = source[m_unitOfDeviceColumn[x]];
        }
        previousUnit = unit;
    }
    m_deviceImageStale = false;
    return m_deviceImage;
}

void Strip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A redraw repaints only the drawing area; the border is left as it was painted.
    const QRect area(BorderWidth, BorderWidth, m_image.width(), m_image.height());
    if (!area.contains(event->rect()))
        drawSunkenBorder(painter, rect(), palette());
    const qreal scale = windowScale();
    if (scale == 1.0) {
        painter.drawImage(area.topLeft(), m_image);
        return;
    }
    // On a scaled screen the picture is drawn at device resolution from the pixel grid, so that
    // no column is smoothed into its neighbour and each is as wide as the pointer finds it. The
    // painter is set to device pixels, so the image is copied row by row rather than resampled.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF corner = toDevice.map(QPointF(area.topLeft()));
    const QPoint onGrid(
            static_cast<int>(std::lround(corner.x())), static_cast<int>(std::lround(corner.y())));
    painter.setWorldTransform(toDevice.inverted());
    painter.drawImage(onGrid, deviceImage(scale));
}

qreal Strip::windowScale() const
{
    const QWindow *handle = window()->windowHandle();
    return handle ? handle->devicePixelRatio() : devicePixelRatioF();
}

QPoint Strip::pixelAt(const QPointF &inWindow) const
{
    // The device pixel under the pointer, then the unit drawn there.
    const qreal scale = windowScale();
    const QRect area = deviceArea(scale);
    const QPointF from = drawingAreaInWindow();
    return QPoint(form::unitOnLine(form::devicePixelAt(inWindow.x(), from.x(), scale), area.width(),
                          m_image.width(), scale),
            form::unitOnLine(form::devicePixelAt(inWindow.y(), from.y(), scale), area.height(),
                    m_image.height(), scale));
}

void Strip::mousePressEvent(QMouseEvent *event)
{
    // The strip takes no focus, so a press here does not end a composition in an entry as a click
    // on another control does; it ends it here, before the pick reads the entries.
    QGuiApplication::inputMethod()->commit();
    // Workaround for fcitx5's Qt input context (5.0): its commit does nothing, its reset commits.
    QGuiApplication::inputMethod()->reset();
    const QPoint pixel = pixelAt(event->scenePosition());
    if (!m_image.rect().contains(pixel))
        return;
    emit mouseDown(buttonSet(event->button()), shiftSet(event->modifiers()),
            static_cast<float>(pixel.x()), static_cast<float>(pixel.y()));
}

void Strip::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = pixelAt(event->scenePosition());
    emit mouseMove(buttonSet(event->buttons()), shiftSet(event->modifiers()),
            static_cast<float>(pixel.x()), static_cast<float>(pixel.y()));
}

} // namespace window
