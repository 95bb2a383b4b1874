// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work under way on threads nobody joins, counted so that its owner can wait for it once, bounded,
// as it goes: a print's steps saved off the window's thread must reach the disk before the program
// ends, yet a disk that hangs must not keep the program from ending.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class PendingWork {
public:
    // Held by a piece of work until it has ended; the count drops when the last copy goes. The
    // hold keeps the count alive, so work may outlive the PendingWork that handed it out.
    using Hold = std::shared_ptr<void>;
    Hold hold();
    // Waits until no hold is left or `bound` passes; whether none is left.
    bool waitUntilDone(std::chrono::milliseconds bound) const;

private:
    struct Count {
        std::mutex mutex;
        std::condition_variable ended;
        int running = 0;
    };
    std::shared_ptr<Count> m_count = std::make_shared<Count>();
};
