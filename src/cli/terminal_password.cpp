// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_password.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace cli {
namespace {

bool WriteText(int fd, const std::string& text) {
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// One line from the terminal with its echo off; nothing when it cannot be read.
std::optional<std::string> ReadHidden(int tty) {
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (!isTerminal) return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    // TCSANOW: a password typed ahead is kept, as a pipe into `script` types it.
    ::tcsetattr(tty, TCSANOW, &quiet);
    std::string line;
    char c = 0;
    bool ended = false;
    ssize_t n;
    while ((n = ::read(tty, &c, 1)) == 1) {
        if (c == '\n') {
            ended = true;
            break;
        }
        line += c;
    }
    ::tcsetattr(tty, TCSANOW, &saved);
    if (!ended && n <= 0) {
        explicit_bzero(line.data(), line.size());
        return std::nullopt;
    }
    return line;
}

}  // namespace

TerminalPassword MakeTerminalPassword() {
    TerminalPassword password;
    password.prompt = [noTerminal = password.noTerminal](
                          const printing::PasswordRequest& request) -> std::optional<std::string> {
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
        if (WriteText(tty, question)) answer = ReadHidden(tty);
        ::close(tty);
        return answer;
    };
    return password;
}

}  // namespace cli
