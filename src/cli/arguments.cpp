// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#include <optional>

namespace cli {
namespace {

// "--name VALUE" or "--name=VALUE"; advances `i` past what it took.
std::optional<std::string> ValueOf(const std::string& name, const std::vector<std::string>& args,
                                   std::size_t& i) {
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
        return args[++i];
    }
    if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
    return std::nullopt;
}

int PerSide(const std::string& value) {
    if (value == "2" || value == "4" || value == "8") return std::stoi(value);
    throw UsageError("--per-side takes 2, 4 or 8, not '" + value + "'");
}

// Options that make sense in one mode only are refused in the other, not quietly ignored.
void Check(const Arguments& parsed, bool sheetsGiven, bool paperPathGiven, bool perSideGiven) {
    if (parsed.runs != Runs::Both) {
        if (parsed.action != Action::Print)
            throw UsageError("--fronts-only and --backs-only go with --print QUEUE");
        if (parsed.testBooklet)
            throw UsageError("--test-booklet prints both runs: no --fronts-only or --backs-only");
        if (parsed.runs == Runs::BacksOnly && (paperPathGiven || perSideGiven))
            throw UsageError(
                "--backs-only prints the backs as the fronts were made: no --per-side, "
                "--reverse-backs or --turn-backs");
    }
    if (parsed.action == Action::Print) {
        if (sheetsGiven || parsed.force || !parsed.outputFolder.empty())
            throw UsageError(
                "--print writes no files: --sheets, --output-dir and --force do not go with it");
    } else {
        if (parsed.testBooklet) throw UsageError("--test-booklet needs --print QUEUE");
        if (paperPathGiven && !sheetsGiven)
            throw UsageError("--reverse-backs and --turn-backs change sheets only: add --sheets");
    }
    if (parsed.testBooklet && !parsed.input.empty())
        throw UsageError("--test-booklet prints a booklet of its own: no FILE.pdf goes with it");
    if (!parsed.testBooklet && parsed.input.empty()) throw UsageError("no FILE.pdf given");
}

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& args) {
    Arguments parsed;
    bool sheetsGiven = false, paperPathGiven = false, perSideGiven = false, optionsEnded = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.action = Action::Help;
            return parsed;
        } else if (arg == "--version") {
            parsed.action = Action::Version;
            return parsed;
        } else if (arg == "--sheets") {
            sheetsGiven = true;
        } else if (arg == "--reverse-backs") {
            parsed.options.paper.reverseBacks = paperPathGiven = true;
        } else if (arg == "--turn-backs") {
            parsed.options.paper.turnBacks = paperPathGiven = true;
        } else if (arg == "--force") {
            parsed.force = true;
        } else if (arg == "--test-booklet") {
            parsed.testBooklet = true;
        } else if (arg == "--fronts-only" || arg == "--backs-only") {
            const Runs runs = arg == "--fronts-only" ? Runs::FrontsOnly : Runs::BacksOnly;
            if (parsed.runs != Runs::Both && parsed.runs != runs)
                throw UsageError("--fronts-only or --backs-only, not both");
            parsed.runs = runs;
        } else if (auto perSide = ValueOf("--per-side", args, i)) {
            parsed.options.perSide = PerSide(*perSide);
            perSideGiven = true;
        } else if (auto folder = ValueOf("--output-dir", args, i)) {
            if (folder->empty()) throw UsageError("--output-dir needs a folder");
            parsed.outputFolder = *folder;
        } else if (auto queue = ValueOf("--print", args, i)) {
            if (queue->empty()) throw UsageError("--print needs a printer queue");
            parsed.queue = *queue;
            parsed.action = Action::Print;
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    if (files.size() > 1)
        throw UsageError("one FILE.pdf at a time, not " + std::to_string(files.size()));
    if (!files.empty()) parsed.input = files.front();
    // A printer takes sheets: a print job has no booklet N-up of a driver.
    parsed.options.output = sheetsGiven || parsed.action == Action::Print ? runfiles::Output::Sheets
                                                                          : runfiles::Output::Pages;
    Check(parsed, sheetsGiven, paperPathGiven, perSideGiven);
    return parsed;
}

std::string UsageText() {
    return R"(Usage:
  booklet-runs [--per-side 2|4|8] [--sheets] [--reverse-backs] [--turn-backs]
               [--output-dir DIR] [--force] FILE.pdf
  booklet-runs --print QUEUE [--fronts-only] [--per-side 2|4|8] [--reverse-backs] [--turn-backs]
               FILE.pdf
  booklet-runs --print QUEUE --backs-only FILE.pdf
  booklet-runs --print QUEUE --test-booklet [--per-side 2|4|8] [--reverse-backs] [--turn-backs]

Makes the two print runs of a folded booklet for a printer that prints on one side: the fronts,
then, with the printed stack put back into the tray unturned, the backs.

The first form writes STEM.front.pdf and STEM.back.pdf (STEM is FILE's name without .pdf), their
pages already in print order, so that no print dialog can reorder them:
  --per-side N      document pages on each side of a sheet: 2 (the default), 4 or 8
  --sheets          place the pages N-up on the sheets here; without it each PDF page is one
                    document page, for a printer driver set to N pages per side
  --reverse-backs   the printer hands the stack back in reverse order (sheets only)
  --turn-backs      each back comes out turned upside down (sheets only)
  --output-dir DIR  write into DIR instead of FILE's folder
  --force           replace run files that exist already

The other forms print the sheets on a CUPS printer queue: the fronts as one job, then, after you
have put the stack back and pressed Enter, the backs. "Completed" means CUPS handed a job to the
printer, not that the paper is out of it. --test-booklet prints a small booklet of numbered pages
with arrows instead of a file, to find the --reverse-backs and --turn-backs a printer needs.
  --fronts-only     print the fronts and stop; the print is kept until its backs are printed
  --backs-only      print the backs of the kept print of FILE.pdf, with its pages per side and
                    paper path; refused if FILE.pdf has changed since its fronts
The print is kept in $XDG_DATA_HOME (else ~/.local/share), where the program's window finds it
too, after each step: backs left unprinted by a failure, a closed input or Ctrl+C are printed
with --backs-only. A job left stopped is cancelled; "job N cancelled" is said only once the
server has cancelled it. A queue that asks for a password asks on the terminal; without one the
print fails.

  --help            show this help
  --version         show the version

Exit status: 0 on success, 1 when a file, a folder or the printing fails, 2 for a wrong command
line.
)";
}

}  // namespace cli
