// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "backend.h"

namespace backend {
namespace {

// The most the parent reads of the child's reports; the rest is ignored.
constexpr std::size_t kMaxReportBytes = 4096;
// How long a cancelled child may take to remove its partial file and end.
constexpr int kCancelGraceMs = 1000;

// Set only by the SIGTERM handler and read by the polling loop and by Supervise. RunSupervised
// clears it before each job, so a cancel from an earlier job does not carry over.
volatile sig_atomic_t gCancelled = 0;
void OnTerminate(int) { gCancelled = 1; }

// Uses the monotonic clock so that changes to the wall clock never move a deadline. For example, 5
// s and 250,000,000 ns gives 5250 ms.
long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Closes every descriptor from 3 on but `a` and `b`: the server's back and side channels
// among them, which are not for the job's user.
void CloseAllBut(int a, int b) {
    // Walks the two kept descriptors in ascending order and closes the gap below each one. For a=7
    // and b=4 it closes 3, skips 4, closes 5..6, skips 7, then closes 8 onward. A negative
    // descriptor, one below 3, or a repeat of the first is skipped.
    unsigned from = 3;
    for (const int fd : {std::min(a, b), std::max(a, b)}) {
        if (fd < 0 || static_cast<unsigned>(fd) < from) continue;
        if (static_cast<unsigned>(fd) > from) close_range(from, static_cast<unsigned>(fd) - 1, 0);
        from = static_cast<unsigned>(fd) + 1;
    }
    close_range(from, ~0U, 0);
}

// The child puts SIGTERM back to its default action and sends stdout and stderr to /dev/null, or
// exits with 1 if it cannot. It ends through _exit, so the parent's atexit handlers and stdio
// buffers, copied by fork, do not run a second time.
[[noreturn]] void RunChild(const std::function<void(int)>& part, int keep, int report) {
    signal(SIGTERM, SIG_DFL);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0 || dup2(quiet, STDERR_FILENO) < 0) _exit(1);
    CloseAllBut(keep, report);
    part(report);
    _exit(0);
}

// Each line is one report: its first character is the kind and the rest is text. A line whose kind
// matches no case is ignored, and a last line without a newline still counts. kOpened only counts
// after kStored has been seen, and the last kWaiting or kRefused text wins.
Outcome ReadOutcome(const std::string& reports) {
    Outcome outcome;
    std::size_t at = 0;
    while (at < reports.size()) {
        std::size_t end = reports.find('\n', at);
        if (end == std::string::npos) end = reports.size();
        const std::string_view line = std::string_view(reports).substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        const std::string_view text = line.substr(1);
        switch (static_cast<Report>(line.front())) {
            case Report::kStored: outcome.stored = true; break;
            case Report::kOpened: outcome.opened = outcome.stored; break;
            case Report::kWaiting:
            case Report::kRefused: outcome.why = text; break;
        }
    }
    return outcome;
}

// Reads the child's reports into `reports` until it ends them, the deadline passes or the job is
// cancelled. True when the child ended them.
bool ReadReports(int pipe, std::string& reports, const Deadlines& deadlines,
                 const sigset_t& unblocked) {
    // The deadline starts at storeSeconds. The first time a stored report is parsed, it restarts
    // as handOverSeconds from that moment. With 30 and 10, storing at 12 s gives a limit of 22 s.
    long long deadline = NowMs() + 1000LL * deadlines.storeSeconds;
    bool stored = false;
    for (;;) {
        if (!stored && ReadOutcome(reports).stored) {
            stored = true;
            deadline = NowMs() + 1000LL * deadlines.handOverSeconds;
        }
        const long long left = deadline - NowMs();
        // SIGTERM stays blocked outside ppoll. A signal that arrives after this check therefore
        // stays pending until ppoll unblocks it, and ppoll returns EINTR so the loop comes back
        // here.
        if (left <= 0 || gCancelled) return false;
        pollfd watched{pipe, POLLIN, 0};
        // For example, 2500 ms left becomes {2, 500000000}.
        const timespec wait{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
        const int ready = ppoll(&watched, 1, &wait, &unblocked);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        char buffer[512];
        const ssize_t got = read(pipe, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of file means every write end is closed. This, or a read error other than EINTR,
        // counts as the child having ended its reports.
        if (got <= 0) return true;
        // Bytes past the cap are still read and dropped, so the child never blocks on a full pipe.
        if (reports.size() < kMaxReportBytes)
            reports.append(buffer, std::min(static_cast<std::size_t>(got),
                                            kMaxReportBytes - reports.size()));
    }
}

// Ends the child: kindly when cancelled, so that it removes its partial file, and for good then or
// at once otherwise.
void EndChild(pid_t child, bool kindly) {
    // The child is reaped by polling waitpid every 20 ms for up to kCancelGraceMs. Otherwise
    // SIGKILL is sent and the wait blocks. A child that already exited stays unreaped until here,
    // so its pid cannot be reused before the kill.
    if (kindly) {
        kill(child, SIGTERM);
        const long long until = NowMs() + kCancelGraceMs;
        while (NowMs() < until) {
            if (waitpid(child, nullptr, WNOHANG) == child) return;
            const timespec pause{0, 20 * 1000000};
            nanosleep(&pause, nullptr);
        }
    }
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

Outcome Supervise(const std::function<void(int report)>& part, int keep, const Deadlines& deadlines,
                  const sigset_t& unblocked) {
    Outcome outcome;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        outcome.why = std::string("cannot make a pipe: ") + std::strerror(errno);
        return outcome;
    }
    const pid_t child = fork();
    if (child < 0) {
        outcome.why = std::string("cannot start the job's part: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return outcome;
    }
    if (child == 0) {
        // Here the child takes the mask from before RunSupervised, so SIGTERM is no longer blocked
        // in the child.
        sigprocmask(SIG_SETMASK, &unblocked, nullptr);
        close(ends[0]);
        RunChild(part, keep, ends[1]);
    }
    // The parent must close its write end, or ReadReports would never see end of file.
    close(ends[1]);
    std::string reports;
    const bool ended = ReadReports(ends[0], reports, deadlines, unblocked);
    close(ends[0]);
    const bool cancelled = gCancelled != 0;
    EndChild(child, cancelled);
    outcome = ReadOutcome(reports);
    outcome.cancelled = cancelled;
    // Cancellation comes first, then a missed deadline before or after storing. After that, a
    // generic text is used only when the child gave no reason of its own. For example, a child
    // that reports kStored and then ends silently gets the hand-off text.
    if (cancelled)
        outcome.why = "the job was cancelled";
    else if (!ended && !outcome.stored)
        outcome.why = "storing took over " + std::to_string(deadlines.storeSeconds) + " s";
    else if (!ended && !outcome.opened)
        outcome.why = "the program did not answer within " +
                      std::to_string(deadlines.handOverSeconds) + " s";
    else if (!outcome.stored && outcome.why.empty())
        outcome.why = "the job's part ended without storing the document";
    else if (!outcome.opened && outcome.why.empty())
        outcome.why = "the hand-off to the program ended without an answer";
    return outcome;
}

}  // namespace

// Newlines in the text become spaces, so one report never splits into extra lines for ReadOutcome.
// Partial writes are continued and EINTR is retried. On any other failure, or a zero-length write,
// the report is dropped without a sign.
void SendReport(int pipe, Report kind, std::string_view text) {
    std::string line(1, static_cast<char>(kind));
    for (char c : text) line.push_back(c == '\n' ? ' ' : c);
    line.push_back('\n');
    for (std::string_view left(line); !left.empty();) {
        const ssize_t written = write(pipe, left.data(), left.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        left.remove_prefix(static_cast<std::size_t>(written));
    }
}

Outcome RunSupervised(const std::function<void(int report)>& part, int keep,
                      const Deadlines& deadlines) {
    // SIGTERM is taken only while waiting, so that none is lost between checking and waiting.
    sigset_t terminate, before, unblocked;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    // unblocked is the caller's old mask minus SIGTERM, so ppoll and the child unblock only that
    // one signal.
    sigprocmask(SIG_BLOCK, &terminate, &before);
    unblocked = before;
    sigdelset(&unblocked, SIGTERM);
    struct sigaction action {}, previous{};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previous);
    gCancelled = 0;
    const Outcome outcome = Supervise(part, keep, deadlines, unblocked);
    // The handler is restored before the mask. A SIGTERM that arrives after the wait ends stays
    // pending and goes to the previous disposition once the old mask returns.
    sigaction(SIGTERM, &previous, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return outcome;
}

}  // namespace backend
