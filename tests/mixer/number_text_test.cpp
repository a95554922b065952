// SPDX-License-Identifier: MIT
#include "fake_window.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace mixer {
namespace {

using test::utf8;

// One row of the parse table: the entry's text, the locale's decimal separator, and the level
// expected, or Fails.
struct ParseCase
{
    const char16_t *text;
    char16_t separator;
    std::optional<std::int16_t> expected;
};

// The separator is narrowed to char, which holds for the ASCII '.' and ',' that the table uses.
void PrintTo(const ParseCase &c, std::ostream *out)
{
    *out << "'" << utf8(c.text) << "' with '" << static_cast<char>(c.separator) << "'";
}

// Reads better in the table than std::nullopt.
constexpr std::optional<std::int16_t> Fails = std::nullopt;

// Rounding happens before the range check: 32767.5 rounds to even, 32768, and fails, while
// -32768.5 rounds to even, -32768, and fits. A separator other than the locale's is never taken as
// a digit group, so "1,5" with '.' fails, as does "２，５".
const ParseCase ParseCases[] = {
    // plain whole numbers and blanks
    { u"0", u'.', 0 },
    { u"128", u'.', 128 },
    { u"300", u'.', 300 },
    { u"999", u'.', 999 },
    { u"-5", u'.', -5 },
    { u"+7", u'.', 7 },
    { u" 7", u'.', 7 },
    { u"7 ", u'.', 7 },
    { u"\t7\t", u'.', 7 },
    { u"007", u'.', 7 },
    { u"-0", u'.', 0 },
    // fractions round half to even
    { u"1.5", u'.', 2 },
    { u"2.5", u'.', 2 },
    { u"3.5", u'.', 4 },
    { u".5", u'.', 0 },
    { u"-1.5", u'.', -2 },
    { u"-2.5", u'.', -2 },
    { u"2.51", u'.', 3 },
    { u"2.49", u'.', 2 },
    { u"2.50000001", u'.', 3 },
    { u"1.", u'.', 1 },
    { u"-.6", u'.', -1 },
    // the 16-bit range
    { u"32767", u'.', 32767 },
    { u"-32768", u'.', -32768 },
    { u"32767.4", u'.', 32767 },
    { u"-32768.5", u'.', -32768 },
    { u"32767.5", u'.', Fails },
    { u"32768", u'.', Fails },
    { u"-32769", u'.', Fails },
    { u"99999999999999999999", u'.', Fails },
    // no number
    { u"", u'.', Fails },
    { u" ", u'.', Fails },
    { u"-", u'.', Fails },
    { u"+", u'.', Fails },
    { u".", u'.', Fails },
    { u"-.", u'.', Fails },
    { u"a", u'.', Fails },
    { u"1a", u'.', Fails },
    { u"--1", u'.', Fails },
    { u"+-1", u'.', Fails },
    { u"1-", u'.', Fails },
    { u"- 1", u'.', Fails },
    { u"1 2", u'.', Fails },
    { u"1.2.3", u'.', Fails },
    { u"1e2", u'.', Fails },
    { u"0x1", u'.', Fails },
    { u"1,000", u'.', Fails },
    { u"1,5", u'.', Fails },
    // full-width forms typed by an input method
    { u"１２８", u'.', 128 },
    { u"－５", u'.', -5 },
    { u"＋７", u'.', 7 },
    { u"−５", u'.', -5 },
    { u"　７　", u'.', 7 },
    { u"２．５", u'.', 2 },
    { u"１.５", u'.', 2 },
    { u"２，５", u'.', Fails },
    { u"１ａ", u'.', Fails },
    // a locale with a decimal comma
    { u"1,5", u',', 2 },
    { u"2,5", u',', 2 },
    { u",5", u',', 0 },
    { u"１，５", u',', 2 },
    { u"1.5", u',', Fails },
    { u"１．５", u',', Fails },
    { u"128", u',', 128 },
};

// Holds no state; every case comes only from its parameter.
class LevelFromTextTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(LevelFromTextTest, Converts)
{
    const auto &c = GetParam();
    // Comparing the optionals means a Fails row also fails the test if any level comes out, not
    // just a wrong one.
    EXPECT_EQ(LevelFromText(c.text, c.separator), c.expected);
}

// Writes the sign as a word, because '-' may not appear in a test name: -5 gives "Minus5".
std::string levelName(int level)
{
    return level < 0 ? "Minus" + std::to_string(-level) : std::to_string(level);
}

// Names must be unique across the table. The separator and the outcome tell apart rows with the
// same text: "1,5" gives "1Comma5WithPointFails" and "1Comma5WithCommaIs2".
INSTANTIATE_TEST_SUITE_P(
        Table, LevelFromTextTest, testing::ValuesIn(ParseCases), [](const auto &info) {
            const auto &c = info.param;
            return test::caseName(c.text) + (c.separator == u'.' ? "WithPoint" : "WithComma")
                    + (c.expected ? "Is" + levelName(*c.expected) : "Fails");
        });

// The name is given by hand, because a float's %g text would not name these cases uniquely.
struct FormatCase
{
    const char *name;
    float value;
    const char16_t *expected;
};

// The format keeps a space where a minus sign would stand and drops the zero before the point. It
// keeps at most seven significant digits: 1234.5678 shows as " 1234.568" and 1/3 as " .3333333".
const FormatCase FormatCases[] = {
    { "Whole", 128, u" 128" },
    { "Zero", 0, u" 0" },
    { "NegativeZero", -0.0f, u" 0" },
    { "Negative", -5, u"-5" },
    { "WholeAndHalf", 99.5f, u" 99.5" },
    { "HalfHasNoLeadingZero", 0.5f, u" .5" },
    { "NegativeHalf", -0.5f, u"-.5" },
    { "Hundred", 100, u" 100" },
    { "Fifty", 50, u" 50" },
    { "ThirdToSevenDigits", 1.0f / 3.0f, u" .3333333" },
    { "RoundsToSevenDigits", 1234.5678f, u" 1234.568" },
    { "SevenWholeDigits", 1234567, u" 1234567" },
};

class NumberTextTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(NumberTextTest, FormatsSingles)
{
    const auto &c = GetParam();
    // Both sides are compared as UTF-8 so that a failure prints readable text.
    EXPECT_EQ(utf8(NumberText(c.value)), utf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
        Table, NumberTextTest, testing::ValuesIn(FormatCases), [](const auto &info) {
            return std::string(info.param.name);
        });

// The whole-number overload follows the same sign column as the float one.
TEST(NumberText, FormatsLevels)
{
    EXPECT_EQ(utf8(NumberText(std::int32_t{ 128 })), " 128");
    EXPECT_EQ(utf8(NumberText(std::int32_t{ 0 })), " 0");
    EXPECT_EQ(utf8(NumberText(std::int32_t{ -5 })), "-5");
    EXPECT_EQ(utf8(NumberText(std::int32_t{ 255 })), " 255");
}

// n / 2 for n from 0 to 200 covers every half share from 0 to 100, each exact in a float. n = 3
// expects " 1.5", and n = 1 expects " .5", because the whole part is left empty below one. ASSERT
// stops at the first mismatch instead of reporting up to 201 of them.
TEST(NumberText, EveryShareReadsAsHalves)
{
    for (int n = 0; n <= 200; ++n) {
        const bool half = n % 2 != 0;
        const std::string whole = (n < 2 && half) ? "" : std::to_string(n / 2);
        ASSERT_EQ(utf8(NumberText(static_cast<float>(n) / 2)), " " + whole + (half ? ".5" : ""));
    }
}

} // namespace
} // namespace mixer
