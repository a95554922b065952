// SPDX-License-Identifier: MIT
// Fuzz target for the entries' number parser. The first byte picks the decimal separator ('.'
// or ','); the rest is the text, two bytes (little-endian) to a UTF-16 code unit. Every result
// must agree with an independent reading: the text normalised to ASCII, matched against the
// grammar and read by strtod, then rounded half to even by the floating-point unit.
#include "number_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

struct Reading
{
    bool comparable = true; // too many digits for a double to settle a half exactly
    std::optional<std::int16_t> value;
};

char16_t fullWidth(char16_t c)
{
    return c == u'.' ? u'\uFF0E' : u'\uFF0C';
}

Reading reference(const std::u16string &text, char16_t separator)
{
    std::string ascii;
    int digits = 0;
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            ascii += static_cast<char>(c);
            ++digits;
        } else if (c >= u'\uFF10' && c <= u'\uFF19') {
            ascii += static_cast<char>('0' + (c - u'\uFF10'));
            ++digits;
        } else if (c == u' ' || c == u'\t' || c == u'\u3000') {
            ascii += ' ';
        } else if (c == u'+' || c == u'\uFF0B') {
            ascii += '+';
        } else if (c == u'-' || c == u'\uFF0D' || c == u'\u2212') {
            ascii += '-';
        } else if (c == separator || c == fullWidth(separator)) {
            ascii += '.';
        } else {
            return {};
        }
    }
    static const std::regex grammar(R"(^ *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+) *$)");
    if (!std::regex_match(ascii, grammar))
        return {};
    if (digits > 15)
        return { false, {} };
    const double rounded = std::nearbyint(std::strtod(ascii.c_str(), nullptr));
    if (rounded < -32768 || rounded > 32767)
        return {};
    return { true, static_cast<std::int16_t>(rounded) };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char16_t separator = data[0] % 2 == 0 ? u'.' : u',';
    std::u16string text;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | data[i + 1] << 8);

    const auto parsed = mixer::LevelFromText(text, separator);
    const Reading expected = reference(text, separator);
    if (expected.comparable && parsed != expected.value) {
        std::fprintf(stderr, "LevelFromText disagrees: got %s%d, expected %s%d\n",
                parsed ? "" : "failure ", parsed.value_or(0), expected.value ? "" : "failure ",
                expected.value.value_or(0));
        std::abort();
    }
    return 0;
}
