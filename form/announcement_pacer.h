// SPDX-License-Identifier: MIT
// When to say what the program announces. Screen readers drop an announcement that reaches them
// within a tenth of a second of the one before (Orca 48 and later), so in a drag every pick after
// the first would go unsaid, the one where the pointer comes to rest included. Announcements are
// said at most once in MinimumGap: at once when the last was said longer ago, else the newest when
// the time is up. Each front end brings its own clock and timer.
#pragma once

#include <optional>
#include <string>

namespace form {

class AnnouncementPacer
{
public:
    static constexpr int MinimumGap = 200; // ms

    // A text to say, offered at `now` (milliseconds of a steady clock). Returns how many
    // milliseconds to wait before calling due(): 0 to call it at once. Nothing while a wait
    // already runs: its due() says this text, the newest, in place of the one it was set for.
    std::optional<int> offer(std::u16string text, double now);
    // The text to say now; it counts as said at `now`.
    std::u16string due(double now);

private:
    std::u16string m_pending;
    bool m_waiting = false;
    bool m_saidBefore = false;
    double m_lastSaid = 0;
};

} // namespace form
