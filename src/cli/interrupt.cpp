// SPDX-License-Identifier: GPL-3.0-or-later
#include "interrupt.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace cli {
namespace {

std::stop_source& Interrupted() {
    static std::stop_source source;
    return source;
}

std::atomic<int> g_stoppableWaits{0};

sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

// Ends the tool as SIGINT's default does, so that a shell sees it interrupted.
[[noreturn]] void EndInterrupted() {
    ::signal(SIGINT, SIG_DFL);
    const sigset_t set = InterruptSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGINT);
    ::_exit(128 + SIGINT);
}

}  // namespace

void WatchInterrupts() {
    struct sigaction now {};
    if (::sigaction(SIGINT, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
    const sigset_t set = InterruptSet();
    // Every thread started after this inherits the block: SIGINT reaches only the watcher.
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    std::thread([set] {
        for (;;) {
            int signal = 0;
            if (::sigwait(&set, &signal) != 0) continue;
            if (g_stoppableWaits == 0 || Interrupted().stop_requested()) EndInterrupted();
            Interrupted().request_stop();
        }
    }).detach();
}

std::stop_token InterruptToken() { return Interrupted().get_token(); }

StoppableWait::StoppableWait() { ++g_stoppableWaits; }

StoppableWait::~StoppableWait() { --g_stoppableWaits; }

}  // namespace cli
