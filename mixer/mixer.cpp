// SPDX-License-Identifier: MIT
#include "mixer.h"

#include "number_text.h"

#include <algorithm>
#include <optional>

namespace mixer {

namespace {

constexpr char16_t ErrorMark[] = u"エラー";
constexpr int ErrorMarkX = 0; // twips
constexpr int ErrorMarkY = 1;

constexpr int BlendSwatch = 2;
constexpr int SharesLabel = 4;

// Levels computed from levels in 0..255 always lie in 0..255, so the narrowing is exact.
std::int16_t narrowed(Level level)
{
    return static_cast<std::int16_t>(level);
}

Level clampedLevel(std::int16_t value)
{
    return std::clamp<Level>(value, 0, 255);
}

// The pick's blend: the double sum is rounded first, then divided with truncation, so that for
// a whole X it equals MixLevel and the pick shows exactly the strip's column.
Level pickLevel(Level a, Level b, float X)
{
    const double sum = (BlendSteps - static_cast<double>(X)) * a + static_cast<double>(X) * b;
    return static_cast<Level>(roundHalfEven(sum)) / BlendSteps;
}

} // namespace

Mixer::Mixer(WindowOps &window, char16_t decimalSeparator)
    : m_window(window), m_decimalSeparator(decimalSeparator)
{ }

void Mixer::Form_Load()
{
    Text1_Change(0);
    Text1_Change(3);
}

void Mixer::Text1_Change(std::int16_t Index)
{
    const int end = Index <= 2 ? 0 : 1;
    const int first = 3 * end;

    // All or nothing: a failed entry leaves every level of the end as it was, so the levels
    // never hold a half-entered or unclamped colour.
    std::array<std::int16_t, 3> values{};
    for (int component = 0; component < 3; ++component) {
        const auto value = LevelFromText(m_window.entryText(first + component), m_decimalSeparator);
        if (!value) {
            m_window.drawSwatchText(end, ErrorMarkX, ErrorMarkY, ErrorMark);
            return;
        }
        values[static_cast<std::size_t>(component)] = *value;
    }

    const auto e = static_cast<std::size_t>(end);
    EndRed[e] = clampedLevel(values[0]);
    EndGreen[e] = clampedLevel(values[1]);
    EndBlue[e] = clampedLevel(values[2]);
    m_window.setSwatchColour(
            end, PackRgb(narrowed(EndRed[e]), narrowed(EndGreen[e]), narrowed(EndBlue[e])));
    DrawGradient();
}

void Mixer::DrawGradient()
{
    for (int x = 0; x <= LastColumn; ++x) {
        const auto blue = narrowed(MixLevel(EndBlue[0], EndBlue[1], x));
        const auto green = narrowed(MixLevel(EndGreen[0], EndGreen[1], x));
        const auto red = narrowed(MixLevel(EndRed[0], EndRed[1], x));
        // The line runs one past the last row, which the window clips.
        m_window.drawStripLine(x, 0, StripLineEnd, PackRgb(red, green, blue));
    }
}

void Mixer::Picture2_MouseDown(std::int16_t, std::int16_t, float X, float Y)
{
    // Bounds include 200 and 29; written so that a NaN position is refused too.
    if (!(X >= 0 && X <= LastColumn && Y >= 0 && Y <= LastAcceptedY))
        return;

    const Level red = pickLevel(EndRed[0], EndRed[1], X);
    const Level green = pickLevel(EndGreen[0], EndGreen[1], X);
    const Level blue = pickLevel(EndBlue[0], EndBlue[1], X);
    m_window.setLabelCaption(0, u"赤 －" + NumberText(red));
    m_window.setLabelCaption(1, u"緑 －" + NumberText(green));
    m_window.setLabelCaption(2, u"青 －" + NumberText(blue));
    const ColourValue blend = PackRgb(narrowed(red), narrowed(green), narrowed(blue));
    m_window.setSwatchColour(BlendSwatch, blend);

    const float shareOfEnd0 = (BlendSteps - X) / 2;
    const float shareOfEnd1 = X / 2;
    m_window.setLabelCaption(
            SharesLabel, NumberText(shareOfEnd0) + u" ：" + NumberText(shareOfEnd1));
    m_window.announcePick(blend, shareOfEnd0, shareOfEnd1);
}

void Mixer::Picture2_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    if (Button != 0)
        Picture2_MouseDown(Button, Shift, X, Y);
}

} // namespace mixer
