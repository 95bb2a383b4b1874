// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's command line, read into what it asks for; no file is looked at here.
#include <stdexcept>
#include <string>
#include <vector>

#include "runfiles.h"

namespace cli {

enum class Action { Write, Print, Help, Version };

// Which runs --print prints: both with the prompt in between, or one of them, the print saved in
// between so that the backs can follow from another shell.
enum class Runs { Both, FrontsOnly, BacksOnly };

struct Arguments {
    Action action = Action::Write;
    runfiles::Options options;  // per side, Pages or Sheets, paper path, signatures, ...
    std::string input;          // FILE.pdf; empty with --test-booklet
    std::string outputFolder;   // empty: beside the input
    bool force = false;
    std::string queue;  // --print
    bool testBooklet = false;
    int sheet = 0;        // --sheet: only this sheet of the stack, front and back
    bool duplex = false;  // both sides of each sheet in one file or job
    Runs runs = Runs::Both;
};

// A command line that asks for nothing sensible; what() is the one line to show.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` without the program's name. Throws UsageError.
Arguments ParseArguments(const std::vector<std::string>& args);

// Any of the options that shape the stack beyond one booklet printed one side at a time:
// --signature, --copies, --creep, --paper, --sheet, --duplex.
bool StackOptionsGiven(const Arguments& args);

// The usage text for --help.
std::string UsageText();

}  // namespace cli
