// SPDX-License-Identifier: MIT
// Presses, through the X server's test extension, on every device pixel column across the strip
// of a running window and checks that the blend swatch then shows the colour the screen shows
// under the pointer, that presses where the screen shows none of the strip's colours (its
// border) pick nothing, and that all 201 columns can be picked. The strip must run from (0, 0, 50) to (200, 0, 50), so that its colours are unique.
// Usage: xpick WINDOW_ID SCALE
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

struct Rgb
{
    int red = -1, green = -1, blue = -1;
    bool operator==(const Rgb &) const = default;
    bool operator<(const Rgb &o) const
    {
        return std::tie(red, green, blue) < std::tie(o.red, o.green, o.blue);
    }
};

std::string text(const Rgb &c)
{
    return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

class Display
{
public:
    Display()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            std::fputs("xpick: cannot open the display\n", stderr);
            std::exit(2);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Display() { xcb_disconnect(m_connection); }

    // The window's client area, in root coordinates.
    std::pair<int, int> originOf(xcb_window_t window)
    {
        Reply<xcb_translate_coordinates_reply_t> reply(
                xcb_translate_coordinates_reply(m_connection,
                        xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr),
                &std::free);
        if (!reply) {
            std::fputs("xpick: no such window\n", stderr);
            std::exit(2);
        }
        return { reply->dst_x, reply->dst_y };
    }

    // A row of pixels of the screen, as the X server has them.
    std::vector<Rgb> row(int x, int y, int width)
    {
        Reply<xcb_get_image_reply_t> reply(
                xcb_get_image_reply(m_connection,
                        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                static_cast<int16_t>(x), static_cast<int16_t>(y),
                                static_cast<uint16_t>(width), 1, ~0u),
                        nullptr),
                &std::free);
        std::vector<Rgb> pixels;
        if (!reply)
            return pixels;
        const uint8_t *data = xcb_get_image_data(reply.get());
        // 24-bit depth in 32-bit units, blue first.
        for (int i = 0; i < width; ++i)
            pixels.push_back({ data[4 * i + 2], data[4 * i + 1], data[4 * i] });
        return pixels;
    }
    Rgb pixel(int x, int y) { return row(x, y, 1).at(0); }

    void press(int x, int y)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(
                m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};

int device(double logical, double scale)
{
    return static_cast<int>(std::lround(logical * scale));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: xpick WINDOW_ID SCALE\n", stderr);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double scale = std::strtod(argv[2], nullptr);
    Display display;
    const auto [originX, originY] = display.originOf(window);

    // The window's fixed layout, in logical pixels: the strip's drawing area starts at (80, 98)
    // and the blend swatch's middle is at (58, 196). The presses run three device pixels past
    // each end of the area, whichever way the ends are rounded.
    const int stripRow = originY + device(98 + 14.5, scale);
    const int firstColumn = originX + device(80, scale);
    const int lastColumn = originX + device(80 + 201, scale) - 1;
    const int blendX = originX + device(58, scale);
    const int blendY = originY + device(196, scale);

    const int from = firstColumn - 3;
    const std::vector<Rgb> strip = display.row(from, stripRow, lastColumn + 3 - from + 1);
    const auto onStrip = [](const Rgb &c) {
        return c.green == 0 && c.blue == 50;
    };

    int failures = 0;
    std::set<Rgb> picked;
    using namespace std::chrono_literals;
    // Three passes three device pixels apart: a column is at most two device pixels wide up to a
    // scale of 2, so no two presses in a row land in the same column, and each press must change
    // the swatch before the next is made.
    std::vector<int> order;
    for (int start = 0; start < 3; ++start)
        for (int x = from + start; x <= lastColumn + 3; x += 3)
            order.push_back(x);
    constexpr int EnoughFailures = 10;
    for (int x : order) {
        if (failures >= EnoughFailures)
            break;
        const Rgb under = strip.at(static_cast<std::size_t>(x - from));
        const Rgb before = display.pixel(blendX, blendY);
        display.press(x, stripRow);
        // What the pointer is on is what the screen shows there: the strip's colours or not.
        if (!onStrip(under)) {
            // Nothing is picked: the swatch keeps its colour.
            std::this_thread::sleep_for(100ms);
            const Rgb after = display.pixel(blendX, blendY);
            if (!(after == before)) {
                std::fprintf(stderr, "FAIL: a press on the border at device column %d picked %s\n",
                        x - originX, text(after).c_str());
                ++failures;
            }
            continue;
        }
        Rgb after;
        for (int poll = 0; poll < 400; ++poll) {
            after = display.pixel(blendX, blendY);
            if (after == under)
                break;
            std::this_thread::sleep_for(5ms);
        }
        if (!(after == under)) {
            std::fprintf(stderr, "FAIL: device column %d shows %s, the press picked %s\n",
                    x - originX, text(under).c_str(), text(after).c_str());
            ++failures;
        }
        picked.insert(after);
    }
    if (failures < EnoughFailures && picked.size() != 201) {
        std::fprintf(stderr, "FAIL: %zu of the 201 columns could be picked\n", picked.size());
        ++failures;
    }
    std::printf("xpick: %d device columns pressed at scale %g, %zu columns picked, %d failures\n",
            lastColumn + 3 - from + 1, scale, picked.size(), failures);
    return failures == 0 ? 0 : 1;
}
