// SPDX-License-Identifier: MIT
#include "application_icon.h"

#include <QImage>
#include <QPixmap>

namespace window {

QIcon applicationIcon()
{
    QIcon icon;
    for (int i = 0; i < applicationIconImageCount; ++i) {
        const ApplicationIconImage &image = applicationIconImages[i];
        // The image only borrows the built-in pixels; the pixmap takes a copy of its own.
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(image.pixels),
                image.size, image.size, QImage::Format_ARGB32)));
    }
    return icon;
}

} // namespace window
