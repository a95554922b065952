// SPDX-License-Identifier: MIT
// Start-up and memory of two programs on the current X display, measured alike and interleaved:
// the time from starting the process to its window being mapped and to its first frame being
// painted (the first damage to the window after it is mapped), and its resident memory once
// shown. Prints min, median and max of each, the ratios of the first program to the second, and
// the lines "startup_vs_bare <ratio>" and "rss_vs_bare <ratio>".
// Usage: startup_bench RUNS PROGRAM BASELINE
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample
{
    double mappedMs = 0;
    double paintedMs = 0;
    double vmRssKiB = 0;
    double rssAnonKiB = 0;
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/PID/status, in KiB.
double statusKiB(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr);
    return 0;
}

class Display
{
public:
    Display()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            std::fprintf(stderr, "startup_bench: cannot connect to the X display\n");
            std::exit(2);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const auto *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present) {
            std::fprintf(stderr, "startup_bench: the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        m_damageEvent = damage->first_event;
        xcb_discard_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1).sequence);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~Display() { xcb_disconnect(m_connection); }

    // Starts the program and follows its first top-level window to its first painted frame.
    std::optional<Sample> measure(const std::string &program, int settleMs)
    {
        drain();
        const auto start = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }

        Sample sample;
        std::map<xcb_window_t, xcb_damage_damage_t> damages;
        xcb_window_t mapped = XCB_NONE;
        bool painted = false;
        while (!painted && msSince(start) < 20000) {
            xcb_generic_event_t *event = next();
            if (!event)
                continue;
            const auto type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Watch every new top-level window for drawing from the moment it exists.
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
                xcb_damage_create(
                        m_connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                damages[created->window] = damage;
                xcb_flush(m_connection);
            } else if (type == XCB_MAP_NOTIFY && mapped == XCB_NONE) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect) {
                    mapped = map->window;
                    sample.mappedMs = msSince(start);
                }
            } else if (type == m_damageEvent + XCB_DAMAGE_NOTIFY) {
                const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                xcb_damage_subtract(m_connection, notify->damage, XCB_NONE, XCB_NONE);
                xcb_flush(m_connection);
                if (mapped != XCB_NONE && notify->drawable == mapped) {
                    sample.paintedMs = msSince(start);
                    painted = true;
                }
            }
            std::free(event);
        }

        std::optional<Sample> result;
        if (painted) {
            std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
            sample.vmRssKiB = statusKiB(pid, "VmRSS");
            sample.rssAnonKiB = statusKiB(pid, "RssAnon");
            result = sample;
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        for (const auto &[window, damage] : damages)
            xcb_damage_destroy(m_connection, damage);
        xcb_flush(m_connection);
        return result;
    }

private:
    // The next event, waiting at most 50 ms for one.
    xcb_generic_event_t *next()
    {
        if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            return event;
        pollfd fd{ xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        ::poll(&fd, 1, 50);
        return xcb_poll_for_event(m_connection);
    }
    // Drops every event that arrived before a measurement starts.
    void drain()
    {
        sync();
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }
    // A round trip: every event the server sent before it has arrived.
    void sync()
    {
        std::free(xcb_get_input_focus_reply(
                m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
};

struct Summary
{
    double min, median, max;
};

Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return { values.front(), median, values.back() };
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM BASELINE\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string programs[2] = { argv[2], argv[3] };
    const char *names[2] = { "program", "baseline" };
    constexpr int SettleMs = 400;

    Display display;
    // One start of each first, not counted: it warms the font and file caches for both.
    for (const auto &program : programs)
        if (!display.measure(program, 0)) {
            std::fprintf(stderr, "startup_bench: %s showed no painted window\n", program.c_str());
            return 1;
        }

    std::vector<Sample> samples[2];
    for (int run = 0; run < runs; ++run)
        for (int k = 0; k < 2; ++k) {
            const int which = (run + k) % 2; // alternate which goes first
            const auto sample = display.measure(programs[which], SettleMs);
            if (!sample) {
                std::fprintf(stderr, "startup_bench: %s showed no painted window\n",
                        programs[which].c_str());
                return 1;
            }
            samples[which].push_back(*sample);
        }

    struct Metric
    {
        const char *label;
        double Sample::*field;
    };
    const Metric metrics[] = { { "to mapped (ms)", &Sample::mappedMs },
        { "to first frame (ms)", &Sample::paintedMs }, { "VmRSS (KiB)", &Sample::vmRssKiB },
        { "RssAnon (KiB)", &Sample::rssAnonKiB } };
    std::map<std::string, double> ratio;
    std::printf("%d interleaved runs; program: %s, baseline: %s\n", runs, programs[0].c_str(),
            programs[1].c_str());
    std::printf("%-22s %-9s %10s %10s %10s\n", "", "", "min", "median", "max");
    for (const auto &metric : metrics) {
        Summary summary[2];
        for (int which = 0; which < 2; ++which) {
            std::vector<double> values;
            for (const auto &sample : samples[which])
                values.push_back(sample.*metric.field);
            summary[which] = summarise(values);
            std::printf("%-22s %-9s %10.1f %10.1f %10.1f\n", which == 0 ? metric.label : "",
                    names[which], summary[which].min, summary[which].median, summary[which].max);
        }
        ratio[metric.label] = summary[0].median / summary[1].median;
        std::printf("%-22s %-9s %10s %10.2f\n", "", "ratio", "", ratio[metric.label]);
    }
    std::printf("startup_vs_bare %.2f\n", ratio["to first frame (ms)"]);
    std::printf("rss_vs_bare %.2f\n", ratio["VmRSS (KiB)"]);
    return 0;
}
