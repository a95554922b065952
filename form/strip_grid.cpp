// SPDX-License-Identifier: MIT
#include "strip_grid.h"

#include <algorithm>
#include <cmath>

namespace form {

namespace {

// Keeps a position on a device pixel's edge, divided and multiplied again by the scale, on that
// edge: at a scale of 1.25 an edge at device pixel 99.5, which is shown from pixel 100, reaches a
// browser's page as 79.5999984 logical pixels (99.4999981).
constexpr double Allowance = 1e-3;

int floored(double value)
{
    return static_cast<int>(std::floor(value));
}

} // namespace

int deviceEdge(double logical, double scale)
{
    return floored(logical * scale + 0.5 + Allowance);
}

int unitOnLine(int device, int length, int units, double scale)
{
    const int unit = static_cast<int>(std::ceil((device + 0.5) / scale)) - 1;
    return device < length ? std::min(unit, units - 1) : std::max(unit, units);
}

int devicePixelAt(double position, double start, double scale)
{
    return floored(position * scale + Allowance) - deviceEdge(start, scale);
}

} // namespace form
