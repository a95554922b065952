// SPDX-License-Identifier: MIT
// The page's event procedures, called by its script (events.js): each forwards to the mixer and
// shows what changed on the strip. The version box is the page's markup alone.
#include "page.h"
#include "strip_grid.h"
#include "strip_slider.h"

#include <cmath>
#include <cstdint>
#include <emscripten.h>
#include <memory>

namespace {

std::unique_ptr<web::Page> page;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tessaluStart(int decimalSeparator)
{
    page = std::make_unique<web::Page>(static_cast<char16_t>(decimalSeparator));
    page->mixer.Form_Load();
}

// The strip's canvas, from (left, top) to (right, bottom) CSS pixels of the viewport, at `scale`
// device pixels to the CSS pixel; `width` x `height` device pixels where the engine tells them,
// else -1 and the canvas covers the device pixels its edges fall on.
EMSCRIPTEN_KEEPALIVE void tessaluStripDevice(
        int width, int height, double left, double top, double right, double bottom, double scale)
{
    if (width < 0) {
        width = form::deviceEdge(right, scale) - form::deviceEdge(left, scale);
        height = form::deviceEdge(bottom, scale) - form::deviceEdge(top, scale);
    }
    // A column is a CSS pixel, or less where the window is shrunk to a narrow viewport. The
    // canvas's width can come back a hair off (200.99998), which would move a column's edge that
    // lies on half a device pixel: the scale is taken to four places.
    const double unitScale = std::round((right - left) / mixer::StripColumns * scale * 1e4) / 1e4;
    page->setStripDevice(width, height, unitScale);
    page->presentStrip();
}

EMSCRIPTEN_KEEPALIVE void tessaluTextChange(int index)
{
    page->textChanged(index);
    page->presentStrip();
}

// A press (down != 0) or a move on the strip, at (x, y) CSS pixels of the viewport, the canvas's
// top-left corner at (left, top), `scale` device pixels to the CSS pixel.
EMSCRIPTEN_KEEPALIVE void tessaluPointer(
        int down, int buttons, int shift, double x, double y, double left, double top, double scale)
{
    const auto X = static_cast<float>(page->unitOnColumn(form::devicePixelAt(x, left, scale)));
    const auto Y = static_cast<float>(page->unitOnRow(form::devicePixelAt(y, top, scale)));
    const auto Button = static_cast<std::int16_t>(buttons);
    const auto Shift = static_cast<std::int16_t>(shift);
    page->slider.asking(X);
    if (down)
        page->mixer.Picture2_MouseDown(Button, Shift, X, Y);
    else
        page->mixer.Picture2_MouseMove(Button, Shift, X, Y);
}

// A key on the strip (form::StripKey): picks its column as a press of the left button there does.
EMSCRIPTEN_KEEPALIVE void tessaluStripKey(int key, int shift)
{
    const auto X = static_cast<float>(page->slider.columnAfter(static_cast<form::StripKey>(key)));
    page->slider.asking(X);
    page->mixer.Picture2_MouseDown(
            1, static_cast<std::int16_t>(shift), X, static_cast<float>(form::StripKeyRow));
}

EMSCRIPTEN_KEEPALIVE void tessaluSayDue()
{
    page->sayDue();
}
}
