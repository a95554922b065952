// SPDX-License-Identifier: MIT
#include "colour.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace mixer {
namespace {

// Each case gives three 16-bit levels and the packed value expected, with red in the low byte.
// Each level is held to 0 through 255 before packing, so MixedOutOfRange turns -5, 128 and 999
// into 0x00, 0x80 and 0xFF, which gives 0xFF8000.
struct PackCase
{
    const char *name;
    std::int16_t red, green, blue;
    ColourValue expected;
};

constexpr PackCase PackCases[] = {
    { "Black", 0, 0, 0, 0x000000 },
    { "White", 255, 255, 255, 0xFFFFFF },
    { "RedIsLowByte", 0x12, 0x34, 0x56, 0x563412 },
    { "AboveMaxIs255", 300, 256, 32767, 0xFFFFFF },
    { "NegativeIsZero", -1, -255, -32768, 0x000000 },
    { "MixedOutOfRange", -5, 128, 999, 0xFF8000 },
};

class PackRgbTest : public testing::TestWithParam<PackCase>
{
};

TEST_P(PackRgbTest, PacksClampedBytes)
{
    const auto &c = GetParam();
    EXPECT_EQ(PackRgb(c.red, c.green, c.blue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackRgbTest, testing::ValuesIn(PackCases), [](const auto &info) {
    return std::string(info.param.name);
});

struct MixCase
{
    Level a, b;
    int x;
    Level expected;
};

// Each case blends a to b at column x of 0 to 200, and the result is cut down to a whole level.
// From 0 to 255 at column 100 the exact blend is 127.5, which gives 127. From 255 to 0 at column 1
// it is 253.725, which gives 253. At column 199 it is 1.275, which gives 1.
constexpr MixCase MixCases[] = {
    // black to white
    { 0, 255, 0, 0 },
    { 0, 255, 1, 1 },
    { 0, 255, 100, 127 },
    { 0, 255, 199, 253 },
    { 0, 255, 200, 255 },
    // falling levels also truncate downward: red of red to blue
    { 255, 0, 1, 253 },
    { 255, 0, 100, 127 },
    { 255, 0, 199, 1 },
    // equal ends stay exact
    { 255, 255, 1, 255 },
    { 77, 77, 123, 77 },
};

class MixLevelTest : public testing::TestWithParam<MixCase>
{
};

TEST_P(MixLevelTest, TruncatesTheIntegerBlend)
{
    const auto &c = GetParam();
    EXPECT_EQ(MixLevel(c.a, c.b, c.x), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Worked, MixLevelTest, testing::ValuesIn(MixCases), [](const auto &info) {
    const auto &c = info.param;
    return "From" + std::to_string(c.a) + "To" + std::to_string(c.b) + "At" + std::to_string(c.x);
});

// This checks all 256 by 256 pairs of levels. ASSERT stops at the first pair that is wrong, so one
// broken rule does not report 65536 failures.
TEST(MixLevel, EndsAreExactForEveryPairOfLevels)
{
    for (Level a = 0; a <= 255; ++a)
        for (Level b = 0; b <= 255; ++b) {
            ASSERT_EQ(MixLevel(a, b, 0), a);
            ASSERT_EQ(MixLevel(a, b, 200), b);
        }
}

// Between any two levels the strip runs from one to the other without turning back, and no column
// differs from its neighbour by more than 2.
TEST(MixLevel, EveryBlendMovesSteadilyTowardItsRightEnd)
{
    // Step is the change from column x-1 to column x. It must keep the sign of b - a, so a strip
    // never turns back, and its size must be at most 2.
    for (Level a = 0; a <= 255; ++a)
        for (Level b = 0; b <= 255; ++b)
            for (int x = 1; x <= 200; ++x) {
                const Level step = MixLevel(a, b, x) - MixLevel(a, b, x - 1);
                ASSERT_TRUE(b >= a ? step >= 0 : step <= 0) << a << " to " << b << " at " << x;
                ASSERT_LE(std::abs(step), 2) << a << " to " << b << " at " << x;
            }
}

} // namespace
} // namespace mixer
