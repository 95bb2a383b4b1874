// SPDX-License-Identifier: GPL-3.0-or-later
// booklet-runs: the two print runs of a booklet as PDFs in print order, or printed on a queue.
#include <iostream>
#include <string>
#include <vector>

#include "arguments.h"
#include "interrupt.h"
#include "print_command.h"
#include "session.h"
#include "terminal_password.h"
#include "write_command.h"

namespace {

constexpr const char* Program = "booklet-runs";

int Fail(const std::string& message) {
    std::cerr << Program << ": " << message << std::endl;
    return 1;
}

int Run(const cli::Arguments& args) {
    switch (args.action) {
        case cli::Action::Help: std::cout << cli::UsageText(); break;
        case cli::Action::Version: std::cout << Program << " " << BOOKLET_VERSION << "\n"; break;
        case cli::Action::Write:
            cli::WriteRunFiles(args, std::cout);
            std::cout.flush();
            // The files are in place: a report that cannot be shown must not say otherwise.
            if (!std::cout)
                return Fail("the run files were written, but standard output cannot be written");
            break;
        case cli::Action::Print:
            cli::WatchInterrupts();
            cli::PrintRuns(args, std::cin, std::cout,
                           cli::MakeTerminalPassword(cli::InterruptToken()),
                           session::DefaultStateFolder());
            break;
    }
    std::cout.flush();
    return std::cout ? 0 : Fail("standard output cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    cli::Arguments args;
    try {
        args = cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        std::cerr << Program << ": " << error.what() << "; try '" << Program << " --help'"
                  << std::endl;
        return 2;
    }
    try {
        return Run(args);
    } catch (const std::exception& error) {
        // runfiles::Error and PrintError name the file themselves.
        return Fail(error.what());
    }
}
