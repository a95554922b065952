// SPDX-License-Identifier: MIT
// The strip as a slider (M6): each key's column from the last pick, held to the strip, and the value
// following every pick, by key or pointer, but no press the mixer refused.
#include "strip_slider.h"

#include <gtest/gtest.h>

namespace form {
namespace {

struct KeyCase
{
    int from;
    StripKey key;
    int to;
};

TEST(StripSlider, EachKeyMovesThePickFromTheLastOne)
{
    const KeyCase cases[] = {
        { 100, StripKey::Left, 99 },
        { 100, StripKey::Right, 101 },
        { 100, StripKey::Down, 99 },
        { 100, StripKey::Up, 101 },
        { 100, StripKey::Home, 0 },
        { 100, StripKey::End, 200 },
        { 100, StripKey::PageDown, 80 },
        { 100, StripKey::PageUp, 120 },
        { 0, StripKey::Left, 0 },
        { 200, StripKey::Right, 200 },
        { 10, StripKey::PageDown, 0 },
        { 190, StripKey::PageUp, 200 },
        { 0, StripKey::End, 200 },
        { 200, StripKey::Home, 0 },
    };
    for (const KeyCase &c : cases) {
        StripSlider slider;
        slider.asking(static_cast<float>(c.from));
        slider.picked(u"");
        EXPECT_EQ(slider.columnAfter(c.key), c.to)
                << "from " << c.from << ", key " << static_cast<int>(c.key);
    }
}

TEST(StripSlider, ItStartsAtTheLeftEndWithNothingToSay)
{
    const StripSlider slider;
    EXPECT_EQ(slider.value(), 0);
    EXPECT_TRUE(slider.valueText().empty());
    EXPECT_EQ(slider.columnAfter(StripKey::Right), 1);
    EXPECT_EQ(slider.columnAfter(StripKey::Left), 0);
}

// A pointer's pick moves the slider too, so that the next key goes on from where the pointer
// left it; a press the mixer refused (off the picture) leaves it where the last pick was.
TEST(StripSlider, TheValueIsTheLastPickMade)
{
    StripSlider slider;
    slider.asking(150);
    slider.picked(u"words of 150");
    slider.asking(-3);
    EXPECT_EQ(slider.value(), 150);
    EXPECT_EQ(slider.valueText(), u"words of 150");
    EXPECT_EQ(slider.columnAfter(StripKey::Left), 149);
}

} // namespace
} // namespace form
