// SPDX-License-Identifier: MIT
// The window as a web page: the mixer's window operations over the page's controls and the
// strip's canvas. The page's script calls the event procedures through main.cpp.
#pragma once

#include "mixer.h"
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

    std::u16string entryText(int index) const override;
    void setSwatchColour(int swatch, mixer::ColourValue colour) override;
    void drawSwatchText(int swatch, int x, int y, const std::u16string &text) override;
    void drawStripLine(int x, int y1, int y2, mixer::ColourValue colour) override;
    void setLabelCaption(int label, const std::u16string &caption) override;
    void announcePick(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1) override;
    void showInformation(const std::u16string &title, const std::u16string &message) override;

    // The strip's canvas is `width` x `height` device pixels at `scale` device pixels to the CSS
    // pixel: the picture is laid out on them again and shown.
    void setStripDevice(int width, int height, double scale);
    // Shows the picture on the canvas if it changed since it was last shown.
    void presentStrip();
    // The picture's unit on device column (or row) `device` of the canvas; outside the canvas the
    // result is outside the picture.
    int unitOnColumn(int device) const;
    int unitOnRow(int device) const;

private:
    // The picture, one 0xAABBGGRR word a unit: the canvas's byte order on little-endian wasm.
    std::array<std::uint32_t, mixer::StripColumns * mixer::StripRows> m_picture{};
    std::vector<std::uint32_t> m_device;
    std::vector<int> m_unitOfColumn;
    std::vector<int> m_unitOfRow;
    int m_deviceWidth = 0;
    int m_deviceHeight = 0;
    double m_scale = 1;
    bool m_stale = true;
    std::array<mixer::ColourValue, 3> m_swatchColour{};
    std::array<bool, 3> m_swatchSet{};
    // The texts drawn on each swatch since its colour was set, as its name tells them.
    std::array<std::u16string, 3> m_swatchTexts;
};

// On a screen of `scale` device pixels to the CSS pixel, unit u of a picture covers device pixels
// [round(u scale), round((u + 1) scale)): one or two whole pixels at fractional scales, never one
// shared by two units. The last unit takes any pixel the rounding of the canvas's ends adds.
int unitOnLine(int device, int length, int units, double scale);

// The colour the "エラー" mark is drawn in on a swatch: the button text colour where it contrasts
// with the swatch by 4.5:1 or more, else black or white, whichever contrasts more.
mixer::ColourValue markColour(mixer::ColourValue text, mixer::ColourValue background);

// What a screen reader says of a colour and of a pick.
std::u16string levelsInWords(mixer::ColourValue colour);
std::u16string pickInWords(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1);

} // namespace web
