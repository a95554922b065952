// SPDX-License-Identifier: MIT
#include "mark_colour.h"

#include <algorithm>
#include <cmath>

namespace form {

// Each channel byte is scaled to 0..1 and taken off the sRGB curve: small values lie on its
// straight part and are divided by 12.92, larger ones go through the 2.4 power.
double luminance(mixer::ColourValue colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(mixer::redOf(colour)) + 0.7152 * linear(mixer::greenOf(colour))
            + 0.0722 * linear(mixer::blueOf(colour));
}

double contrast(mixer::ColourValue a, mixer::ColourValue b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance goes on top, so the ratio is at least 1 in either argument order, and
    // the 0.05 added to both keeps black from dividing by zero: black on white gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

mixer::ColourValue markColour(mixer::ColourValue text, mixer::ColourValue background)
{
    constexpr double Legible = 4.5;
    if (contrast(text, background) >= Legible)
        return text;
    constexpr mixer::ColourValue Black = 0x000000;
    constexpr mixer::ColourValue White = 0xFFFFFF;
    // On a tie black is chosen.
    return contrast(Black, background) >= contrast(White, background) ? Black : White;
}

} // namespace form
