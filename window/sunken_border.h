// SPDX-License-Identifier: MIT
// The sunken three-dimensional border, two pixels wide, around entries and drawing surfaces.
#pragma once

#include <QRect>

class QPainter;
class QPalette;

namespace window {

constexpr int BorderWidth = 2;

void drawSunkenBorder(QPainter &painter, const QRect &rect, const QPalette &palette);

// The part of rect inside the border.
inline QRect insideBorder(const QRect &rect)
{
    return rect.adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
}

} // namespace window
