// SPDX-License-Identifier: MIT
// How light a colour looks and how well two colours part, by the WCAG rules, and the colour the
// "エラー" mark takes on a swatch.
#pragma once

#include "colour.h"

namespace form {

// The relative luminance of an sRGB colour, from 0 (black) to 1 (white).
double luminance(mixer::ColourValue colour);
// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double contrast(mixer::ColourValue a, mixer::ColourValue b);
// The mark takes the usual text colour where it is legible on the swatch (4.5:1 or more), else
// whichever of black and white contrasts more.
mixer::ColourValue markColour(mixer::ColourValue text, mixer::ColourValue background);

} // namespace form
