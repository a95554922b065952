// SPDX-License-Identifier: MIT
#include "colour.h"

namespace mixer {

namespace {

ColourValue clampedByte(std::int16_t level)
{
    if (level < 0)
        return 0;
    if (level > 255)
        return 255;
    return static_cast<ColourValue>(level);
}

} // namespace

ColourValue PackRgb(std::int16_t red, std::int16_t green, std::int16_t blue)
{
    // Red takes the low byte, green is shifted 8 and blue 16: PackRgb(300, -5, 16) gives 0x1000FF.
    return clampedByte(red) | clampedByte(green) << 8 | clampedByte(blue) << 16;
}

} // namespace mixer
