// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace window {

// The window icon in every size it is drawn at, built into the program.
QIcon applicationIcon();

} // namespace window
