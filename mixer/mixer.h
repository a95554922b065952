// SPDX-License-Identifier: MIT
// The window's logic: the two end colours, their entry, the strip and the pick. Form1 owns one
// Mixer and calls its event procedures; the Mixer changes the window only through WindowOps.
#pragma once

#include "colour.h"
#include "window_ops.h"

#include <array>
#include <cstdint>

namespace mixer {

class Mixer
{
public:
    // The decimal separator is the user's locale's, read by the window.
    Mixer(WindowOps &window, char16_t decimalSeparator);

    // Level cells, indexed by end: 0 is the strip's left end, 1 its right end. Only the entry
    // writes them, and only with levels in 0..255.
    std::array<Level, 2> EndRed{};
    std::array<Level, 2> EndGreen{};
    std::array<Level, 2> EndBlue{};

    // Start-up, before the window is shown: enters end 0, then end 1.
    void Form_Load();
    // Entry Text1(Index) changed: re-enters its whole end (Index 0..2 end 0, otherwise end 1).
    void Text1_Change(std::int16_t Index);
    // Reads off the blend at (X, Y) of the strip; positions off the strip are ignored.
    void Picture2_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // A move with any button held picks like a press; without one it does nothing.
    void Picture2_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // Redraws all strip columns from the level cells.
    void DrawGradient();

private:
    WindowOps &m_window;
    char16_t m_decimalSeparator;
};

} // namespace mixer
