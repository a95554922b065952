// SPDX-License-Identifier: MIT
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// Emscripten 3.1 (clang 14's libc++, Debian 12) has no floating-point from_chars or to_chars; the
// C library's strtod and snprintf stand in for them there, with the same results.
#if !defined(__cpp_lib_to_chars) || defined(TESSALU_CHARCONV_FALLBACK)
#define TESSALU_USE_C_NUMBERS 1
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#endif

namespace mixer {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// The digit's value, for ASCII and full-width digits; -1 otherwise.
int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return c - u'\uFF10';
    return -1;
}

// +1 or -1 for a sign in either width (and the typographic minus), 0 otherwise.
int signValue(char16_t c)
{
    switch (c) {
    case u'+':
    case u'\uFF0B':
        return 1;
    case u'-':
    case u'\uFF0D':
    case u'\u2212':
        return -1;
    default:
        return 0;
    }
}

char16_t fullWidthOf(char16_t c)
{
    if (c == u'.')
        return u'\uFF0E';
    if (c == u',')
        return u'\uFF0C';
    return c;
}

std::u16string widened(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Digits with at most one '.', as LevelFromText collects them; nothing when out of range.
std::optional<double> magnitudeOf(const std::string &ascii)
{
    double magnitude = 0;
#ifdef TESSALU_USE_C_NUMBERS
    // The text holds digits and a point only, which strtod reads alike in every locale. Out of
    // range as for from_chars: too large, or too small for any value but 0 (without the check it
    // would be taken as 0); a subnormal value, for which strtod also reports ERANGE, is in range.
    char *stop = nullptr;
    errno = 0;
    magnitude = std::strtod(ascii.c_str(), &stop);
    if ((errno == ERANGE && (magnitude == 0 || std::isinf(magnitude)))
            || stop != ascii.c_str() + ascii.size())
        return std::nullopt;
#else
    const char *last = ascii.data() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.data(), last, magnitude);
    if (error != std::errc() || stop != last) // out of range: far beyond 16 bits
        return std::nullopt;
#endif
    return magnitude;
}

// At most seven significant digits, the shortest of them: printf's %.7g.
std::string sevenDigits(float value)
{
    constexpr int Digits = std::numeric_limits<float>::digits10 + 1;
    char buffer[32];
#ifdef TESSALU_USE_C_NUMBERS
    const int length =
            std::snprintf(buffer, sizeof buffer, "%.*g", Digits, static_cast<double>(value));
    return std::string(buffer, static_cast<std::size_t>(length));
#else
    const auto result = std::to_chars(
            buffer, buffer + sizeof buffer, value, std::chars_format::general, Digits);
    return std::string(buffer, result.ptr);
#endif
}

} // namespace

double roundHalfEven(double value)
{
    // The floating-point unit's default rounding, which the program never changes.
    return std::nearbyint(value);
}

std::optional<std::int16_t> LevelFromText(std::u16string_view text, char16_t decimalSeparator)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    std::size_t i = begin;
    int sign = 1;
    if (i < end && signValue(text[i]) != 0)
        sign = signValue(text[i++]);

    // The magnitude in ASCII, '.' for the separator, for the standard library to read.
    std::string ascii;
    int digits = 0;
    const auto readDigits = [&] {
        for (; i < end && digitValue(text[i]) >= 0; ++i, ++digits)
            ascii += static_cast<char>('0' + digitValue(text[i]));
    };
    readDigits();
    if (i < end && (text[i] == decimalSeparator || text[i] == fullWidthOf(decimalSeparator))) {
        ++i;
        ascii += '.';
        readDigits();
    }
    if (digits == 0 || i != end)
        return std::nullopt;

    const auto magnitude = magnitudeOf(ascii);
    if (!magnitude) // out of range: far beyond 16 bits
        return std::nullopt;
    const double value = sign * roundHalfEven(*magnitude);
    if (value < std::numeric_limits<std::int16_t>::min()
            || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::u16string NumberText(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
    return (value >= 0 ? u" " : u"") + widened(digits);
}

std::u16string NumberText(float value)
{
    if (value == 0.0f) // also -0
        return u" 0";
    std::string text = sevenDigits(value);
    const bool negative = text.front() == '-';
    if (negative)
        text.erase(0, 1);
    if (text.starts_with("0."))
        text.erase(0, 1);
    return (negative ? u"-" : u" ") + widened(text);
}

} // namespace mixer
