// SPDX-License-Identifier: MIT
// A window for the mixer's tests: entry texts set by the test, every call recorded, and the
// visible state (swatches, strip columns, captions) kept as the real window would show it.
#pragma once

#include "window_ops.h"

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mixer::test {

std::string utf8(const std::u16string &text);

// A table row's name from a text it holds, in the letters and digits a test name may have:
// "-1.5" is "Minus1Dot5", "１２８" is "Wide128", "" is "Empty".
std::string caseName(std::u16string_view text);
// The same for a number: "Minus0Dot5", "NaN", "Infinity".
std::string caseName(float value);

struct Call
{
    enum class Op { SwatchColour, SwatchText, StripLine, LabelCaption, Pick };
    Op op;
    int target = 0; // swatch, column or label
    int a = 0; // x twips, or y1
    int b = 0; // y twips, or y2
    ColourValue colour = 0;
    std::u16string text;
    float shareOfEnd0 = 0, shareOfEnd1 = 0; // a pick's

    bool operator==(const Call &) const = default;

    static Call swatch(int k, ColourValue colour)
    {
        return { Op::SwatchColour, k, 0, 0, colour, {} };
    }
    static Call errorMark(int k) { return { Op::SwatchText, k, 0, 1, 0, u"エラー" }; }
    static Call line(int x, ColourValue colour) { return { Op::StripLine, x, 0, 29, colour, {} }; }
    static Call caption(int j, std::u16string text)
    {
        return { Op::LabelCaption, j, 0, 0, 0, std::move(text) };
    }
    static Call pick(ColourValue blend, float shareOfEnd0, float shareOfEnd1)
    {
        return { Op::Pick, 0, 0, 0, blend, {}, shareOfEnd0, shareOfEnd1 };
    }
};

void PrintTo(const Call &call, std::ostream *out);

class FakeWindow : public WindowOps
{
public:
    std::array<std::u16string, 6> texts{ u"0", u"0", u"0", u"255", u"255", u"255" };
    bool recording = true;
    std::vector<Call> calls;

    // What the window shows; NoColour where nothing was set yet.
    static constexpr ColourValue NoColour = 0xFF000000u;
    std::array<ColourValue, 3> swatches{ NoColour, NoColour, NoColour };
    std::array<ColourValue, StripColumns> columns{};
    std::array<std::u16string, 5> captions{ u"赤", u"緑", u"青", u"2色の比率", u"" };

    std::u16string entryText(int index) const override
    {
        return texts.at(static_cast<std::size_t>(index));
    }
    void setSwatchColour(int swatch, ColourValue colour) override;
    void drawSwatchText(int swatch, int x, int y, const std::u16string &text) override;
    void drawStripLine(int x, int y1, int y2, ColourValue colour) override;
    void setLabelCaption(int label, const std::u16string &caption) override;
    void announcePick(ColourValue blend, float shareOfEnd0, float shareOfEnd1) override;

private:
    void record(Call call);
};

} // namespace mixer::test
