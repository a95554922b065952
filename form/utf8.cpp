// SPDX-License-Identifier: MIT
#include "utf8.h"

namespace form {

std::string utf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The unit stands for itself unless it opens a surrogate pair, which the check below turns
        // into one code point, stepping i past the low half.
        char32_t c = text[i];
        // A surrogate pair is one character beyond the basic plane.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
                && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        const auto byte = [&out](char32_t value) {
            out += static_cast<char>(value);
        };
        // Each branch writes a lead byte marking the length, then six bits per continuation byte,
        // high bits first: U+3042 gives 0xE3 0x81 0x82.
        if (c < 0x80) {
            byte(c);
        } else if (c < 0x800) {
            byte(0xC0 | (c >> 6));
            byte(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            byte(0xE0 | (c >> 12));
            byte(0x80 | ((c >> 6) & 0x3F));
            byte(0x80 | (c & 0x3F));
        } else {
            // A code point built from a pair is at most 0x10FFFF, so c >> 18 is at most 4 and fits
            // the lead byte's three low bits.
            byte(0xF0 | (c >> 18));
            byte(0x80 | ((c >> 12) & 0x3F));
            byte(0x80 | ((c >> 6) & 0x3F));
            byte(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace form
