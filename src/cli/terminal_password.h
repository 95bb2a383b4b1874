// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A password asked on the controlling terminal, as lp does, naming the queue; never on standard
// input, which may be a pipe that holds the Enter between the runs.
#include <memory>

#include "printing.h"

namespace cli {

struct TerminalPassword {
    printing::PasswordPrompt prompt;
    // Set once the server asked and there was no terminal to ask on.
    std::shared_ptr<bool> noTerminal = std::make_shared<bool>(false);
};

TerminalPassword MakeTerminalPassword();

}  // namespace cli
