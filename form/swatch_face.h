// SPDX-License-Identifier: MIT
// What a swatch shows: its colour, once one is set, and the texts drawn on it since.
#pragma once

#include "colour.h"

#include <string>
#include <vector>

namespace form {

class SwatchFace
{
public:
    struct Text
    {
        int x; // twips from the drawing area's top-left corner
        int y;
        std::u16string text;
    };

    // A new colour; the texts drawn on the old one are gone.
    void setColour(mixer::ColourValue colour);
    // Draws a text at (x, y) twips. The same text drawn again at the same place looks the same and
    // is said once: it is kept once, and the result is false.
    bool drawText(int x, int y, const std::u16string &text);

    bool hasColour() const { return m_hasColour; }
    mixer::ColourValue colour() const { return m_colour; }
    const std::vector<Text> &texts() const { return m_texts; }

private:
    mixer::ColourValue m_colour = 0;
    bool m_hasColour = false;
    std::vector<Text> m_texts;
};

} // namespace form
