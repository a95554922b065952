// SPDX-License-Identifier: MIT
#include "strip_slider.h"

#include "colour.h"

#include <algorithm>
#include <utility>

namespace form {

void StripSlider::picked(std::u16string words)
{
    // The float column is truncated toward zero, so a press asked at 12.7 leaves the slider at
    // column 12.
    m_value = static_cast<int>(m_asked);
    m_text = std::move(words);
}

int StripSlider::columnAfter(StripKey key) const
{
    int column = m_value;
    switch (key) {
    case StripKey::Left:
    case StripKey::Down:
        column -= 1;
        break;
    case StripKey::Right:
    case StripKey::Up:
        column += 1;
        break;
    case StripKey::Home:
        column = 0;
        break;
    case StripKey::End:
        column = mixer::LastColumn;
        break;
    case StripKey::PageDown:
        column -= StripPageStep;
        break;
    case StripKey::PageUp:
        column += StripPageStep;
        break;
    }
    // Every key moves from the last pick's column and the clamp keeps the result in 0..200: Page
    // Up at column 190 gives 210, taken as 200.
    return std::clamp(column, 0, mixer::LastColumn);
}

} // namespace form
