// SPDX-License-Identifier: MIT
#include "strip.h"

#include "colour.h"
#include "sunken_border.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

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
    : QWidget(parent)
    , m_image(mixer::StripColumns, mixer::StripRows, QImage::Format_RGB32)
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

    // One repaint serves every line drawn before it.
    if (!m_repaintPending) {
        m_repaintPending = true;
        update(QRect(BorderWidth, BorderWidth, m_image.width(), m_image.height()));
    }
}

void Strip::paintEvent(QPaintEvent *)
{
    m_repaintPending = false;
    QPainter painter(this);
    drawSunkenBorder(painter, rect(), palette());
    // Scaled, on screens with more than one device pixel per unit, without smoothing: every
    // column stays a crisp block of its own colour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(insideBorder(rect()), m_image);
}

QPoint Strip::pixelAt(const QPointF &position) const
{
    return QPoint(static_cast<int>(std::floor(position.x())) - BorderWidth,
            static_cast<int>(std::floor(position.y())) - BorderWidth);
}

void Strip::mousePressEvent(QMouseEvent *event)
{
    const QPoint pixel = pixelAt(event->position());
    if (!m_image.rect().contains(pixel))
        return;
    emit mouseDown(buttonSet(event->button()), shiftSet(event->modifiers()),
            static_cast<float>(pixel.x()), static_cast<float>(pixel.y()));
}

void Strip::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = pixelAt(event->position());
    emit mouseMove(buttonSet(event->buttons()), shiftSet(event->modifiers()),
            static_cast<float>(pixel.x()), static_cast<float>(pixel.y()));
}

} // namespace window
