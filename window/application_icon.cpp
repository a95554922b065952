// SPDX-License-Identifier: MIT
#include "application_icon.h"

#include <QImage>
#include <QPixmap>

namespace window {

namespace {

#include "application_icon_pixels.inc"

} // namespace

// Built in as pixels: loaded from PNG, even from the program's resources, the icon goes through
// the image reader, which first reads the metadata of every image-format plugin on the machine:
// 4 M instructions, 5 % of the start-up to the first frame, for three small images.
QIcon applicationIcon()
{
    QIcon icon;
    const auto add = [&icon](const uchar *pixels, int size) {
        // The image only borrows the pixels; the pixmap takes a copy of its own.
        icon.addPixmap(QPixmap::fromImage(QImage(pixels, size, size, QImage::Format_RGBA8888)));
    };
    add(icon16, 16);
    add(icon32, 32);
    add(icon48, 48);
    return icon;
}

} // namespace window
