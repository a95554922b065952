// SPDX-License-Identifier: MIT
// What a screen reader hears, the error mark's colour, what a swatch keeps, and when the program
// speaks.
#include "announcement_pacer.h"
#include "mark_colour.h"
#include "swatch_face.h"
#include "words.h"

#include <gtest/gtest.h>

#include <string>

namespace form {
namespace {

using mixer::ColourValue;

constexpr ColourValue grey(int v)
{
    return static_cast<ColourValue>(v * 0x010101);
}

// Worked picks on black to white and on grey 1 to black: no blanks around the shares, and a
// zero before a bare point.
struct PickCase
{
    const char *name;
    ColourValue blend;
    float shareOfEnd0, shareOfEnd1;
    std::u16string_view words;
};

const PickCase PickCases[] = {
    { "Column100", grey(127), 50, 50, u"赤 127、緑 127、青 127、2色の比率 50 対 50" },
    { "Column1", grey(1), 99.5f, 0.5f, u"赤 1、緑 1、青 1、2色の比率 99.5 対 0.5" },
    { "Column200", grey(255), 0, 100, u"赤 255、緑 255、青 255、2色の比率 0 対 100" },
    { "X0point25", grey(1), 99.875f, 0.125f, u"赤 1、緑 1、青 1、2色の比率 99.875 対 0.125" },
    { "X100point4", grey(0), 49.8f, 50.2f, u"赤 0、緑 0、青 0、2色の比率 49.8 対 50.2" },
    { "RedIsFirst", 0x563412, 50, 50, u"赤 18、緑 52、青 86、2色の比率 50 対 50" },
};

class PickInWordsTest : public testing::TestWithParam<PickCase>
{
};

TEST_P(PickInWordsTest, LevelsThenShares)
{
    const auto &c = GetParam();
    EXPECT_EQ(pickInWords(c.blend, c.shareOfEnd0, c.shareOfEnd1), c.words);
}

INSTANTIATE_TEST_SUITE_P(
        Worked, PickInWordsTest, testing::ValuesIn(PickCases), [](const auto &info) {
            return std::string(info.param.name);
        });

// A swatch's name: what it is, then its marks, then its colour; "なし" before it has either.
TEST(Words, SwatchesAreNamedByWhatTheyShow)
{
    SwatchFace face;
    EXPECT_EQ(swatchName(2, face), u"選んだ混色 なし");
    face.setColour(grey(0));
    EXPECT_EQ(swatchName(0, face), u"端 0 の色 赤 0、緑 0、青 0");
    EXPECT_TRUE(face.drawText(0, 1, u"エラー"));
    EXPECT_EQ(swatchName(0, face), u"端 0 の色 エラー。赤 0、緑 0、青 0");
    EXPECT_EQ(swatchShown(face), u"エラー。赤 0、緑 0、青 0");
    EXPECT_TRUE(face.drawText(0, 300, u"x"));
    EXPECT_EQ(swatchName(1, face), u"端 1 の色 エラー、x。赤 0、緑 0、青 0");
    EXPECT_EQ(drawnTextInWords(1, u"エラー"), u"端 1 の色 エラー");
}

// A failed entry fails again and again as the user types: its mark is drawn once, and its name
// says it once. A new colour takes the marks away.
TEST(SwatchFace, TheSameMarkAgainIsKeptOnce)
{
    SwatchFace face;
    face.setColour(grey(255));
    EXPECT_TRUE(face.drawText(0, 1, u"エラー"));
    for (int again = 0; again < 4; ++again)
        EXPECT_FALSE(face.drawText(0, 1, u"エラー"));
    EXPECT_EQ(face.texts().size(), 1u);
    EXPECT_EQ(swatchName(0, face), u"端 0 の色 エラー。赤 255、緑 255、青 255");
    face.setColour(grey(12));
    EXPECT_TRUE(face.texts().empty());
    EXPECT_TRUE(face.drawText(0, 1, u"エラー"));
}

struct MarkCase
{
    const char *name;
    ColourValue text, background, expected;
};

constexpr MarkCase MarkCases[] = {
    { "BlackOnWhiteIsBlack", grey(0), grey(255), grey(0) },
    { "BlackOnBlackIsWhite", grey(0), grey(0), grey(255) },
    { "BlackOnNavyIsWhite", grey(0), 0x800000, grey(255) },
    { "BlackOnYellowIsBlack", grey(0), 0x00FFFF, grey(0) },
    { "WhiteOnWhiteIsBlack", grey(255), grey(255), grey(0) },
    { "GreyOnMidGreyIsBlack", grey(100), grey(128), grey(0) },
    { "LightTextOnDarkFaceKept", grey(239), grey(49), grey(239) },
    // 3:1 is not legible for a text this small: the rule asks 4.5:1.
    { "BlackOnDarkGreyAt3To1IsWhite", grey(0), grey(90), grey(255) },
};

class MarkColourTest : public testing::TestWithParam<MarkCase>
{
};

TEST_P(MarkColourTest, LegibleOnTheSwatch)
{
    const auto &c = GetParam();
    EXPECT_EQ(markColour(c.text, c.background), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkColourTest, testing::ValuesIn(MarkCases), [](const auto &info) {
    return std::string(info.param.name);
});

TEST(MarkColour, ContrastByTheWcagRule)
{
    EXPECT_NEAR(contrast(grey(0), grey(255)), 21, 1e-9);
    EXPECT_NEAR(contrast(grey(255), grey(255)), 1, 1e-9);
    EXPECT_NEAR(luminance(0x0000FF), 0.2126, 1e-9); // red is the low byte
}

// A drag: picks at 0, 50, 100, 150 and 400 ms. The first is said at once, the rest at most every
// 200 ms, the newest each time, and the last always.
TEST(AnnouncementPacer, SaysAtMostEveryGapAndAlwaysTheNewest)
{
    AnnouncementPacer pacer;
    EXPECT_EQ(pacer.offer(u"a", 0), 0);
    EXPECT_EQ(pacer.due(0), u"a");
    EXPECT_EQ(pacer.offer(u"b", 50), 150);
    EXPECT_EQ(pacer.offer(u"c", 100), std::nullopt);
    EXPECT_EQ(pacer.offer(u"d", 150), std::nullopt);
    EXPECT_EQ(pacer.due(200), u"d");
    EXPECT_EQ(pacer.offer(u"e", 400), 0);
    EXPECT_EQ(pacer.due(400), u"e");
    EXPECT_EQ(pacer.offer(u"f", 599.5), 1);
}

} // namespace
} // namespace form
