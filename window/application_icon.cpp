// SPDX-License-Identifier: MIT
#include "application_icon.h"

namespace window {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 48 })
        icon.addFile(QStringLiteral(":/icons/%1/tessalu.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace window
