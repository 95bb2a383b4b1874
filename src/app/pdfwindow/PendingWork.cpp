// SPDX-License-Identifier: GPL-3.0-or-later
#include "PendingWork.h"

// The Hold points at nothing; its deleter runs when the last copy goes, and the captured count
// outlives this PendingWork.
PendingWork::Hold PendingWork::hold() {
    {
        const std::lock_guard lock(m_count->mutex);
        ++m_count->running;
    }
    return Hold(nullptr, [count = m_count](void*) {
        const std::lock_guard lock(count->mutex);
        if (--count->running == 0) count->ended.notify_all();
    });
}

bool PendingWork::waitUntilDone(std::chrono::milliseconds bound) const {
    std::unique_lock lock(m_count->mutex);
    // The predicate rechecks the count after spurious wakeups.
    return m_count->ended.wait_for(lock, bound, [this] { return m_count->running == 0; });
}
