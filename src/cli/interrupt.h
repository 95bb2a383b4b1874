// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C while the tool waits on something that may never answer (the document on a medium that
// hangs, a job followed) stops that wait, so that the tool ends saying what became of the print,
// which stays kept. Anywhere else, and a second time, Ctrl+C ends the tool at once as it always
// did. A tool started with SIGINT ignored (a background job of a script) keeps ignoring it.
#include <stop_token>

namespace cli {

// Takes SIGINT to a thread of its own; called once, before any other thread starts.
void WatchInterrupts();

// Requested by Ctrl+C while a StoppableWait lives.
std::stop_token InterruptToken();

class StoppableWait {
public:
    StoppableWait();
    ~StoppableWait();
    StoppableWait(const StoppableWait&) = delete;
    StoppableWait& operator=(const StoppableWait&) = delete;
};

}  // namespace cli
