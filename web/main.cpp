// SPDX-License-Identifier: MIT
// The page's event procedures, called by its script (events.js): each forwards to the mixer and
// shows what changed on the strip. The version box is the page's markup alone.
#include "page.h"
#include "strip_grid.h"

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
    page->setStripDevice(width, height, scale);
    page->presentStrip();
}

EMSCRIPTEN_KEEPALIVE void tessaluTextChange(int index)
{
    page->textChanged(index);
    page->presentStrip();
}

// A press (down != 0) or a move on the strip, at (x, y) CSS pixels of the viewport, the canvas's
// top-left corner at (left, top).
EMSCRIPTEN_KEEPALIVE void tessaluPointer(
        int down, int buttons, int shift, double x, double y, double left, double top, double scale)
{
    const auto X = static_cast<float>(page->unitOnColumn(form::devicePixelAt(x, left, scale)));
    const auto Y = static_cast<float>(page->unitOnRow(form::devicePixelAt(y, top, scale)));
    const auto Button = static_cast<std::int16_t>(buttons);
    const auto Shift = static_cast<std::int16_t>(shift);
    if (down)
        page->mixer.Picture2_MouseDown(Button, Shift, X, Y);
    else
        page->mixer.Picture2_MouseMove(Button, Shift, X, Y);
}

EMSCRIPTEN_KEEPALIVE void tessaluSayDue()
{
    page->sayDue();
}
}
