// SPDX-License-Identifier: MIT
#include "fake_window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iterator>
#include <utility>

namespace mixer::test {

// Converts UTF-16 to UTF-8 one code point at a time. Surrogate pairs become one four-byte
// sequence. A high surrogate at the very end has no unit to pair with, so it is written as a
// three-byte sequence.
std::string utf8(const std::u16string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate takes the next unit as its low half: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        // The branches cover code points of up to 7, 11, 16 and 21 bits, which need one, two,
        // three and four bytes.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Test names may hold only letters, digits and underscores, so every other unit becomes a word. A
// unit with no word becomes "U" and its decimal value.
std::string caseName(std::u16string_view text)
{
    // Searched linearly for each unit. A unit listed twice would always take its first word.
    static const std::pair<char16_t, const char *> words[] = { { u'.', "Dot" }, { u',', "Comma" },
        { u'-', "Minus" }, { u'+', "Plus" }, { u' ', "Space" }, { u'\t', "Tab" },
        { u'．', "WideDot" }, { u'，', "WideComma" }, { u'－', "WideMinus" }, { u'＋', "WidePlus" },
        { u'−', "MinusSign" }, { u'　', "WideSpace" }, { u'ａ', "WideA" } };
    if (text.empty())
        return "Empty";
    std::string name;
    bool wideDigits = false; // inside a run of full-width digits
    for (char16_t c : text) {
        // Full-width digits run from U+FF10 to U+FF19, so subtracting '０' gives the digit's value.
        const bool wideDigit = c >= u'０' && c <= u'９';
        const auto word = std::find_if(std::begin(words), std::end(words), [c](const auto &w) {
            return w.first == c;
        });
        // Only the first digit of a full-width run gets "Wide", so "１２８" reads "Wide128" and not
        // "Wide1Wide2Wide8". The c < 0x80 test keeps wider units away from std::isalnum, which
        // accepts only values of unsigned char.
        if (wideDigit)
            name += (wideDigits ? "" : "Wide") + std::to_string(c - u'０');
        else if (c < 0x80 && std::isalnum(c))
            name += static_cast<char>(c);
        else if (word != std::end(words))
            name += word->second;
        else
            name += "U" + std::to_string(static_cast<unsigned>(c));
        // Only the unit just before counts as the run: "１a２" gives "Wide1aWide2".
        wideDigits = wideDigit;
    }
    return name;
}

// Names NaN and the infinities directly, because %g would give letters such as "nan". Other values
// go through the text version: -0.5 prints as "-0.5", giving "Minus0Dot5", and 1000000 prints as
// "1e+06", giving "1ePlus06".
std::string caseName(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "MinusInfinity" : "Infinity";
    char digits[32];
    std::snprintf(digits, sizeof digits, "%g", static_cast<double>(value));
    std::u16string text;
    // The output of %g is plain ASCII, so widening each char to char16_t gives the same text in
    // UTF-16.
    for (const char *c = digits; *c; ++c)
        text += static_cast<char16_t>(*c);
    return caseName(text);
}

// Lets googletest print a Call in failure messages. The names are indexed by Op, so their order
// must follow the enum's. The colour is printed as six zero-padded hex digits, and the stream is
// set back to decimal afterwards. Only picks print their shares.
void PrintTo(const Call &call, std::ostream *out)
{
    static const char *const names[] = { "swatch", "swatch-text", "line", "caption", "pick" };
    *out << names[static_cast<int>(call.op)] << '(' << call.target << ", " << call.a << ", "
         << call.b << ", #" << std::hex << std::setw(6) << std::setfill('0') << call.colour
         << std::dec << ", '" << utf8(call.text) << "'";
    if (call.op == Call::Op::Pick)
        *out << ", " << call.shareOfEnd0 << " : " << call.shareOfEnd1;
    *out << ')';
}

// The callers update the visible state before calling this, so turning recording off hides calls
// but still tracks what the window shows.
void FakeWindow::record(Call call)
{
    if (recording)
        calls.push_back(std::move(call));
}

// at() throws std::out_of_range for any swatch outside 0 to 2.
void FakeWindow::setSwatchColour(int swatch, ColourValue colour)
{
    swatches.at(static_cast<std::size_t>(swatch)) = colour;
    record(Call::swatch(swatch, colour));
}

// Drawing text changes no visible state here and is only recorded, with colour 0.
void FakeWindow::drawSwatchText(int swatch, int x, int y, const std::u16string &text)
{
    record({ Call::Op::SwatchText, swatch, x, y, 0, text });
}

// Only the column's colour is kept. y1 and y2 live only in the recorded call, and an x outside the
// columns array throws.
void FakeWindow::drawStripLine(int x, int y1, int y2, ColourValue colour)
{
    columns.at(static_cast<std::size_t>(x)) = colour;
    record({ Call::Op::StripLine, x, y1, y2, colour, {} });
}

// Labels 0 to 4 index captions, and any other index throws.
void FakeWindow::setLabelCaption(int label, const std::u16string &caption)
{
    captions.at(static_cast<std::size_t>(label)) = caption;
    record(Call::caption(label, caption));
}

// A pick has no visible state of its own and is only recorded.
void FakeWindow::announcePick(ColourValue blend, float shareOfEnd0, float shareOfEnd1)
{
    record(Call::pick(blend, shareOfEnd0, shareOfEnd1));
}

} // namespace mixer::test
