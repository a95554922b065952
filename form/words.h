// SPDX-License-Identifier: MIT
// What a screen reader hears: the swatches, a pick and a text drawn on a swatch, in the words both
// front ends use.
#pragma once

#include "colour.h"
#include "swatch_face.h"

#include <string>

namespace form {

// A colour's levels: "赤 12、緑 34、青 56".
std::u16string levelsInWords(mixer::ColourValue colour);
// A pick: the blend's levels and the shares of the two ends in percent,
// "赤 1、緑 1、青 1、2色の比率 99.5 対 0.5".
std::u16string pickInWords(mixer::ColourValue blend, float shareOfEnd0, float shareOfEnd1);
// What swatch Picture1(swatch) shows: its texts, then its colour ("エラー。赤 0、緑 0、青 0"), or
// "なし" before it has either.
std::u16string swatchShown(const SwatchFace &face);
// A swatch's name: what it is, then what it shows ("端 0 の色 赤 0、緑 0、青 0").
std::u16string swatchName(int swatch, const SwatchFace &face);
// Said when a text is drawn on a swatch, wherever the focus is: "端 0 の色 エラー".
std::u16string drawnTextInWords(int swatch, const std::u16string &text);

} // namespace form
