// SPDX-License-Identifier: MIT
#include "words.h"

#include "form.h"

#include <cstdio>
#include <string_view>

namespace form {

namespace {

// Each char becomes one UTF-16 unit, which keeps the text only while it is ASCII, as snprintf's
// digits here are.
std::u16string ascii(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string number(int value)
{
    char text[16];
    // Sixteen chars hold any int's digits and sign, so the text is never cut short.
    std::snprintf(text, sizeof text, "%d", value);
    return ascii(text);
}

// A share as a person says it: no blanks, a zero before a bare point, no trailing zeros.
std::u16string number(float value)
{
    char text[32];
    // %g gives six significant digits and drops trailing zeros and a bare point: 99.5 gives
    // "99.5", 100 gives "100", 0.5 gives "0.5".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return ascii(text);
}

} // namespace

std::u16string levelsInWords(mixer::ColourValue colour)
{
    return u"赤 " + number(mixer::redOf(colour)) + u"、緑 " + number(mixer::greenOf(colour))
            + u"、青 " + number(mixer::blueOf(colour));
}

std::u16string pickInWords(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1)
{
    return levelsInWords(blend) + u"、2色の比率 " + number(shareOfEnd0) + u" 対 "
            + number(shareOfEnd1);
}

std::u16string swatchShown(const SwatchFace &face)
{
    std::u16string shown;
    for (const auto &drawn : face.texts())
        shown += (shown.empty() ? u"" : u"、") + drawn.text;
    if (!face.hasColour())
        return shown.empty() ? u"なし" : shown;
    // With a colour, any texts come first, then "。" and the levels; with no texts the levels stand
    // alone.
    return shown.empty() ? levelsInWords(face.colour())
                         : shown + u"。" + levelsInWords(face.colour());
}

std::u16string swatchName(int swatch, const SwatchFace &face)
{
    // SwatchNames is indexed unchecked, so swatch must be 0..2.
    return std::u16string(SwatchNames[static_cast<std::size_t>(swatch)]) + u' ' + swatchShown(face);
}

std::u16string drawnTextInWords(int swatch, const std::u16string &text)
{
    return std::u16string(SwatchNames[static_cast<std::size_t>(swatch)]) + u' ' + text;
}

} // namespace form
