// SPDX-License-Identifier: MIT
// Text to number for the entries, number to text for the readouts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mixer {

// To the nearest whole number, an exact half to the even one: how entries and picks round.
double roundHalfEven(double value);

// Reads an entry's text as a whole number in -32768..32767, or nothing when it is no such number.
// Accepted: blanks around the number (space, tab, ideographic space), one leading sign, decimal
// digits with an optional decimal separator and fraction, at least one digit in all. A fraction
// rounds half to even. Full-width digits, signs and the full-width form of the separator count
// as their ASCII forms, so that what an input method types in full-width mode reads the same.
std::optional<std::int16_t> LevelFromText(std::u16string_view text, char16_t decimalSeparator);

// Readout format: a leading space for values of zero and above, '-' for negative ones, no
// leading zero before the point, '.' as the point whatever the locale, at most seven
// significant digits, no trailing zeros.
std::u16string NumberText(std::int32_t value);
std::u16string NumberText(float value);

} // namespace mixer
