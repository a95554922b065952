// SPDX-License-Identifier: MIT
// The strip's grid at the scales screens and browsers use: every unit whole device pixels of its
// own, and every device pixel's position back on the unit drawn there.
#include "strip_grid.h"
#include "strip_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace form {
namespace {

// With the scales of a page fitted to a narrow screen: a 320 px phone at 2 and at 400 % zoom
// (device pixels to the CSS pixel times 320 / 388), a 360 px phone at 3.
constexpr double Scales[] = { 0.5, 0.9, 1, 1.1, 1.2, 1.25, 4.0 / 3, 1.44, 1.5, 1.75, 2, 2.25, 3,
    2 * 320.0 / 388, 3 * 360.0 / 388, 4 * 320.0 / 388 };

std::string scaleName(const testing::TestParamInfo<double> &info)
{
    return "Scale" + std::to_string(static_cast<int>(std::lround(info.param * 1000)));
}

class StripGridTest : public testing::TestWithParam<double>
{
};

// Over a strip that starts at logical pixel 80 (the window's drawing area): the units in order,
// each one or two device pixels at scales of 1 and more, none skipped, and the line's ends on the
// edges of the strip's box.
TEST_P(StripGridTest, EveryColumnIsWholeDevicePixelsInOrder)
{
    const double scale = GetParam();
    const int start = deviceEdge(80, scale);
    const int length = deviceEdge(80 + 201, scale) - start;
    std::vector<int> widths(201);
    int previous = 0;
    for (int device = 0; device < length; ++device) {
        const int unit = unitOnLine(device, length, 201, scale);
        ASSERT_GE(unit, previous) << "device pixel " << device;
        ASSERT_LE(unit, previous + (scale < 1 ? 2 : 1)) << "device pixel " << device;
        ++widths[static_cast<std::size_t>(unit)];
        previous = unit;
    }
    EXPECT_EQ(previous, 200);
    if (scale >= 1) {
        for (int unit = 0; unit < 201; ++unit) {
            const int width = widths[static_cast<std::size_t>(unit)];
            EXPECT_GE(width, static_cast<int>(std::floor(scale))) << "unit " << unit;
            EXPECT_LE(width, static_cast<int>(std::ceil(scale)) + (unit == 200)) << "unit " << unit;
        }
    }
    EXPECT_LT(unitOnLine(-1, length, 201, scale), 0);
    EXPECT_GT(unitOnLine(length, length, 201, scale), 200);
}

// A press on any device pixel, reported as that pixel's left edge or middle in logical pixels,
// lands on that pixel; half a device pixel before the strip lands before it.
TEST_P(StripGridTest, APositionLandsOnTheDevicePixelThatHoldsIt)
{
    const double scale = GetParam();
    const double start = 80;
    const int first = deviceEdge(start, scale);
    for (int device = first - 2; device < first + 260; ++device) {
        EXPECT_EQ(devicePixelAt(device / scale, start, scale), device - first) << device;
        EXPECT_EQ(devicePixelAt((device + 0.5) / scale, start, scale), device - first) << device;
        // A browser's single-precision position of the edge.
        const auto rounded = static_cast<float>(device / scale);
        EXPECT_EQ(devicePixelAt(rounded, start, scale), device - first) << device;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, StripGridTest, testing::ValuesIn(Scales), scaleName);

// A box whose edge lies at device pixel 99.5 is shown from pixel 100, and a browser reports that
// edge as 79.5999984 logical pixels (99.4999981 device pixels): the strip still starts on 100.
TEST(StripGrid, AnEdgeOnAHalfPixelAsABrowserReportsIt)
{
    EXPECT_EQ(deviceEdge(79.5999984, 1.25), 100);
    EXPECT_EQ(devicePixelAt(80, 79.5999984, 1.25), 0);
    EXPECT_EQ(devicePixelAt(79.9, 79.5999984, 1.25), -1);
}

// A line is drawn into its column within the picture's rows, the rest dropped; laid out on the
// device pixels, every device pixel shows the word of the unit drawn there.
TEST(StripPicture, LinesAndTheirDevicePixels)
{
    StripPicture picture;
    picture.fill(7);
    EXPECT_TRUE(picture.drawLine(0, 0, 29, 100)); // one past the last row, as each column is drawn
    EXPECT_TRUE(picture.drawLine(200, 28, -5, 300));
    EXPECT_FALSE(picture.drawLine(201, 0, 29, 1));
    EXPECT_FALSE(picture.drawLine(-1, 0, 29, 1));
    EXPECT_FALSE(picture.drawLine(5, 29, 40, 1));
    const std::uint32_t *units = picture.units();
    EXPECT_EQ(units[0], 100u);
    EXPECT_EQ(units[28 * 201], 100u);
    EXPECT_EQ(units[200], 300u);
    EXPECT_EQ(units[1], 7u);
    for (int x = 0; x < 201; ++x)
        picture.drawLine(x, 0, 29, static_cast<std::uint32_t>(x));

    for (const double scale : { 1.0, 1.25, 1.5, 2.0 }) {
        const int width = deviceEdge(80 + 201, scale) - deviceEdge(80, scale);
        const int height = deviceEdge(98 + 29, scale) - deviceEdge(98, scale);
        picture.setDevice(width, height, scale);
        std::vector<std::uint32_t> device(static_cast<std::size_t>(width * height) + 3, 9);
        picture.spread(device.data(), width);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(device[static_cast<std::size_t>(y * width + x)],
                        static_cast<std::uint32_t>(picture.unitOnColumn(x)))
                        << "scale " << scale << " at " << x << ", " << y;
        EXPECT_EQ(device.back(), 9u) << "written past the device area at " << scale;
    }
}

} // namespace
} // namespace form
