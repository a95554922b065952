// SPDX-License-Identifier: MIT
// Levels, packed colour values and the blend rule shared by the strip and the pick.
#pragma once

#include <cstdint>

namespace mixer {

// One colour component. 0..255 once entered, but carried in 32 bits for the blend arithmetic.
using Level = std::int32_t;
// Red in bits 0-7, green in 8-15, blue in 16-23, zero above.
using ColourValue = std::uint32_t;

constexpr int StripColumns = 201; // columns 0..200
constexpr int StripRows = 29; // rows 0..28
constexpr int LastColumn = StripColumns - 1;
// A blend takes this many equal steps from end 0 (column 0) to end 1: it divides by it.
constexpr int BlendSteps = LastColumn;
// Each column is drawn as a line from row 0 to this point, just below the last row.
constexpr int StripLineEnd = StripRows;
// A pick accepts Y up to here: one row below the picture's last, as the line's end.
constexpr int LastAcceptedY = StripRows;

// A level above 255 is taken as 255 and a negative one as 0, so every input packs.
ColourValue PackRgb(std::int16_t red, std::int16_t green, std::int16_t blue);

constexpr std::uint8_t redOf(ColourValue colour)
{
    return colour & 0xFFu;
}
constexpr std::uint8_t greenOf(ColourValue colour)
{
    return (colour >> 8) & 0xFFu;
}
constexpr std::uint8_t blueOf(ColourValue colour)
{
    return (colour >> 16) & 0xFFu;
}

// The level of column x (0..200) between a (column 0) and b (column 200). Integer division
// truncates toward zero, so between two levels in 0..255 the blend rounds toward the smaller.
constexpr Level MixLevel(Level a, Level b, int x)
{
    return ((BlendSteps - x) * a + x * b) / BlendSteps;
}

} // namespace mixer
