// SPDX-License-Identifier: MIT
// The strip as a slider, for keyboard and screen-reader users: its value is the column of the last
// pick, its value text what that pick says, and keys move the pick along the columns. A key picks
// as a press of the left button on its column does.
#pragma once

#include <string>

namespace form {

// The keys the strip takes. Up and Down move as Right and Left do, as on any slider.
enum class StripKey { Left, Right, Down, Up, Home, End, PageDown, PageUp };

// Page Up and Page Down move the pick by a tenth of the shares (0.5 % a column).
inline constexpr int StripPageStep = 20;
// The row a key's pick is made on: the strip's middle.
inline constexpr int StripKeyRow = 14;

class StripSlider
{
public:
    // A pick is about to be asked of the mixer at column `x` (from a press, a move or a key).
    void asking(float x) { m_asked = x; }
    // The mixer picked, and said so in `words`: the column asked is the slider's value now.
    void picked(std::u16string words);

    // Before the first pick the slider stands at column 0, with no value text: a first Right picks
    // column 1, a first Left or Home column 0.
    int value() const { return m_value; }
    const std::u16string &valueText() const { return m_text; }

    // The column a key picks, from the last pick's.
    int columnAfter(StripKey key) const;

private:
    float m_asked = 0;
    int m_value = 0;
    std::u16string m_text;
};

} // namespace form
