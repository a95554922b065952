// SPDX-License-Identifier: MIT
#include "page.h"

#include "form.h"
#include "mark_colour.h"
#include "number_text.h"
#include "words.h"

#include <emscripten.h>

// The page's side of each operation, in library.js; texts cross as UTF-16 units.
extern "C" {
// Writes entry `index`'s text into `text`, given room for `room` UTF-16 units, and returns the
// count of units that entryText takes as the text's length.
int tessaluEntryText(int index, char16_t *text, int room);
void tessaluSetInvalid(int index, int invalid);
void tessaluSetSwatch(int swatch, int red, int green, int blue);
void tessaluDrawSwatchText(int swatch, double x, double y, const char16_t *text, int length,
        int red, int green, int blue);
void tessaluNameSwatch(int swatch, const char16_t *name, int length);
void tessaluSetLabel(int label, const char16_t *text, int length);
void tessaluSay(const char16_t *text, int length);
void tessaluSayIn(int milliseconds);
void tessaluPutStrip(const std::uint32_t *pixels, int width, int height);
void tessaluSetSlider(int value, const char16_t *text, int length);
unsigned tessaluButtonTextColour();
}

namespace web {

namespace {

// The page's functions take lengths as int; each text passed here has the size of an entry,
// caption or spoken phrase.
int length(const std::u16string &text)
{
    return static_cast<int>(text.size());
}

// Sets the top byte, the alpha of the 0xAABBGGRR word, so a unit always shows fully opaque:
// 0x00332211 becomes 0xFF332211.
std::uint32_t opaque(mixer::ColourValue colour)
{
    return colour | 0xFF000000u;
}

} // namespace

Page::Page(char16_t decimalSeparator)
    : mixer(*this, decimalSeparator), m_decimalSeparator(decimalSeparator)
{ }

std::u16string Page::entryText(int index) const
{
    // The page gets room for eight units, and the count it returns sets the string's length.
    char16_t text[8];
    const int count = tessaluEntryText(index, text, static_cast<int>(std::size(text)));
    return std::u16string(text, static_cast<std::size_t>(count));
}

void Page::textChanged(int index)
{
    mixer.Text1_Change(static_cast<std::int16_t>(index));
    // The mixer takes the change first. The text is then read back from the page, and the entry is
    // marked invalid while LevelFromText finds no level in it under the separator given at start.
    tessaluSetInvalid(index, !mixer::LevelFromText(entryText(index), m_decimalSeparator));
}

void Page::setSwatchColour(int swatch, mixer::ColourValue colour)
{
    // at() throws for a swatch outside the three faces rather than touching another.
    auto &face = m_swatches.at(static_cast<std::size_t>(swatch));
    face.setColour(colour);
    tessaluSetSwatch(swatch, mixer::redOf(colour), mixer::greenOf(colour), mixer::blueOf(colour));
    // The name is rebuilt from the face's new colour so that screen readers hear it.
    const std::u16string name = form::swatchName(swatch, face);
    tessaluNameSwatch(swatch, name.data(), length(name));
}

void Page::drawSwatchText(int swatch, int x, int y, const std::u16string &text)
{
    auto &face = m_swatches.at(static_cast<std::size_t>(swatch));
    // The same mark again, as each key of a failed entry draws it, is neither shown nor said twice.
    if (!face.drawText(x, y, text))
        return;
    // A swatch not yet given a colour shows the button face, which the page's script reports as
    // the button text's background; it is never drawn on before its first colour.
    const mixer::ColourValue mark = form::markColour(tessaluButtonTextColour(), face.colour());
    // Twips become pixels as doubles, keeping fractions: at, say, 15 twips a pixel, x = 150 lands
    // at 10.0.
    tessaluDrawSwatchText(swatch, static_cast<double>(x) / form::TwipsPerPixel,
            static_cast<double>(y) / form::TwipsPerPixel, text.data(), length(text),
            mixer::redOf(mark), mixer::greenOf(mark), mixer::blueOf(mark));
    // The face now holds the drawn text, so the name is retold with it.
    const std::u16string name = form::swatchName(swatch, face);
    tessaluNameSwatch(swatch, name.data(), length(name));
    say(form::drawnTextInWords(swatch, text));
}

void Page::drawStripLine(int x, int y1, int y2, mixer::ColourValue colour)
{
    // Only a change that drawLine reports marks the strip stale, so presentStrip uploads nothing
    // for a line drawn again unchanged.
    if (m_picture.drawLine(x, y1, y2, opaque(colour)))
        m_stale = true;
}

void Page::setLabelCaption(int label, const std::u16string &caption)
{
    tessaluSetLabel(label, caption.data(), length(caption));
}

void Page::announcePick(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1)
{
    // The slider keeps the pick's words. Its value and text go to the page's slider element before
    // they are spoken.
    slider.picked(form::pickInWords(blend, shareOfEnd0, shareOfEnd1));
    tessaluSetSlider(slider.value(), slider.valueText().data(), length(slider.valueText()));
    say(slider.valueText());
}

void Page::say(const std::u16string &text)
{
    // With no wait, nothing more is scheduled; a wait of 0 says the text now. Any other wait asks
    // the page to call tessaluSayDue after that many milliseconds.
    const auto wait = m_pacer.offer(text, emscripten_get_now());
    if (!wait)
        return;
    if (*wait == 0)
        sayDue();
    else
        tessaluSayIn(*wait);
}

void Page::sayDue()
{
    const std::u16string text = m_pacer.due(emscripten_get_now());
    tessaluSay(text.data(), length(text));
}

void Page::setStripDevice(int width, int height, double scale)
{
    // The empty-buffer test makes the first call allocate even when the sizes match the picture's
    // own.
    if (width == m_picture.deviceWidth() && height == m_picture.deviceHeight()
            && scale == m_picture.deviceScale() && !m_device.empty())
        return;
    m_picture.setDevice(width, height, scale);
    // Holds one word per device pixel. The product is taken in size_t so that large sizes do not
    // overflow int.
    m_device.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    m_stale = true;
}

int Page::unitOnColumn(int device) const
{
    return m_picture.unitOnColumn(device);
}

int Page::unitOnRow(int device) const
{
    return m_picture.unitOnRow(device);
}

void Page::presentStrip()
{
    // Nothing is shown before a device is set, or when nothing changed since the last upload.
    if (!m_stale || m_device.empty())
        return;
    // Lays the picture's units out over the device pixels, each row `deviceWidth` words long.
    m_picture.spread(m_device.data(), m_picture.deviceWidth());
    tessaluPutStrip(m_device.data(), m_picture.deviceWidth(), m_picture.deviceHeight());
    m_stale = false;
}

} // namespace web
