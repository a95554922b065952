// SPDX-License-Identifier: MIT
#include "swatch_face.h"

#include <algorithm>

namespace form {

void SwatchFace::setColour(mixer::ColourValue colour)
{
    m_colour = colour;
    m_hasColour = true;
    // Clearing here means swatchShown lists no mark drawn on the previous colour.
    m_texts.clear();
}

bool SwatchFace::drawText(int x, int y, const std::u16string &text)
{
    // A text matching an earlier one in x, y and wording adds nothing.
    const bool shown = std::any_of(m_texts.begin(), m_texts.end(), [&](const Text &drawn) {
        return drawn.x == x && drawn.y == y && drawn.text == text;
    });
    if (shown)
        return false;
    m_texts.push_back({ x, y, text });
    return true;
}

} // namespace form
