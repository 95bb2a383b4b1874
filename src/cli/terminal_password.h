// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A password asked on the controlling terminal, as lp does, naming the queue; never on standard
// input, which may be a pipe that holds the Enter between the runs. A stop (Ctrl+C) ends the
// question at once, unanswered.
#include <memory>
#include <stop_token>

#include "printing.h"

namespace cli {

struct TerminalPassword {
    printing::PasswordPrompt prompt;
    // Set once the server asked and there was no terminal to ask on.
    std::shared_ptr<bool> noTerminal = std::make_shared<bool>(false);
    // Set once a stop ended the question.
    std::shared_ptr<bool> stopped = std::make_shared<bool>(false);
};

TerminalPassword MakeTerminalPassword(std::stop_token stop);

}  // namespace cli
