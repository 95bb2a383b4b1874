// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <istream>
#include <ostream>
#include <stdexcept>

#include "arguments.h"
#include "terminal_password.h"

namespace cli {

// Printing failed partway; what() says which run was printed and which was not.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints the fronts' sheets on `args.queue`, waits for them, asks on `out` for the stack to be
// put back and for Enter on `in`, then prints the backs; or one of the runs (args.runs). The
// print is kept in `stateFolder` after each step, for --backs-only, which carries it on from
// whatever step it reached; the steps are session::PrintFlow's. A password is asked with
// `password`. Throws runfiles::Error before anything is sent, PrintError when the print cannot
// start or after.
void PrintRuns(const Arguments& args, std::istream& in, std::ostream& out,
               const TerminalPassword& password, const std::string& stateFolder);

}  // namespace cli
