// SPDX-License-Identifier: MIT
#include "fake_window.h"
#include "mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace mixer {
namespace {

using test::Call;
using test::FakeWindow;
using test::utf8;
using testing::ElementsAre;

// Builds the 201 line calls expected for columns 0 to 200, each coloured by the function it is
// given.
std::vector<Call> gradient(ColourValue (*column)(int x))
{
    std::vector<Call> calls;
    for (int x = 0; x <= 200; ++x)
        calls.push_back(Call::line(x, column(x)));
    return calls;
}

std::vector<Call> concat(std::initializer_list<std::vector<Call>> parts)
{
    std::vector<Call> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Puts the one level into all three bytes, so the colour is level times 0x010101.
ColourValue grey(Level level)
{
    const auto l = static_cast<ColourValue>(level);
    return l | l << 8 | l << 16;
}

// Sets up a Mixer that draws into a FakeWindow and reads numbers with '.' as the decimal point.
class Entry : public testing::Test
{
protected:
    FakeWindow window;
    Mixer mixer{ window, u'.' };

    // Form_Load draws the whole window. Clearing the recorded calls afterwards leaves only what
    // the typed change itself draws for the test to check.
    void startUp()
    {
        mixer.Form_Load();
        window.calls.clear();
    }
    // Puts the text into the entry and then raises that entry's change, in that order, as the
    // window would. Indices 0 to 2 are end 0's red, green and blue, and 3 to 5 are end 1's. at()
    // throws for an index outside the texts.
    void type(int index, const char16_t *text)
    {
        window.texts.at(static_cast<std::size_t>(index)) = text;
        mixer.Text1_Change(static_cast<std::int16_t>(index));
    }
    std::array<Level, 3> end(int k) const
    {
        const auto e = static_cast<std::size_t>(k);
        return { mixer.EndRed[e], mixer.EndGreen[e], mixer.EndBlue[e] };
    }
};

// The strip drawn from black to white, checked against worked columns and against what holds for
// any blend between two levels (the ends exact, never falling, at most 2 a column), not against
// the blend rule itself.
void expectBlackToWhite(const std::vector<Call> &lines)
{
    ASSERT_EQ(lines.size(), 201u);
    Level previous = 0;
    for (int x = 0; x <= 200; ++x) {
        const Call &line = lines[static_cast<std::size_t>(x)];
        // The line's red byte is taken as the level. The whole call must then equal grey(level),
        // so any column whose three bytes differ fails.
        const Level level = redOf(line.colour);
        ASSERT_EQ(line, Call::line(x, grey(level))) << "column " << x << " is not grey";
        ASSERT_GE(level, previous) << "column " << x << " is darker than the one before";
        ASSERT_LE(level - previous, 2) << "column " << x << " jumps";
        previous = level;
    }
    const std::pair<int, Level> worked[] = { { 0, 0 }, { 1, 1 }, { 100, 127 }, { 199, 253 },
        { 200, 255 } };
    for (const auto &[x, level] : worked)
        EXPECT_EQ(lines[static_cast<std::size_t>(x)].colour, grey(level)) << "column " << x;
}

TEST_F(Entry, StartUpEntersEndZeroThenEndOneAndLeavesReadoutsAlone)
{
    EXPECT_EQ(end(0), (std::array<Level, 3>{ 0, 0, 0 }));
    mixer.Form_Load();

    // Start-up draws end 0's swatch and then the strip. End 1 still holds zeros at that point, so
    // the strip is all black. Then it draws end 1's swatch and the strip again, from black to
    // white: 1 + 201 + 1 + 201 calls.
    const auto endZero = concat({
            { Call::swatch(0, 0x000000) },
            gradient([](int) {
                return ColourValue{ 0 };
            }), // end 1 still holds zeros
            { Call::swatch(1, 0xFFFFFF) },
    });
    ASSERT_EQ(window.calls.size(), endZero.size() + 201);
    EXPECT_EQ(std::vector<Call>(window.calls.begin(), window.calls.begin() + 203), endZero);
    expectBlackToWhite({ window.calls.begin() + 203, window.calls.end() });
    EXPECT_EQ(end(0), (std::array<Level, 3>{ 0, 0, 0 }));
    EXPECT_EQ(end(1), (std::array<Level, 3>{ 255, 255, 255 }));
    // Columns keeps the last colour drawn in each column. 0x7F is the level 127 worked above.
    EXPECT_EQ(window.columns[100], 0x7F7F7Fu);
}

struct StoreCase
{
    const char16_t *text;
    Level stored;
};

class EntryStores : public Entry, public testing::WithParamInterface<StoreCase>
{
};

// After start-up end 0 is black and end 1 white. Typing into index 1 sets end 0's green byte,
// which is shifted left by 8. That draws one swatch and 201 lines, and column 200 stays end 1's
// white.
TEST_P(EntryStores, ClampsAndRepaints)
{
    startUp();
    type(1, GetParam().text);
    const Level g = GetParam().stored;
    EXPECT_EQ(end(0), (std::array<Level, 3>{ 0, g, 0 }));
    ASSERT_FALSE(window.calls.empty());
    EXPECT_EQ(window.calls.front(), Call::swatch(0, static_cast<ColourValue>(g) << 8));
    EXPECT_EQ(window.calls.size(), 1u + 201u);
    EXPECT_EQ(window.columns[0], static_cast<ColourValue>(g) << 8);
    EXPECT_EQ(window.columns[200], 0xFFFFFFu);
}

// "1.5" and "2.5" both store 2, because a half rounds to the even level. A leading blank and a
// full-width digit are both accepted.
const StoreCase StoreCases[] = {
    { u"128", 128 },
    { u"300", 255 },
    { u"999", 255 },
    { u"-5", 0 },
    { u"-99", 0 },
    { u" 7", 7 },
    { u"1.5", 2 },
    { u"2.5", 2 },
    { u"255", 255 },
    { u"０", 0 },
};

INSTANTIATE_TEST_SUITE_P(Texts, EntryStores, testing::ValuesIn(StoreCases), [](const auto &info) {
    return test::caseName(info.param.text) + "Stores" + std::to_string(info.param.stored);
});

TEST_F(Entry, TypingKeyByKeyEntersTheEndEachTime)
{
    startUp();
    type(1, u"");
    // An empty text fails, and each key that follows enters the end again from the whole text.
    type(1, u"1");
    EXPECT_EQ(end(0)[1], 1);
    type(1, u"12");
    EXPECT_EQ(end(0)[1], 12);
    type(1, u"128");
    EXPECT_EQ(end(0)[1], 128);
    EXPECT_EQ(window.columns[0], 0x008000u);
    // Column 100 is halfway between end 0 (0, 128, 0) and end 1 (255, 255, 255). Red and blue come
    // to 127, and green to 191.5 cut down to 191.
    EXPECT_EQ(window.columns[100], PackRgb(127, 191, 127));
}

TEST_F(Entry, ChangeReReadsAllThreeTextsOfTheEnd)
{
    startUp();
    window.texts = { u"10", u"20", u"30", u"40", u"50", u"60" };
    // A change in index 2 re-reads all three of end 0's texts. End 1 keeps white until one of its
    // own entries changes.
    mixer.Text1_Change(2);
    EXPECT_EQ(end(0), (std::array<Level, 3>{ 10, 20, 30 }));
    EXPECT_EQ(end(1), (std::array<Level, 3>{ 255, 255, 255 })); // end 1 not re-read
    mixer.Text1_Change(3);
    EXPECT_EQ(end(1), (std::array<Level, 3>{ 40, 50, 60 }));
    // The packed value of red 40, green 50 and blue 60 has blue in the high byte: 0x3C3228.
    EXPECT_EQ(window.swatches[1], 0x3C3228u);
}

struct FailureCase
{
    int index;
    const char16_t *text;
};

class EntryFails : public Entry, public testing::WithParamInterface<FailureCase>
{
};

// A failed entry marks its own end's swatch and changes nothing else: no level, no swatch
// colour, no strip column, no readout.
TEST_P(EntryFails, MarksTheSwatchOfItsEndOnly)
{
    startUp();
    // End 1's red text "300" is clamped to 255. The first two changes enter both ends before the
    // snapshot is taken.
    window.texts = { u"10", u"20", u"30", u"300", u"50", u"60" };
    mixer.Text1_Change(0);
    mixer.Text1_Change(5);
    const auto levels0 = end(0), levels1 = end(1);
    const auto columns = window.columns;
    const auto swatches = window.swatches;
    window.calls.clear();

    const auto [index, text] = GetParam();
    type(index, text);

    // Indices 0 to 2 belong to end 0 and 3 to 5 to end 1. The failure must draw nothing but that
    // end's error mark.
    const int k = index <= 2 ? 0 : 1;
    EXPECT_THAT(window.calls, ElementsAre(Call::errorMark(k)));
    EXPECT_EQ(end(0), levels0);
    EXPECT_EQ(end(1), levels1);
    EXPECT_EQ(window.columns, columns);
    EXPECT_EQ(window.swatches, swatches);
}

// These texts are refused: an empty text, a lone sign, a letter, a lone separator, and a sign
// between digits.
const FailureCase FailureCases[] = {
    { 0, u"" },
    { 1, u"" },
    { 2, u"" },
    { 2, u"-" },
    { 1, u"a" },
    { 3, u"" },
    { 3, u"x" },
    { 4, u"." },
    { 5, u"1-2" },
};

INSTANTIATE_TEST_SUITE_P(Texts, EntryFails, testing::ValuesIn(FailureCases), [](const auto &info) {
    return "Index" + std::to_string(info.param.index) + "Holds" + test::caseName(info.param.text);
});

TEST_F(Entry, FailureAfterAClampedLevelKeepsTheClampedLevel)
{
    startUp();
    // 300 is clamped to 255.
    type(0, u"300");
    ASSERT_EQ(end(0)[0], 255);
    type(1, u"");
    EXPECT_EQ(end(0), (std::array<Level, 3>{ 255, 0, 0 }));
    // Every change re-reads the whole end. "300" in index 0 is clamped to 255 again.
    type(1, u"5");
    EXPECT_EQ(end(0), (std::array<Level, 3>{ 255, 5, 0 }));
}

TEST_F(Entry, FailedEntryOfEndOneLeavesEndZeroAlone)
{
    startUp();
    type(4, u"");
    type(1, u"9");
    EXPECT_EQ(end(0), (std::array<Level, 3>{ 0, 9, 0 }));
    EXPECT_EQ(end(1), (std::array<Level, 3>{ 255, 255, 255 }));
    // The last call is column 200 drawn in end 1's white, so the failed end-1 text was never read
    // as a level.
    EXPECT_EQ(window.calls.back(), Call::line(200, 0xFFFFFFu));
}

// Every text of up to three characters over the characters a keyboard can put into an entry,
// typed into each entry in turn: the levels stay in range and the strip's ends match the
// swatches, whatever was accepted or refused before.
TEST(EntryProperty, EveryShortTextKeepsLevelsAndStripConsistent)
{
    // 31 characters: ASCII and full-width digits, signs and separators, the two blanks, and one
    // letter.
    const std::u16string alphabet = u"0123456789０１２３４５６７８９+-＋－.,．， 　a";
    std::vector<std::u16string> texts{ u"" };
    // Texts are built one length at a time. [from, to) is the range of the previous length, and
    // each of its texts is extended by every character.
    for (std::size_t length = 1, from = 0; length <= 3; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (char16_t c : alphabet)
                texts.push_back(texts[i] + c);
        from = to;
    }
    const std::size_t n = alphabet.size();
    ASSERT_EQ(texts.size(), 1 + n + n * n + n * n * n);

    for (char16_t separator : { u'.', u',' }) {
        FakeWindow window;
        // Only columns and swatches are checked, not the recorded calls, over 30784 texts typed
        // into 6 entries, once for each separator.
        window.recording = false;
        Mixer mixer(window, separator);
        mixer.Form_Load();
        for (const auto &text : texts) {
            for (int index = 0; index < 6; ++index) {
                window.texts.at(static_cast<std::size_t>(index)) = text;
                mixer.Text1_Change(static_cast<std::int16_t>(index));
                for (const auto &cells : { mixer.EndRed, mixer.EndGreen, mixer.EndBlue })
                    for (Level level : cells)
                        ASSERT_TRUE(level >= 0 && level <= 255) << utf8(text);
                // Column 0 must show end 0's swatch colour and column 200 end 1's, whatever text
                // was accepted or refused before.
                ASSERT_EQ(window.columns[0], window.swatches[0]) << utf8(text) << " in " << index;
                ASSERT_EQ(window.columns[200], window.swatches[1]) << utf8(text) << " in " << index;
            }
        }
    }
}

} // namespace
} // namespace mixer
