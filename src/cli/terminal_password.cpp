// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_password.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace cli {
namespace {

bool WriteText(int fd, const std::string& text) {
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// A pipe written to when `stop` is requested, so that poll() wakes on a stop as on a key.
class StopPipe {
public:
    explicit StopPipe(const std::stop_token& stop) {
        if (::pipe2(FEnds, O_CLOEXEC | O_NONBLOCK) != 0) FEnds[0] = FEnds[1] = -1;
        FCallback.emplace(stop, [this] {
            if (FEnds[1] >= 0) (void)!::write(FEnds[1], "x", 1);
        });
    }
    ~StopPipe() {
        FCallback.reset();  // no write after the ends are closed
        for (int end : FEnds)
            if (end >= 0) ::close(end);
    }
    StopPipe(const StopPipe&) = delete;
    StopPipe& operator=(const StopPipe&) = delete;
    int ReadEnd() const { return FEnds[0]; }

private:
    int FEnds[2];
    std::optional<std::stop_callback<std::function<void()>>> FCallback;
};

enum class Waited { Readable, Stopped, Failed };

Waited WaitForKeys(int tty, const std::stop_token& stop, const StopPipe& wake) {
    for (;;) {
        if (stop.stop_requested()) return Waited::Stopped;
        pollfd watched[2] = {{tty, POLLIN, 0}, {wake.ReadEnd(), POLLIN, 0}};
        const int ready = ::poll(watched, wake.ReadEnd() >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Waited::Failed;
        if (watched[1].revents != 0) return Waited::Stopped;
        if (watched[0].revents != 0) return Waited::Readable;
    }
}

// One line from the terminal with its echo off; nothing when it cannot be read or `stop` came
// first.
std::optional<std::string> ReadHidden(int tty, const std::stop_token& stop, bool& stopped) {
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (!isTerminal) return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    // TCSANOW: a password typed ahead is kept, as a pipe into `script` types it.
    ::tcsetattr(tty, TCSANOW, &quiet);
    const StopPipe wake(stop);
    std::string line;
    char c = 0;
    bool ended = false;
    ssize_t n = 0;
    for (;;) {
        const Waited waited = WaitForKeys(tty, stop, wake);
        if (waited == Waited::Stopped) stopped = true;
        if (waited != Waited::Readable) break;
        if ((n = ::read(tty, &c, 1)) != 1) break;
        if (c == '\n') {
            ended = true;
            break;
        }
        line += c;
    }
    ::tcsetattr(tty, TCSANOW, &saved);
    // The echo is off, so the line the user began is ended here for what is said next.
    if (stopped) (void)!::write(tty, "\n", 1);
    if (!ended) {
        explicit_bzero(line.data(), line.size());
        return std::nullopt;
    }
    return line;
}

}  // namespace

TerminalPassword MakeTerminalPassword(std::stop_token stop) {
    TerminalPassword password;
    password.prompt = [noTerminal = password.noTerminal, stopped = password.stopped,
                       stop = std::move(stop)](
                          const printing::PasswordRequest& request) -> std::optional<std::string> {
        // libcups asks again after an unanswered question; once stopped, nobody is asked.
        if (*stopped || stop.stop_requested()) {
            *stopped = true;
            return std::nullopt;
        }
        const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty < 0) {
            *noTerminal = true;
            return std::nullopt;
        }
        std::string question = (request.attempt > 1 ? "The password was refused. " : "") +
                               std::string("Password for ") + request.user + " on " +
                               (request.printer.empty() ? request.server : request.printer) + " (" +
                               request.server + ")? ";
        std::optional<std::string> answer;
        if (WriteText(tty, question)) answer = ReadHidden(tty, stop, *stopped);
        ::close(tty);
        return answer;
    };
    return password;
}

}  // namespace cli
