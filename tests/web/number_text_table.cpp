// SPDX-License-Identifier: MIT
// Prints what the number parser and the readout format make of a table of texts and values, one
// line each. Built natively and for the page (where the C library stands in for charconv), the
// two prints must be the same: tests/web/CMakeLists.txt compares them.
#include "number_text.h"

#include <cstdio>
#include <string>

namespace {

std::string utf8(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void parse(const std::u16string &text)
{
    for (char16_t separator : { u'.', u',' }) {
        const auto level = mixer::LevelFromText(text, separator);
        std::printf("parse '%s' %c -> %s\n", utf8(text).c_str(), static_cast<char>(separator),
                level ? std::to_string(*level).c_str() : "fails");
    }
}

} // namespace

int main()
{
    const char16_t *const texts[] = { u"", u" ", u"0", u"7", u" 7", u"7 ", u"128", u"255", u"300",
        u"999", u"-5", u"+7", u"-0", u"1.5", u"2.5", u"3.5", u".5", u"-1.5", u"-2.5", u"2.51",
        u"1.", u"1,5", u"2,5", u",5", u"-,6", u"1e2", u"0x1", u"inf", u"nan", u"1.2.3", u"-", u".",
        u"a", u"32767", u"32767.4", u"32767.5", u"32768", u"-32768", u"-32768.5", u"-32769",
        u"99999999999999999999", u"１２８", u"－５", u"＋７", u"−５", u"　７　", u"２．５",
        u"１，５", u"0.49999999999999999999", u"0.50000000000000000001",
        u"2.50000000000000000001" };
    for (const char16_t *text : texts)
        parse(text);
    // Beyond the range of a double at both ends, and near its smallest values.
    parse(u"1" + std::u16string(400, u'0'));
    parse(u"0." + std::u16string(380, u'0') + u"1");
    parse(u"0." + std::u16string(306, u'0') + u"1");
    parse(u"0." + std::u16string(320, u'0') + u"1");
    parse(u"." + std::u16string(400, u'0'));
    for (int n = 0; n <= 200; ++n)
        std::printf("share %d -> '%s'\n", n,
                utf8(mixer::NumberText(static_cast<float>(n) / 2)).c_str());
    for (int level = -300; level <= 300; ++level)
        std::printf("level %d -> '%s'\n", level, utf8(mixer::NumberText(level)).c_str());
    for (float value : { -0.0f, -0.5f, -99.5f, 1e-7f, 1234567.0f, 12345678.0f, 0.1f, 1.0f / 3 })
        std::printf("value %a -> '%s'\n", static_cast<double>(value),
                utf8(mixer::NumberText(value)).c_str());
    return 0;
}
