// SPDX-License-Identifier: MIT
// The strip's grid between its units (one a column) and the device pixels of a screen of any
// scale: which pixels show each unit, and which unit a pointer's position is on.
#pragma once

namespace form {

// The device pixel on whose left (or top) edge a logical position lies: rounded half up, as
// windows and browsers place a box's edge on a scaled screen.
int deviceEdge(double logical, double scale);

// On a screen of `scale` device pixels to the logical pixel, unit u covers device pixels
// [round(u scale), round((u + 1) scale)): one or two whole pixels at fractional scales, never one
// shared by two units. The unit shown on device pixel `device` of a line of `length` device
// pixels showing `units` units: the last unit takes any pixel the rounding of the line's ends
// adds; outside the line the result is outside the picture (negative before it).
int unitOnLine(int device, int length, int units, double scale);

// The device pixel that holds a position, counted from the device pixel the line starts on;
// both in logical pixels of the same origin.
int devicePixelAt(double position, double start, double scale);

} // namespace form
