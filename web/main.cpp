// SPDX-License-Identifier: MIT
// The page's event procedures, called by its script (page.js): each forwards to the mixer, or for
// the version button builds the box, and shows what changed on the strip.
#include "page.h"

#include <cmath>
#include <cstdint>
#include <emscripten.h>
#include <memory>

namespace {

std::unique_ptr<web::Page> page;

// Layout positions reach the script rounded to 1/64 CSS pixel, the unit browsers lay out in: at a
// scale of 1.25, a canvas on device pixel 100 may be reported at 79.5999984 rather than 80.
double onLayoutGrid(double css)
{
    return std::round(css * 64) / 64;
}

// The device pixel that holds a position, counted from the device pixel the canvas starts on.
int devicePixel(double position, double start, double scale)
{
    // The small allowance keeps a position on a pixel's edge, divided and multiplied again by
    // the scale, in that pixel.
    constexpr double Allowance = 1e-4;
    return static_cast<int>(std::floor(onLayoutGrid(position) * scale + Allowance))
            - static_cast<int>(std::lround(onLayoutGrid(start) * scale));
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tessaluStart(int decimalSeparator)
{
    page = std::make_unique<web::Page>(static_cast<char16_t>(decimalSeparator));
    page->mixer.Form_Load();
}

EMSCRIPTEN_KEEPALIVE void tessaluStripDevice(int width, int height, double scale)
{
    page->setStripDevice(width, height, scale);
    page->presentStrip();
}

EMSCRIPTEN_KEEPALIVE void tessaluTextChange(int index)
{
    page->mixer.Text1_Change(static_cast<std::int16_t>(index));
    page->presentStrip();
}

// A press (down != 0) or a move on the strip, at (x, y) CSS pixels of the viewport, the canvas's
// top-left corner at (left, top).
EMSCRIPTEN_KEEPALIVE void tessaluPointer(
        int down, int buttons, int shift, double x, double y, double left, double top, double scale)
{
    const auto X = static_cast<float>(page->unitOnColumn(devicePixel(x, left, scale)));
    const auto Y = static_cast<float>(page->unitOnRow(devicePixel(y, top, scale)));
    const auto Button = static_cast<std::int16_t>(buttons);
    const auto Shift = static_cast<std::int16_t>(shift);
    if (down)
        page->mixer.Picture2_MouseDown(Button, Shift, X, Y);
    else
        page->mixer.Picture2_MouseMove(Button, Shift, X, Y);
}

EMSCRIPTEN_KEEPALIVE void tessaluCommand1Click()
{
    page->showInformation(u"バージョン情報", u"Tessalu v1.0\r\n        by ＱＵＶＡ");
}
}
