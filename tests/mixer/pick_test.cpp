// SPDX-License-Identifier: MIT
#include "fake_window.h"
#include "mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace mixer {
namespace {

using test::Call;
using test::FakeWindow;
using test::utf8;
using testing::ElementsAre;

constexpr std::int16_t Left = 1, Right = 2, Middle = 4;

class Pick : public testing::Test
{
protected:
    FakeWindow window;
    Mixer mixer{ window, u'.' };

    void SetUp() override { enter({ u"0", u"0", u"0", u"255", u"255", u"255" }); }
    void enter(std::array<std::u16string, 6> texts)
    {
        window.texts = texts;
        mixer.Form_Load();
        window.calls.clear();
    }
};

struct ReadoutCase
{
    float X;
    const char16_t *red;
    Level level;
    const char16_t *shares;
    float shareOfEnd0, shareOfEnd1;
};

class PickReadouts : public Pick, public testing::WithParamInterface<ReadoutCase>
{
};

TEST_P(PickReadouts, BlackToWhite)
{
    const auto &c = GetParam();
    mixer.Picture2_MouseDown(Left, 0, c.X, 10);
    const auto l = static_cast<ColourValue>(c.level);
    EXPECT_THAT(window.calls,
            ElementsAre(Call::caption(0, c.red),
                    Call::caption(1, u"緑 －" + std::u16string(c.red).substr(3)),
                    Call::caption(2, u"青 －" + std::u16string(c.red).substr(3)),
                    Call::swatch(2, l | l << 8 | l << 16), Call::caption(4, c.shares),
                    Call::pick(l | l << 8 | l << 16, c.shareOfEnd0, c.shareOfEnd1)));
}

const ReadoutCase ReadoutCases[] = {
    { 0, u"赤 － 0", 0, u" 100 ： 0", 100, 0 },
    { 1, u"赤 － 1", 1, u" 99.5 ： .5", 99.5f, 0.5f },
    { 100, u"赤 － 127", 127, u" 50 ： 50", 50, 50 },
    { 199, u"赤 － 253", 253, u" .5 ： 99.5", 0.5f, 99.5f },
    { 200, u"赤 － 255", 255, u" 0 ： 100", 0, 100 },
};

INSTANTIATE_TEST_SUITE_P(
        Worked, PickReadouts, testing::ValuesIn(ReadoutCases), [](const auto &info) {
            return "X" + test::caseName(info.param.X) + "Reads" + std::to_string(info.param.level);
        });

// A fractional X (the window sends whole pixels, but the procedure takes any) rounds the blend to
// the nearest level: grey 1 to 0 at X 0.5 is 0.995 of level 1, which truncation would make 0.
struct FractionCase
{
    const char *name;
    const char16_t *end0, *end1; // grey levels of the two ends
    float X;
    Level level;
    const char16_t *levelText;
    const char16_t *shares;
    float shareOfEnd0, shareOfEnd1;
};

const FractionCase FractionCases[] = {
    { "HalfBeforeTheRightEndRoundsUp", u"0", u"1", 199.5f, 1, u" 1", u" .25 ： 99.75", 0.25f,
            99.75f },
    { "HalfAfterTheLeftEndRoundsUp", u"1", u"0", 0.5f, 1, u" 1", u" 99.75 ： .25", 99.75f, 0.25f },
    { "QuarterAfterTheLeftEndRoundsUp", u"1", u"0", 0.25f, 1, u" 1", u" 99.875 ： .125", 99.875f,
            0.125f },
    { "HalfWayRoundsDown", u"0", u"1", 100.4f, 0, u" 0", u" 49.8 ： 50.2", 49.8f, 50.2f },
};

class PickFractions : public Pick, public testing::WithParamInterface<FractionCase>
{
};

TEST_P(PickFractions, RoundToTheNearestLevel)
{
    const auto &c = GetParam();
    enter({ c.end0, c.end0, c.end0, c.end1, c.end1, c.end1 });
    mixer.Picture2_MouseDown(Left, 0, c.X, 10);
    const std::u16string number = c.levelText;
    const auto l = static_cast<ColourValue>(c.level);
    EXPECT_THAT(window.calls,
            ElementsAre(Call::caption(0, u"赤 －" + number), Call::caption(1, u"緑 －" + number),
                    Call::caption(2, u"青 －" + number), Call::swatch(2, l | l << 8 | l << 16),
                    Call::caption(4, c.shares),
                    Call::pick(l | l << 8 | l << 16, c.shareOfEnd0, c.shareOfEnd1)));
}

INSTANTIATE_TEST_SUITE_P(
        Worked, PickFractions, testing::ValuesIn(FractionCases), [](const auto &info) {
            return std::string(info.param.name);
        });

TEST_F(Pick, RedToBlueShowsTheStripsColumns)
{
    enter({ u"255", u"0", u"0", u"0", u"0", u"255" });
    const std::pair<int, ColourValue> expected[] = { { 1, PackRgb(253, 0, 1) },
        { 100, PackRgb(127, 0, 127) }, { 199, PackRgb(1, 0, 253) } };
    for (const auto &[x, colour] : expected) {
        mixer.Picture2_MouseDown(Left, 0, static_cast<float>(x), 0);
        EXPECT_EQ(window.swatches[2], colour) << x;
        EXPECT_EQ(window.columns[static_cast<std::size_t>(x)], colour) << x;
    }
    EXPECT_EQ(utf8(window.captions[2]), "青 － 253");
}

TEST_F(Pick, EveryColumnAgreesWithTheStrip)
{
    enter({ u"13", u"200", u"77", u"250", u"3", u"77" });
    for (int x = 0; x <= 200; ++x) {
        mixer.Picture2_MouseDown(Right, 0, static_cast<float>(x), 28);
        ASSERT_EQ(window.swatches[2], window.columns[static_cast<std::size_t>(x)]) << x;
    }
}

struct BoundsCase
{
    float X, Y;
    bool accepted;
};

class PickBounds : public Pick, public testing::WithParamInterface<BoundsCase>
{
};

TEST_P(PickBounds, AcceptsTheStripAndItsLastRowOnly)
{
    const auto &c = GetParam();
    mixer.Picture2_MouseDown(Left, 0, c.X, c.Y);
    EXPECT_EQ(window.calls.size(), c.accepted ? 6u : 0u);
}

const BoundsCase BoundsCases[] = {
    { 0, 0, true },
    { 200, 0, true },
    { 200, 29, true },
    { 0, 29, true },
    { 201, 10, false },
    { -1, 10, false },
    { 100, 30, false },
    { 100, -1, false },
    { 100, 29.5f, false },
    { -0.5f, 10, false },
    { NAN, 10, false },
    { 10, NAN, false },
    { INFINITY, 10, false },
};

INSTANTIATE_TEST_SUITE_P(
        Positions, PickBounds, testing::ValuesIn(BoundsCases), [](const auto &info) {
            const auto &c = info.param;
            return "X" + test::caseName(c.X) + "Y" + test::caseName(c.Y)
                    + (c.accepted ? "Picks" : "IsIgnored");
        });

TEST_F(Pick, AnyButtonPicksTheSame)
{
    for (std::int16_t button : { Left, Right, Middle, std::int16_t{ 8 } }) {
        window.calls.clear();
        mixer.Picture2_MouseDown(button, 3, 100, 5);
        EXPECT_EQ(window.calls.size(), 6u);
        EXPECT_EQ(utf8(window.captions[0]), "赤 － 127");
    }
}

TEST_F(Pick, MoveWithAButtonPicksAndWithoutOneDoesNothing)
{
    mixer.Picture2_MouseMove(0, 0, 100, 5);
    EXPECT_TRUE(window.calls.empty());
    mixer.Picture2_MouseMove(Left, 0, 100, 5);
    EXPECT_EQ(utf8(window.captions[4]), " 50 ： 50");
    mixer.Picture2_MouseMove(Right | Middle, 1, 199, 5);
    EXPECT_EQ(utf8(window.captions[4]), " .5 ： 99.5");
}

TEST_F(Pick, DragOutOfTheRightEdgeKeepsTheLastColumnInside)
{
    mixer.Picture2_MouseDown(Left, 0, 150, 10);
    for (float X : { 180.0f, 199.0f, 200.0f, 201.0f, 240.0f, 500.0f })
        mixer.Picture2_MouseMove(Left, 0, X, 10);
    EXPECT_EQ(utf8(window.captions[0]), "赤 － 255");
    EXPECT_EQ(utf8(window.captions[4]), " 0 ： 100");
    EXPECT_EQ(window.swatches[2], 0xFFFFFFu);
}

TEST_F(Pick, EntryAfterAPickLeavesTheReadouts)
{
    mixer.Picture2_MouseDown(Left, 0, 100, 10);
    const auto captions = window.captions;
    const auto blend = window.swatches[2];
    window.texts[3] = u"0";
    mixer.Text1_Change(3);
    window.texts[0] = u"";
    mixer.Text1_Change(0);
    EXPECT_EQ(window.captions, captions);
    EXPECT_EQ(window.swatches[2], blend);
}

TEST_F(Pick, EqualEndsShowOneColourAndSharesStillFollowX)
{
    enter({ u"12", u"34", u"56", u"12", u"34", u"56" });
    for (float X : { 0.0f, 37.0f, 200.0f }) {
        mixer.Picture2_MouseDown(Left, 0, X, 1);
        EXPECT_EQ(window.swatches[2], PackRgb(12, 34, 56));
        EXPECT_EQ(utf8(window.captions[1]), "緑 － 34");
    }
    EXPECT_EQ(utf8(window.captions[4]), " 0 ： 100");
    mixer.Picture2_MouseDown(Left, 0, 37, 1);
    EXPECT_EQ(utf8(window.captions[4]), " 81.5 ： 18.5");
}

} // namespace
} // namespace mixer
