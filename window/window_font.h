// SPDX-License-Identifier: MIT
// The one font of the window: a proportional Japanese Gothic at 12 point (16 pixels).
#pragma once

#include <QFont>

namespace window {

// The first of a list of proportional Japanese Gothic faces that the machine has, so that a
// machine without the first gets the next rather than a Latin face with kanji from a fixed-pitch
// fallback; with none of them, the list itself and fontconfig's choice. Needs the application.
QFont windowFont();

} // namespace window
