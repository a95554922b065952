// SPDX-License-Identifier: MIT
// The mixer's packed colour values as the toolkit's colours, and back; red is the low byte.
#pragma once

#include "colour.h"

#include <QColor>

namespace window {

inline QColor toQColor(mixer::ColourValue colour)
{
    return QColor(mixer::redOf(colour), mixer::greenOf(colour), mixer::blueOf(colour));
}

inline QRgb toQRgb(mixer::ColourValue colour)
{
    return qRgb(mixer::redOf(colour), mixer::greenOf(colour), mixer::blueOf(colour));
}

inline mixer::ColourValue toColourValue(const QColor &colour)
{
    return static_cast<mixer::ColourValue>(colour.red())
            | static_cast<mixer::ColourValue>(colour.green()) << 8
            | static_cast<mixer::ColourValue>(colour.blue()) << 16;
}

} // namespace window
