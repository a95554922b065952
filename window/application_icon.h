// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QRgb>

namespace window {

// One size of the window icon: SIZE x SIZE pixels of 32-bit ARGB, row by row, built into the
// program from the icon's PNG files (embed_icons).
struct ApplicationIconImage
{
    int size;
    const QRgb *pixels;
};

extern const ApplicationIconImage applicationIconImages[];
extern const int applicationIconImageCount;

// The window icon in every size it is drawn at.
QIcon applicationIcon();

} // namespace window
