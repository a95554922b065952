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

// The small allowance keeps a position on a device pixel's edge, divided and multiplied again by
// the scale, on that edge: at a scale of 1.25 a canvas whose edge lies at device pixel 99.5, which
// the browser shows from pixel 100, reaches the page at 79.5999984 CSS pixels (99.4999981).
constexpr double Allowance = 1e-3;

// The device pixel that holds a position, counted from the device pixel the canvas starts on
// (its edge rounded half up, as the browser places it).
int devicePixel(double position, double start, double scale)
{
    return static_cast<int>(std::floor(position * scale + Allowance))
            - static_cast<int>(std::floor(start * scale + 0.5 + Allowance));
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
