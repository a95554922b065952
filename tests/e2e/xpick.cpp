// SPDX-License-Identifier: MIT
// Presses, through the X server's test extension, on every device pixel column across the strip
// of a running window and checks that the blend swatch then shows the colour the screen shows
// under the pointer, that presses where the screen shows none of the strip's colours (its
// border) pick nothing, and that all 201 columns can be picked. The strip must run from (0, 0, 50)
// to (200, 0, 50), so that its colours are unique, and the blue entry of end 1 must have the
// focus, holding 50.
// The layout comes from the scripts' description of it, in logical pixels: the strip's left
// edge and a row of it, the middle of the blend swatch, and the area of the swatch of end 1.
// Usage: xpick WINDOW_ID SCALE STRIP_LEFT STRIP_Y BLEND_X BLEND_Y AREA_X AREA_Y AREA_W AREA_H
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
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
    std::vector<Rgb> box(int x, int y, int width, int height)
    {
        std::vector<Rgb> pixels;
        for (int i = 0; i < height; ++i) {
            const std::vector<Rgb> line = row(x, y + i, width);
            pixels.insert(pixels.end(), line.begin(), line.end());
        }
        return pixels;
    }

    void press(int x, int y)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(
                m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // Presses and releases the keys of these keysyms, each held until the last is pressed.
    void keys(std::initializer_list<xcb_keysym_t> keysyms)
    {
        std::vector<xcb_keycode_t> codes;
        for (xcb_keysym_t keysym : keysyms)
            codes.push_back(keycodeOf(keysym));
        for (xcb_keycode_t code : codes)
            xcb_test_fake_input(
                    m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            xcb_test_fake_input(
                    m_connection, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

private:
    // The key whose first level gives the keysym.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        Reply<xcb_get_keyboard_mapping_reply_t> reply(
                xcb_get_keyboard_mapping_reply(m_connection,
                        xcb_get_keyboard_mapping(
                                m_connection, setup->min_keycode, static_cast<uint8_t>(count)),
                        nullptr),
                &std::free);
        if (reply) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply.get());
            for (int i = 0; i < count; ++i)
                if (syms[i * reply->keysyms_per_keycode] == keysym)
                    return static_cast<xcb_keycode_t>(setup->min_keycode + i);
        }
        std::fprintf(stderr, "xpick: no key for keysym 0x%x\n", keysym);
        std::exit(2);
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};

int device(double logical, double scale)
{
    return static_cast<int>(std::lround(logical * scale));
}

constexpr xcb_keysym_t ControlKey = 0xffe3, BackSpaceKey = 0xff08;

// Polls until the condition holds, for ten seconds at most: slowness is no failure.
template <typename Condition>
bool waitFor(Condition condition)
{
    using namespace std::chrono_literals;
    for (int poll = 0; poll < 2000; ++poll) {
        if (condition())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

// How many pixels of two boxes of the same size differ.
std::size_t differing(const std::vector<Rgb> &a, const std::vector<Rgb> &b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += !(a[i] == b[i]);
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 11) {
        std::fputs("usage: xpick WINDOW_ID SCALE STRIP_LEFT STRIP_Y BLEND_X BLEND_Y"
                   " AREA_X AREA_Y AREA_W AREA_H\n",
                stderr);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double scale = std::strtod(argv[2], nullptr);
    const auto logical = [&](int i) {
        return std::atoi(argv[i]);
    };
    Display display;
    const auto [originX, originY] = display.originOf(window);

    const int stripRow = originY + device(logical(4), scale);
    const int firstColumn = originX + device(logical(3), scale);
    const int lastColumn = originX + device(logical(3) + 201, scale) - 1;
    const int blendX = originX + device(logical(5), scale);
    const int blendY = originY + device(logical(6), scale);
    const int areaX = originX + device(logical(7), scale);
    const int areaY = originY + device(logical(8), scale);
    const int areaWidth = originX + device(logical(7) + logical(9), scale) - areaX;
    const int areaHeight = originY + device(logical(8) + logical(10), scale) - areaY;

    const int from = firstColumn - 3;
    const std::vector<Rgb> strip = display.row(from, stripRow, lastColumn + 3 - from + 1);
    const std::vector<Rgb> swatch1 = display.box(areaX, areaY, areaWidth, areaHeight);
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
            // Nothing is picked: the swatch keeps its colour. What proves the press handled is a
            // later event's effect elsewhere: the blue of end 1 emptied, which marks its swatch
            // and leaves the strip and the pick alone.
            const auto swatch1Now = [&] {
                return display.box(areaX, areaY, areaWidth, areaHeight);
            };
            display.keys({ ControlKey, 'a' });
            display.keys({ BackSpaceKey });
            if (!waitFor([&] {
                    return differing(swatch1Now(), swatch1) > 20;
                })) {
                std::fputs("FAIL: emptying the blue of end 1 left no mark on its swatch\n", stderr);
                return 1;
            }
            const Rgb after = display.pixel(blendX, blendY);
            if (!(after == before)) {
                std::fprintf(stderr, "FAIL: a press on the border at device column %d picked %s\n",
                        x - originX, text(after).c_str());
                ++failures;
            }
            // 50 again, and the strip and swatch as they were before the next press.
            display.keys({ '5' });
            display.keys({ '0' });
            if (!waitFor([&] {
                    return swatch1Now() == swatch1
                            && display.row(from, stripRow, static_cast<int>(strip.size())) == strip;
                })) {
                std::fputs(
                        "FAIL: 50 typed again did not bring back the strip and swatch\n", stderr);
                return 1;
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
