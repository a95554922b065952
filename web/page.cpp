// SPDX-License-Identifier: MIT
#include "page.h"

#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <emscripten.h>

// The page's side of each operation, in page.js; texts cross as UTF-16 units.
extern "C" {
int tessaluEntryText(int index, char16_t *text, int room);
void tessaluSetSwatch(int swatch, int red, int green, int blue);
void tessaluDrawSwatchText(int swatch, double x, double y, const char16_t *text, int length,
        int red, int green, int blue);
void tessaluNameSwatch(int swatch, const char16_t *name, int length);
void tessaluSetLabel(int label, const char16_t *text, int length);
void tessaluSay(const char16_t *text, int length);
void tessaluShowInformation(
        const char16_t *title, int titleLength, const char16_t *message, int messageLength);
void tessaluPutStrip(const std::uint32_t *pixels, int width, int height);
unsigned tessaluButtonTextColour();
}

namespace web {

namespace {

constexpr int TwipsPerPixel = 15;

int length(const std::u16string &text)
{
    return static_cast<int>(text.size());
}

std::uint32_t opaque(mixer::ColourValue colour)
{
    return colour | 0xFF000000u;
}

std::u16string ascii(const char *text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

double luminance(mixer::ColourValue colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(mixer::redOf(colour)) + 0.7152 * linear(mixer::greenOf(colour))
            + 0.0722 * linear(mixer::blueOf(colour));
}

double contrast(mixer::ColourValue a, mixer::ColourValue b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char16_t *const SwatchNames[] = { u"端 0 の色", u"端 1 の色", u"選んだ混色" };

} // namespace

int unitOnLine(int device, int length, int units, double scale)
{
    const int unit = static_cast<int>(std::ceil((device + 0.5) / scale)) - 1;
    return device < length ? std::min(unit, units - 1) : std::max(unit, units);
}

mixer::ColourValue markColour(mixer::ColourValue text, mixer::ColourValue background)
{
    constexpr double Legible = 4.5;
    if (contrast(text, background) >= Legible)
        return text;
    constexpr mixer::ColourValue Black = 0x000000;
    constexpr mixer::ColourValue White = 0xFFFFFF;
    return contrast(Black, background) >= contrast(White, background) ? Black : White;
}

std::u16string levelsInWords(mixer::ColourValue colour)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d", mixer::redOf(colour));
    std::u16string words = u"赤 " + ascii(text);
    std::snprintf(text, sizeof text, "%d", mixer::greenOf(colour));
    words += u"、緑 " + ascii(text);
    std::snprintf(text, sizeof text, "%d", mixer::blueOf(colour));
    return words + u"、青 " + ascii(text);
}

std::u16string pickInWords(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1)
{
    char text[48];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(shareOfEnd0));
    std::u16string words = levelsInWords(blend) + u"、2色の比率 " + ascii(text);
    std::snprintf(text, sizeof text, "%g", static_cast<double>(shareOfEnd1));
    return words + u" 対 " + ascii(text);
}

Page::Page(char16_t decimalSeparator) : mixer(*this, decimalSeparator) { }

std::u16string Page::entryText(int index) const
{
    char16_t text[8];
    const int count = tessaluEntryText(index, text, static_cast<int>(std::size(text)));
    return std::u16string(text, static_cast<std::size_t>(count));
}

void Page::setSwatchColour(int swatch, mixer::ColourValue colour)
{
    const auto k = static_cast<std::size_t>(swatch);
    m_swatchColour[k] = colour;
    m_swatchSet[k] = true;
    m_swatchTexts[k].clear();
    tessaluSetSwatch(swatch, mixer::redOf(colour), mixer::greenOf(colour), mixer::blueOf(colour));
    const std::u16string name = std::u16string(SwatchNames[k]) + u' ' + levelsInWords(colour);
    tessaluNameSwatch(swatch, name.data(), length(name));
}

void Page::drawSwatchText(int swatch, int x, int y, const std::u16string &text)
{
    const auto k = static_cast<std::size_t>(swatch);
    // A swatch not yet given a colour shows the button face, which the page's script reports as
    // the button text's background; it is never drawn on before its first colour.
    const mixer::ColourValue mark = markColour(tessaluButtonTextColour(), m_swatchColour[k]);
    tessaluDrawSwatchText(swatch, static_cast<double>(x) / TwipsPerPixel,
            static_cast<double>(y) / TwipsPerPixel, text.data(), length(text), mixer::redOf(mark),
            mixer::greenOf(mark), mixer::blueOf(mark));
    m_swatchTexts[k] += (m_swatchTexts[k].empty() ? u"" : u"、") + text;
    const std::u16string name = std::u16string(SwatchNames[k]) + u' ' + m_swatchTexts[k]
            + (m_swatchSet[k] ? u"。" + levelsInWords(m_swatchColour[k]) : std::u16string());
    tessaluNameSwatch(swatch, name.data(), length(name));
    const std::u16string said = std::u16string(SwatchNames[k]) + u' ' + text;
    tessaluSay(said.data(), length(said));
}

void Page::drawStripLine(int x, int y1, int y2, mixer::ColourValue colour)
{
    if (x < 0 || x >= mixer::StripColumns)
        return;
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), mixer::StripRows - 1);
    for (int y = top; y <= bottom; ++y)
        m_picture[static_cast<std::size_t>(y * mixer::StripColumns + x)] = opaque(colour);
    m_stale = true;
}

void Page::setLabelCaption(int label, const std::u16string &caption)
{
    tessaluSetLabel(label, caption.data(), length(caption));
}

void Page::announcePick(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1)
{
    const std::u16string words = pickInWords(blend, shareOfEnd0, shareOfEnd1);
    tessaluSay(words.data(), length(words));
}

void Page::showInformation(const std::u16string &title, const std::u16string &message)
{
    // A CR LF pair is one line break on screen.
    std::u16string text = message;
    for (std::size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;)
        text.replace(at, 2, u"\n");
    tessaluShowInformation(title.data(), length(title), text.data(), length(text));
}

void Page::setStripDevice(int width, int height, double scale)
{
    if (width == m_deviceWidth && height == m_deviceHeight && scale == m_scale)
        return;
    m_deviceWidth = width;
    m_deviceHeight = height;
    m_scale = scale;
    m_device.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    m_unitOfColumn.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        m_unitOfColumn[static_cast<std::size_t>(x)] = unitOnColumn(x);
    m_unitOfRow.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        m_unitOfRow[static_cast<std::size_t>(y)] = unitOnRow(y);
    m_stale = true;
}

int Page::unitOnColumn(int device) const
{
    return unitOnLine(device, m_deviceWidth, mixer::StripColumns, m_scale);
}

int Page::unitOnRow(int device) const
{
    return unitOnLine(device, m_deviceHeight, mixer::StripRows, m_scale);
}

void Page::presentStrip()
{
    if (!m_stale || m_device.empty())
        return;
    auto *row = m_device.data();
    for (int y = 0; y < m_deviceHeight; ++y, row += m_deviceWidth) {
        const auto *source = &m_picture[static_cast<std::size_t>(
                m_unitOfRow[static_cast<std::size_t>(y)] * mixer::StripColumns)];
        for (int x = 0; x < m_deviceWidth; ++x)
            row[x] = source[m_unitOfColumn[static_cast<std::size_t>(x)]];
    }
    tessaluPutStrip(m_device.data(), m_deviceWidth, m_deviceHeight);
    m_stale = false;
}

} // namespace web
