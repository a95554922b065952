// SPDX-License-Identifier: MIT
// Start-up and memory of programs on the current X display, measured alike and interleaved: the
// time from starting the process to its window being mapped and to its first frame being painted
// (the first damage to the window after it is mapped), the processor time it had used by then,
// and its memory once shown (resident, anonymous and proportional set size). Prints min, median
// and max of each, the ratios of the program to the baseline, and the lines
// "startup_vs_bare <ratio>", "startup_cpu_vs_bare <ratio>" and "rss_vs_bare <ratio>"; then, with
// peers, one table of medians for all and their ratios to the baseline.
// Usage: startup_bench RUNS PROGRAM BASELINE [PEER...]
// Each of PROGRAM, BASELINE and PEER is one argument, a command line split at spaces
// ("zenity --color-selection").
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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
    double cpuMs = 0;
    double vmRssKiB = 0;
    double rssAnonKiB = 0;
    double pssKiB = 0;
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of a /proc/PID file of "Name: value kB" lines, in KiB.
double procKiB(pid_t pid, const char *file, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr);
    return 0;
}

// The time the process's threads have run on a processor so far, in ms: unlike the time since its
// start, it does not grow while the process waits for a core on a busy machine.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double ns = 0;
    if (DIR *dir = opendir(tasks.c_str())) {
        while (const dirent *task = readdir(dir)) {
            if (task->d_name[0] == '.')
                continue;
            std::ifstream schedstat(tasks + "/" + task->d_name + "/schedstat");
            double onCpu = 0;
            if (schedstat >> onCpu)
                ns += onCpu;
        }
        closedir(dir);
    }
    return ns / 1e6;
}

std::vector<std::string> splitAtSpaces(const std::string &command)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : command + ' ')
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    return words;
}

// Ends the program and whatever it started in its process group: TERM, then KILL after 2 s.
void end(pid_t pid)
{
    kill(-pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL); // helpers it left behind, if any
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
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
    std::optional<Sample> measure(const std::string &command, int settleMs)
    {
        const std::vector<std::string> words = splitAtSpaces(command);
        std::vector<char *> argv;
        for (const std::string &word : words)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);

        drain();
        const auto start = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        setpgid(pid, pid);

        Sample sample;
        std::map<xcb_window_t, xcb_damage_damage_t> damages;
        xcb_window_t mapped = XCB_NONE;
        bool painted = false;
        bool ended = false; // before showing a window: it could not start, or failed
        while (!painted && !ended && msSince(start) < 20000) {
            xcb_generic_event_t *event = next();
            if (!event) {
                ended = waitpid(pid, nullptr, WNOHANG) == pid;
                continue;
            }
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
                    sample.cpuMs = cpuMs(pid);
                    painted = true;
                }
            }
            std::free(event);
        }

        std::optional<Sample> result;
        if (painted) {
            std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
            sample.vmRssKiB = procKiB(pid, "status", "VmRSS");
            sample.rssAnonKiB = procKiB(pid, "status", "RssAnon");
            sample.pssKiB = procKiB(pid, "smaps_rollup", "Pss");
            result = sample;
        }
        if (!ended)
            end(pid);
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

struct Metric
{
    const char *label;
    double Sample::*field;
};
const Metric Metrics[] = { { "to mapped (ms)", &Sample::mappedMs },
    { "to first frame (ms)", &Sample::paintedMs }, { "CPU to first frame (ms)", &Sample::cpuMs },
    { "VmRSS (KiB)", &Sample::vmRssKiB }, { "RssAnon (KiB)", &Sample::rssAnonKiB },
    { "Pss (KiB)", &Sample::pssKiB } };

double medianOf(const std::vector<Sample> &samples, double Sample::*field)
{
    std::vector<double> values;
    for (const auto &sample : samples)
        values.push_back(sample.*field);
    return summarise(values).median;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM BASELINE [PEER...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::vector<std::string> programs(argv + 2, argv + argc);
    const std::size_t count = programs.size();
    constexpr int SettleMs = 400;

    Display display;
    // One start of each first, not counted: it warms the font and file caches for all. A peer
    // that shows no painted window is left out; the program and the baseline must show one.
    std::vector<bool> shows(count, true);
    for (std::size_t which = 0; which < count; ++which)
        if (!display.measure(programs[which], 0)) {
            std::fprintf(stderr, "startup_bench: %s showed no painted window\n",
                    programs[which].c_str());
            if (which < 2)
                return 1;
            shows[which] = false;
        }

    std::vector<std::vector<Sample>> samples(count);
    for (int run = 0; run < runs; ++run)
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t which = (std::size_t(run) + k) % count; // rotate who goes first
            if (!shows[which])
                continue;
            const auto sample = display.measure(programs[which], SettleMs);
            if (!sample) {
                std::fprintf(stderr, "startup_bench: %s showed no painted window\n",
                        programs[which].c_str());
                if (which < 2)
                    return 1;
                shows[which] = false;
                continue;
            }
            samples[which].push_back(*sample);
        }

    const char *names[2] = { "program", "baseline" };
    std::map<std::string, double> ratio;
    std::printf("%d interleaved runs; program: %s, baseline: %s\n", runs, programs[0].c_str(),
            programs[1].c_str());
    std::printf("%-24s %-9s %10s %10s %10s\n", "", "", "min", "median", "max");
    for (const auto &metric : Metrics) {
        Summary summary[2];
        for (int which = 0; which < 2; ++which) {
            std::vector<double> values;
            for (const auto &sample : samples[std::size_t(which)])
                values.push_back(sample.*metric.field);
            summary[which] = summarise(values);
            std::printf("%-24s %-9s %10.1f %10.1f %10.1f\n", which == 0 ? metric.label : "",
                    names[which], summary[which].min, summary[which].median, summary[which].max);
        }
        ratio[metric.label] = summary[0].median / summary[1].median;
        std::printf("%-24s %-9s %10s %10.2f\n", "", "ratio", "", ratio[metric.label]);
    }
    std::printf("startup_vs_bare %.2f\n", ratio["to first frame (ms)"]);
    std::printf("startup_cpu_vs_bare %.2f\n", ratio["CPU to first frame (ms)"]);
    std::printf("rss_vs_bare %.2f\n", ratio["VmRSS (KiB)"]);
    if (count == 2)
        return 0;

    // Every program's medians, each with its ratio to the baseline's.
    std::printf("\nmedians of the same run, and (in brackets) their ratio to the baseline:\n");
    std::printf("%-36s", "");
    for (const auto &metric : Metrics)
        std::printf(" %20s", metric.label);
    std::printf("\n");
    for (std::size_t which = 0; which < count; ++which) {
        std::printf("%-36s", programs[which].substr(programs[which].rfind('/') + 1).c_str());
        for (const auto &metric : Metrics) {
            if (!shows[which]) {
                std::printf(" %20s", "no window");
                continue;
            }
            const double median = medianOf(samples[which], metric.field);
            const double baseline = medianOf(samples[1], metric.field);
            std::printf(" %11.1f (%5.2f)", median, median / baseline);
        }
        std::printf("\n");
    }
    return 0;
}
