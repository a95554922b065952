// SPDX-License-Identifier: MIT
#include "announcement_pacer.h"

#include <cmath>
#include <utility>

namespace form {

// Before anything has been said, the gap counts as already met. If the last text was said at 1000
// and this one is offered at 1050, since is 50, so the wait is ceil(200 - 50) = 150 ms.
std::optional<int> AnnouncementPacer::offer(std::u16string text, double now)
{
    m_pending = std::move(text);
    if (m_waiting)
        return std::nullopt;
    m_waiting = true;
    const double since = m_saidBefore ? now - m_lastSaid : MinimumGap;
    return since >= MinimumGap ? 0 : static_cast<int>(std::ceil(MinimumGap - since));
}

std::u16string AnnouncementPacer::due(double now)
{
    m_waiting = false;
    m_saidBefore = true;
    m_lastSaid = now;
    return std::exchange(m_pending, std::u16string());
}

} // namespace form
