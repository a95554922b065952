// SPDX-License-Identifier: MIT
#include "sunken_border.h"

#include <QPainter>
#include <QPalette>

namespace window {

void drawSunkenBorder(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    // Outer ring: dark above and left, light below and right; inner ring: shadow and midlight,
    // as the classic sunken panel. Drawn as one-pixel lines so that no antialiasing or pen width can blur it.
    const auto ring = [&painter](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    };
    ring(rect, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    ring(rect.adjusted(1, 1, -1, -1), palette.color(QPalette::Shadow),
            palette.color(QPalette::Midlight));
}

} // namespace window
