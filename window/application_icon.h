// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace window {

// The window icon in every size it is drawn at, from the program's resources.
QIcon applicationIcon();

} // namespace window
