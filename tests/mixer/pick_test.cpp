// SPDX-License-Identifier: MIT
#include "fake_window.h"
#include "mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

namespace mixer {
namespace {

using test::Call;
using test::FakeWindow;
using test::utf8;
using testing::ElementsAre;

// Button bits as Picture2_MouseDown and Picture2_MouseMove receive them, so they can be combined
// with |.
constexpr std::int16_t Left = 1, Right = 2, Middle = 4;

// window is declared before mixer, so it is already constructed when mixer is given it.
class Pick : public testing::Test
{
protected:
    FakeWindow window;
    Mixer mixer{ window, u'.' };

    // Every test starts with black as end 0 and white as end 1.
    void SetUp() override { enter({ u"0", u"0", u"0", u"255", u"255", u"255" }); }
    // Clearing the calls after Form_Load leaves only what the test itself triggers, while the
    // visible state drawn by the load stays in the window.
    void enter(std::array<std::u16string, 6> texts)
    {
        window.texts = texts;
        mixer.Form_Load();
        window.calls.clear();
    }
};

// A worked pick, a row of tests/picks.tsv (which the window's, the page's, the end-to-end and the
// AT-SPI tests read too): the ends, the column pressed, and what the readouts then show.
struct WorkedPick
{
    std::array<Level, 3> end0, end1;
    float X;
    std::array<Level, 3> blend;
    std::u16string shares;
    float shareOfEnd0, shareOfEnd1; // as the words say them
};

// Runs while the suites are being instantiated, before any test, so a bad table stops the whole
// binary with the file's path and the reason.
[[noreturn]] void badTable(const std::string &why)
{
    std::fprintf(stderr, "%s: %s\n", TESSALU_PICKS, why.c_str());
    std::abort();
}

// Decodes UTF-8 by taking the sequence length from the lead byte. For "対" (E5 AF BE) the length is
// 3, the mask is 0x3F >> 2 = 0x0F, and c goes 0x5, then 0x16F, then 0x5BFE.
std::u16string utf16(std::string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // Stops at the end of the text, so a cut-off sequence keeps only the bytes that are
        // present.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // Code points above U+FFFF become a surrogate pair, the inverse of utf8 in the fake
        // window.
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// "R G B": three levels, one space between.
std::array<Level, 3> levels(const std::string &text)
{
    // Each of the three reads must succeed and land in 0 to 255. Afterwards only whitespace may
    // remain, so "1 2 3 4" and "1 2 3x" abort.
    std::array<Level, 3> out{};
    std::istringstream in(text);
    for (Level &level : out)
        if (!(in >> level) || level < 0 || level > 255)
            badTable("not three levels: " + text);
    if (in >> std::ws; !in.eof())
        badTable("not three levels: " + text);
    return out;
}

// Skips blank lines, lines starting with '#', and the header, which starts with "end0" and a tab.
// Each other line must split on tabs into exactly six fields: ends, X, blend, shares caption and
// the spoken words.
std::vector<WorkedPick> workedPicks()
{
    std::ifstream file(TESSALU_PICKS);
    if (!file)
        badTable("cannot read it");
    std::vector<WorkedPick> picks;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("end0\t", 0) == 0)
            continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() != 6)
            badTable("not six columns: " + line);
        WorkedPick pick{};
        pick.end0 = levels(f[0]);
        pick.end1 = levels(f[1]);
        // std::stof throws on a field that does not start with a number.
        pick.X = std::stof(f[2]);
        pick.blend = levels(f[3]);
        pick.shares = utf16(f[4]);
        // "…、2色の比率 S0 対 S1"
        const std::string ratio = "2色の比率 ", to = " 対 ";
        // rfind takes the last label, so text earlier in the words cannot be mistaken for it. In
        // "…、2色の比率 75 対 25" the shares are the 75 between the label and " 対 " and the 25 after it.
        const auto at = f[5].rfind(ratio), between = f[5].rfind(to);
        if (at == std::string::npos || between == std::string::npos || between < at)
            badTable("no shares in the words: " + f[5]);
        pick.shareOfEnd0 = std::stof(f[5].substr(at + ratio.size(), between - at - ratio.size()));
        pick.shareOfEnd1 = std::stof(f[5].substr(between + to.size()));
        picks.push_back(pick);
    }
    // An empty table would instantiate no tests and pass silently, so it aborts instead.
    if (picks.empty())
        badTable("no picks in it");
    return picks;
}

// levels() keeps each level within 0 to 255, so the six uppercase hex digits and the terminator
// fit in eight chars.
std::string hex(const std::array<Level, 3> &levels)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", levels[0], levels[1], levels[2]);
    return text;
}

void PrintTo(const WorkedPick &c, std::ostream *out)
{
    *out << hex(c.end0) << " to " << hex(c.end1) << " at X " << c.X << ": " << hex(c.blend) << ", '"
         << test::utf8(c.shares) << "', " << c.shareOfEnd0 << " : " << c.shareOfEnd1;
}

class PickReadouts : public Pick, public testing::WithParamInterface<WorkedPick>
{
};

// The readouts, the blend swatch and the announced pick, in that order, and the strip's column
// pressed in the blend's colour.
TEST_P(PickReadouts, ShowTheWorkedBlend)
{
    // Exactly six calls, in this order: the three level captions, the blend swatch, the shares
    // caption, and the pick. Each level caption holds the colour's label, a full-width dash and
    // the number with its sign column.
    const auto &c = GetParam();
    const auto text = [](Level level) {
        return utf16(std::to_string(level));
    };
    enter({ text(c.end0[0]), text(c.end0[1]), text(c.end0[2]), text(c.end1[0]), text(c.end1[1]),
            text(c.end1[2]) });
    // Y 10 lies inside the strip, and the button and shift values do not change a pick.
    mixer.Picture2_MouseDown(Left, 0, c.X, 10);
    const auto number = [&](Level level) {
        return u" " + text(level);
    };
    const ColourValue blend = PackRgb(static_cast<std::int16_t>(c.blend[0]),
            static_cast<std::int16_t>(c.blend[1]), static_cast<std::int16_t>(c.blend[2]));
    EXPECT_THAT(window.calls,
            ElementsAre(Call::caption(0, u"赤 －" + number(c.blend[0])),
                    Call::caption(1, u"緑 －" + number(c.blend[1])),
                    Call::caption(2, u"青 －" + number(c.blend[2])), Call::swatch(2, blend),
                    Call::caption(4, c.shares), Call::pick(blend, c.shareOfEnd0, c.shareOfEnd1)));
    // The table's X is whole, so it indexes the column directly. That column was drawn by the form
    // load in enter, since the pick itself records no strip line.
    EXPECT_EQ(window.columns[static_cast<std::size_t>(c.X)], blend);
}

INSTANTIATE_TEST_SUITE_P(
        Worked, PickReadouts, testing::ValuesIn(workedPicks()), [](const auto &info) {
            const auto &c = info.param;
            // With black to white at X 100, for example, the name reads
            // "From000000ToFFFFFFX100Reads7F7F7F".
            return "From" + hex(c.end0) + "To" + hex(c.end1) + "X" + test::caseName(c.X) + "Reads"
                    + hex(c.blend);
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

// Each share is the percentage of the strip's 200 columns lying on that end's far side of X. At X
// 199.5, end 0 gets (200 − 199.5) / 2 = .25 and end 1 gets 99.75; at X 100.4, (200 − 100.4) / 2 =
// 49.8.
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
    // A grey has the same level in all three bytes, so repeating it needs no byte order.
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

// Right button and Y 28 both lie within what a pick accepts. Every column from 0 to 200 must give
// the same colour as the strip drawn at load, or the message names the first x that differs.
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

// An accepted pick makes the same six calls as a worked pick, and a rejected one makes none.
TEST_P(PickBounds, AcceptsTheStripAndItsLastRowOnly)
{
    const auto &c = GetParam();
    mixer.Picture2_MouseDown(Left, 0, c.X, c.Y);
    EXPECT_EQ(window.calls.size(), c.accepted ? 6u : 0u);
}

// Y 29 is the last accepted row, yet 29.5 is rejected, so positions are not rounded into the
// strip. NaN and infinity are rejected on either axis.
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
            // Names such as "X100Y29Dot5IsIgnored", "XMinus0Dot5Y10IsIgnored" and
            // "XNaNY10IsIgnored".
            return "X" + test::caseName(c.X) + "Y" + test::caseName(c.Y)
                    + (c.accepted ? "Picks" : "IsIgnored");
        });

TEST_F(Pick, AnyButtonPicksTheSame)
{
    // Button 8 and shift 3 fall outside the named bits, and they still pick. Halfway from 0 to 255
    // at X 100 shows 127.
    for (std::int16_t button : { Left, Right, Middle, std::int16_t{ 8 } }) {
        window.calls.clear();
        mixer.Picture2_MouseDown(button, 3, 100, 5);
        EXPECT_EQ(window.calls.size(), 6u);
        EXPECT_EQ(utf8(window.captions[0]), "赤 － 127");
    }
}

TEST_F(Pick, MoveWithAButtonPicksAndWithoutOneDoesNothing)
{
    // A move with no button makes no calls at all.
    mixer.Picture2_MouseMove(0, 0, 100, 5);
    EXPECT_TRUE(window.calls.empty());
    mixer.Picture2_MouseMove(Left, 0, 100, 5);
    EXPECT_EQ(utf8(window.captions[4]), " 50 ： 50");
    // Right|Middle is 6. At X 199 end 0 gets (200 − 199) / 2 = .5.
    mixer.Picture2_MouseMove(Right | Middle, 1, 199, 5);
    EXPECT_EQ(utf8(window.captions[4]), " .5 ： 99.5");
}

TEST_F(Pick, DragOutOfTheRightEdgeKeepsTheLastColumnInside)
{
    mixer.Picture2_MouseDown(Left, 0, 150, 10);
    // Moves at 201, 240 and 500 leave the readouts where X 200 put them: end 1 fully white and
    // shares of 0 : 100.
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
    // Neither a valid new end nor an emptied entry redraws the blend readouts or swatch.
    window.texts[3] = u"0";
    mixer.Text1_Change(3);
    window.texts[0] = u"";
    mixer.Text1_Change(0);
    EXPECT_EQ(window.captions, captions);
    EXPECT_EQ(window.swatches[2], blend);
}

TEST_F(Pick, EqualEndsShowOneColourAndSharesStillFollowX)
{
    // Both ends are the same colour, so every X blends to it, while the shares still come from X
    // alone.
    enter({ u"12", u"34", u"56", u"12", u"34", u"56" });
    for (float X : { 0.0f, 37.0f, 200.0f }) {
        mixer.Picture2_MouseDown(Left, 0, X, 1);
        EXPECT_EQ(window.swatches[2], PackRgb(12, 34, 56));
        EXPECT_EQ(utf8(window.captions[1]), "緑 － 34");
    }
    // The last pick in the loop was at X 200, giving 0 : 100. At X 37, end 0 gets (200 − 37) / 2 =
    // 81.5.
    EXPECT_EQ(utf8(window.captions[4]), " 0 ： 100");
    mixer.Picture2_MouseDown(Left, 0, 37, 1);
    EXPECT_EQ(utf8(window.captions[4]), " 81.5 ： 18.5");
}

} // namespace
} // namespace mixer
