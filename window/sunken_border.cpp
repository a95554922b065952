// SPDX-License-Identifier: MIT
#include "sunken_border.h"

#include "colour_value.h"
#include "mark_colour.h"

#include <QPainter>
#include <QPalette>

namespace window {

void drawSunkenBorder(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    // Two rings, dark above and left and light below and right, as the classic sunken panel:
    // outer Dark and Light, inner Shadow and Midlight. Drawn as one-pixel lines so that no
    // antialiasing or pen width can blur it.
    // Not qDrawWinPanel: scaled, it draws rings one device pixel wide and leaves a gap (Qt 6.4).
    const auto ring = [&painter](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    };
    // It reads as sunken while each ring's top and left are darker than the face and its bottom
    // and right lighter than its top and left. Colour schemes often set these roles otherwise (a
    // Shadow lighter than the face, a Midlight darker than the Shadow), which turns the border
    // into an outline or a raised edge: such a role gives way to the face darkened or lightened.
    const QColor face = palette.color(QPalette::Button);
    const auto luminance = [](const QColor &colour) {
        return form::luminance(toColourValue(colour));
    };
    const auto shadow = [&](QPalette::ColorRole role, int factor) {
        const QColor colour = palette.color(role);
        return luminance(colour) < luminance(face) ? colour : face.darker(factor);
    };
    const auto light = [&](QPalette::ColorRole role, const QColor &shadowColour) {
        const QColor colour = palette.color(role);
        return luminance(colour) > luminance(shadowColour) ? colour : face.lighter(150);
    };
    const QColor outer = shadow(QPalette::Dark, 150);
    const QColor inner = shadow(QPalette::Shadow, 200);
    ring(rect, outer, light(QPalette::Light, outer));
    ring(rect.adjusted(1, 1, -1, -1), inner, light(QPalette::Midlight, inner));
}

} // namespace window
