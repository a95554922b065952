// SPDX-License-Identifier: MIT
// How light a colour looks: the relative luminance of an sRGB colour, as the WCAG contrast rule
// defines it, from 0 (black) to 1 (white).
#pragma once

#include <QColor>
#include <cmath>

namespace window {

inline double luminance(const QColor &colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green())
            + 0.0722 * linear(colour.blue());
}

} // namespace window
