// SPDX-License-Identifier: MIT
// The one font of the window: a proportional Japanese Gothic at 12 point.
#pragma once

#include <QFont>

namespace window {

// Given as a family list, so that a machine without the first face gets the next proportional
// Japanese Gothic it has rather than a Latin face with kanji from a fixed-pitch fallback.
QFont windowFont();

} // namespace window
