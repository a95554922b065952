// SPDX-License-Identifier: MIT
// The window as a web page: the mixer's window operations over the page's controls and the
// strip's canvas. The page's script (events.js) calls the event procedures through main.cpp.
#pragma once

#include "announcement_pacer.h"
#include "mixer.h"
#include "strip_picture.h"
#include "strip_slider.h"
#include "swatch_face.h"
#include "window_ops.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace web {

class Page final : public mixer::WindowOps
{
public:
    explicit Page(char16_t decimalSeparator);

    mixer::Mixer mixer;
    // The strip as a slider: told of each column asked of the mixer, and of each pick.
    form::StripSlider slider;

    std::u16string entryText(int index) const override;
    void setSwatchColour(int swatch, mixer::ColourValue colour) override;
    void drawSwatchText(int swatch, int x, int y, const std::u16string &text) override;
    void drawStripLine(int x, int y1, int y2, mixer::ColourValue colour) override;
    void setLabelCaption(int label, const std::u16string &caption) override;
    void announcePick(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1) override;

    // Entry Text1(index) changed: the mixer enters its end, and the entry is marked invalid for
    // screen readers while its text is no number.
    void textChanged(int index);
    // The strip's canvas is `width` x `height` device pixels at `scale` device pixels to the
    // picture's unit (a column): the picture is laid out on them again and shown.
    void setStripDevice(int width, int height, double scale);
    // Shows the picture on the canvas if it changed since it was last shown.
    void presentStrip();
    // The picture's unit on device column (or row) `device` of the canvas; outside the canvas the
    // result is outside the picture.
    int unitOnColumn(int device) const;
    int unitOnRow(int device) const;
    // The paced announcement that is due now.
    void sayDue();

private:
    void say(const std::u16string &text);

    char16_t m_decimalSeparator;
    // The picture, one 0xAABBGGRR word a unit: the canvas's byte order on little-endian wasm.
    form::StripPicture m_picture;
    std::vector<std::uint32_t> m_device;
    bool m_stale = true;
    std::array<form::SwatchFace, 3> m_swatches;
    form::AnnouncementPacer m_pacer;
};

} // namespace web
