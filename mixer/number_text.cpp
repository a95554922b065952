// SPDX-License-Identifier: MIT
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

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

} // namespace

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

    // The whole part saturates well above the 16-bit range, so long texts cannot overflow it.
    constexpr std::int64_t Saturated = 1'000'000;
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < end && digitValue(text[i]) >= 0; ++i, ++digits)
        whole = std::min(whole * 10 + digitValue(text[i]), Saturated);

    // Compared with one half: -1 below, 0 exactly, +1 above.
    int fractionVsHalf = -1;
    const char16_t separatorFullWidth = fullWidthOf(decimalSeparator);
    if (i < end && (text[i] == decimalSeparator || text[i] == separatorFullWidth)) {
        ++i;
        bool first = true;
        for (; i < end && digitValue(text[i]) >= 0; ++i, ++digits) {
            const int d = digitValue(text[i]);
            if (first)
                fractionVsHalf = d > 5 ? 1 : d == 5 ? 0 : -1;
            else if (fractionVsHalf == 0 && d != 0)
                fractionVsHalf = 1;
            first = false;
        }
    }
    if (digits == 0 || i != end)
        return std::nullopt;

    // Round half to even on the magnitude; the sign is symmetric under this rule.
    if (fractionVsHalf > 0 || (fractionVsHalf == 0 && whole % 2 != 0))
        ++whole;
    const std::int64_t value = sign * whole;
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
    // Shortest text of at most seven significant digits, like printf's %.7G without the
    // trailing zeros.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
            std::chars_format::general, std::numeric_limits<float>::digits10 + 1);
    std::string text(buffer, result.ptr);
    const bool negative = text.front() == '-';
    if (negative)
        text.erase(0, 1);
    if (text.starts_with("0."))
        text.erase(0, 1);
    return (negative ? u"-" : u" ") + widened(text);
}

} // namespace mixer
