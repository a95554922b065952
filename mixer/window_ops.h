// SPDX-License-Identifier: MIT
// What the mixer may do to the window. Form1 implements it over Qt widgets and the tests with a
// recording fake: the mixer's procedures call these, and nothing else of the window.
#pragma once

#include "colour.h"

#include <string>

namespace mixer {

class WindowOps
{
public:
    virtual ~WindowOps() = default;

    // The current text of entry Text1(index), index 0..5; at most three characters.
    virtual std::u16string entryText(int index) const = 0;
    // Fills swatch Picture1(swatch), swatch 0..2, with a colour; removes what was drawn on it.
    virtual void setSwatchColour(int swatch, ColourValue colour) = 0;
    // Draws a text with its top-left corner at (x, y) twips on swatch Picture1(swatch).
    virtual void drawSwatchText(int swatch, int x, int y, const std::u16string &text) = 0;
    // Draws a one-pixel line from (x, y1) to (x, y2) into the strip's persistent picture.
    virtual void drawStripLine(int x, int y1, int y2, ColourValue colour) = 0;
    // Replaces the caption of readout label Label2(label), label 0..4.
    virtual void setLabelCaption(int label, const std::u16string &caption) = 0;
    // A pick is complete, its readouts and blend swatch written: the blend, and the shares of end 0
    // and end 1 in percent, for screen readers to say once.
    virtual void announcePick(ColourValue blend, float shareOfEnd0, float shareOfEnd1) = 0;
};

} // namespace mixer
