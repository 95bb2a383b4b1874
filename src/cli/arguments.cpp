// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#include <charconv>
#include <optional>
#include <string>

#include "session.h"

namespace cli {
namespace {

// "--name VALUE" or "--name=VALUE"; advances `i` past what it took.
std::optional<std::string> ValueOf(const std::string& name, const std::vector<std::string>& args,
                                   std::size_t& i) {
    // An exact match takes the next argument whatever it looks like, so "--output-dir -x" names
    // the folder "-x"; the "=" form takes the rest of the same argument, which may be empty.
    const std::string& arg = args[i];
    if (arg == name) {
        // Once the name has matched, a missing value is an error rather than nullopt, so "--sheet"
        // as the last argument is refused and not read as an unknown option.
        if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
        // Advancing `i` here makes the caller's loop skip the value instead of reading it as a
        // file or an option.
        return args[++i];
    }
    // rfind at position 0 tests for a prefix. For "--signature=8" the name is 11 characters long,
    // so substr(12) gives "8". "--signature=" gives "", which Count then refuses.
    if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
    // nullopt lets the caller's else-if chain go on to the next option name, with `i` left where
    // it was.
    return std::nullopt;
}

int PerSide(const std::string& value) {
    // Only these three exact strings pass, so "08", "+4" and " 4" are refused and stoi cannot
    // fail.
    if (value == "2" || value == "4" || value == "8") return std::stoi(value);
    throw UsageError("--per-side takes 2, 4 or 8, not '" + value + "'");
}

// A whole number of at least `least`, all of `value`.
int Count(const std::string& name, const std::string& value, int least, const std::string& what) {
    int number = 0;
    // from_chars takes no leading space or '+', and it reports a value too large for int as an
    // error, so all of these end up in the one UsageError below.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Trailing text is refused: "3x" stops `end` one short of the whole string. For
    // Count("--copies", "0", 1, ...) the number 0 is below `least` and throws.
    if (error != std::errc() || end != value.data() + value.size() || number < least)
        throw UsageError(name + " takes " + what + ", not '" + value + "'");
    return number;
}

double Creep(const std::string& value) {
    double mm = -1;
    // from_chars also parses forms such as "1e-1" (0.1) and "nan".
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), mm);
    // The negated range test also refuses NaN, since every comparison with NaN is false; a plain
    // `mm < 0 || mm > 1` would let it through.
    if (error != std::errc() || end != value.data() + value.size() || !(mm >= 0 && mm <= 1))
        throw UsageError("--creep takes the paper's thickness in mm, 0 to 1, not '" + value + "'");
    return mm;
}

runfiles::Paper Paper(const std::string& value) {
    // Any name that PaperNamed does not recognise is turned into a usage error here.
    if (const auto paper = runfiles::PaperNamed(value)) return *paper;
    throw UsageError("--paper takes a5, a4, a3, letter or legal, not '" + value + "'");
}

// Options that make sense in one mode only are refused in the other, not quietly ignored.
void Check(const Arguments& parsed, bool sheetsGiven, bool paperPathGiven, bool perSideGiven) {
    // The first failing test decides which message is shown. These tests only apply when
    // --fronts-only or --backs-only was given.
    if (parsed.runs != Runs::Both) {
        if (parsed.action != Action::Print)
            throw UsageError("--fronts-only and --backs-only go with --print QUEUE");
        if (parsed.testBooklet)
            throw UsageError("--test-booklet prints both runs: no --fronts-only or --backs-only");
        if (parsed.duplex)
            throw UsageError(
                "--duplex prints both sides in one job: no --fronts-only or --backs-only");
        // With --backs-only the per-side count and the paper path come from the kept print of the
        // fronts, so giving them again is refused instead of being ignored.
        if (parsed.runs == Runs::BacksOnly && (paperPathGiven || perSideGiven))
            throw UsageError(
                "--backs-only prints the backs as the fronts were made: no --per-side, "
                "--reverse-backs or --turn-backs");
        if (parsed.runs == Runs::BacksOnly && StackOptionsGiven(parsed))
            throw UsageError(
                "--backs-only prints the backs as the fronts were made: no --signature, "
                "--copies, --sheet, --paper or --creep");
    }
    if (parsed.action == Action::Print) {
        // With --print, --test-booklet may only be shaped by --per-side and the paper-path flags.
        if (parsed.testBooklet && StackOptionsGiven(parsed))
            throw UsageError(
                "--test-booklet prints a small booklet of its own: no --signature, --copies, "
                "--sheet, --paper, --creep or --duplex");
        // --sheets is refused because a print job is always laid out as sheets (see the output
        // choice in ParseArguments).
        if (sheetsGiven || parsed.force || !parsed.outputFolder.empty())
            throw UsageError(
                "--print writes no files: --sheets, --output-dir and --force do not go with it");
    } else {
        if (parsed.testBooklet) throw UsageError("--test-booklet needs --print QUEUE");
        // In write mode, options that only change sheet layout need --sheets so that they are not
        // silently dropped in Pages output.
        if (paperPathGiven && !sheetsGiven)
            throw UsageError("--reverse-backs and --turn-backs change sheets only: add --sheets");
        // Only a creep other than the default 0 is refused, so "--creep 0" passes without
        // --sheets.
        if (parsed.options.creep != 0 && !sheetsGiven)
            throw UsageError("--creep moves the pages on the sheets: add --sheets");
        // FirstPage is the default, so this fires only when --paper was given with a size.
        if (parsed.options.sheetPaper != runfiles::Paper::FirstPage && !sheetsGiven)
            throw UsageError("--paper is the sheets' size: add --sheets");
    }
    // This applies in both modes: duplex has no separate pass of backs whose paper path could be
    // adjusted.
    if (parsed.duplex && paperPathGiven)
        throw UsageError(
            "--duplex prints both sides at once: --reverse-backs and --turn-backs do not go with "
            "it");
    // Together with the next test, this requires exactly one of --test-booklet and FILE.pdf.
    if (parsed.testBooklet && !parsed.input.empty())
        throw UsageError("--test-booklet prints a booklet of its own: no FILE.pdf goes with it");
    if (!parsed.testBooklet && parsed.input.empty()) throw UsageError("no FILE.pdf given");
}

}  // namespace

bool StackOptionsGiven(const Arguments& parsed) {
    // A default-constructed Options is the reference, so an option given with its default value,
    // e.g. "--copies 1", counts as not given.
    const runfiles::Options one;
    // sheet and duplex live in Arguments, not in Options, so they are tested against 0 and false
    // directly.
    return parsed.options.signature != one.signature || parsed.options.copies != one.copies ||
           parsed.options.creep != one.creep || parsed.options.sheetPaper != one.sheetPaper ||
           parsed.sheet != 0 || parsed.duplex;
}

Arguments ParseArguments(const std::vector<std::string>& args) {
    Arguments parsed;
    bool sheetsGiven = false, paperPathGiven = false, perSideGiven = false, optionsEnded = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as files, and after "--" every argument does,
        // even one that starts with "-".
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help and Version return at once, skipping Check and the rest of the line. So "--help
            // --bogus" shows help, while "--bogus --help" fails on --bogus first.
            parsed.action = Action::Help;
            return parsed;
        } else if (arg == "--version") {
            parsed.action = Action::Version;
            return parsed;
        } else if (arg == "--sheets") {
            sheetsGiven = true;
        } else if (arg == "--reverse-backs") {
            // The chained assignment sets both the option and the flag that Check uses.
            parsed.options.paper.reverseBacks = paperPathGiven = true;
        } else if (arg == "--turn-backs") {
            parsed.options.paper.turnBacks = paperPathGiven = true;
        } else if (arg == "--force") {
            parsed.force = true;
        } else if (arg == "--test-booklet") {
            parsed.testBooklet = true;
        } else if (arg == "--fronts-only" || arg == "--backs-only") {
            const Runs runs = arg == "--fronts-only" ? Runs::FrontsOnly : Runs::BacksOnly;
            // Repeating the same flag is accepted; only mixing the two is refused.
            if (parsed.runs != Runs::Both && parsed.runs != runs)
                throw UsageError("--fronts-only or --backs-only, not both");
            parsed.runs = runs;
        } else if (auto perSide = ValueOf("--per-side", args, i)) {
            parsed.options.perSide = PerSide(*perSide);
            perSideGiven = true;
        } else if (arg == "--duplex") {
            parsed.duplex = true;
        } else if (auto signature = ValueOf("--signature", args, i)) {
            // A least value of 0 lets 0 through; it means a single booklet.
            parsed.options.signature =
                Count("--signature", *signature, 0, "a number of sheets (0: one booklet)");
        } else if (auto copies = ValueOf("--copies", args, i)) {
            parsed.options.copies = Count("--copies", *copies, 1, "a number of copies from 1");
        } else if (auto sheet = ValueOf("--sheet", args, i)) {
            // The least value is 1 because 0 in Arguments::sheet stands for the whole stack.
            parsed.sheet = Count("--sheet", *sheet, 1, "a sheet's number from 1");
        } else if (auto paper = ValueOf("--paper", args, i)) {
            parsed.options.sheetPaper = Paper(*paper);
        } else if (auto creep = ValueOf("--creep", args, i)) {
            parsed.options.creep = Creep(*creep);
        } else if (auto folder = ValueOf("--output-dir", args, i)) {
            // This catches both "--output-dir=" and an empty next argument.
            if (folder->empty()) throw UsageError("--output-dir needs a folder");
            parsed.outputFolder = *folder;
        } else if (auto queue = ValueOf("--print", args, i)) {
            // A later --print replaces an earlier queue; either one switches the action to Print.
            if (queue->empty()) throw UsageError("--print needs a printer queue");
            parsed.queue = *queue;
            parsed.action = Action::Print;
        } else {
            // Single-dash forms other than "-h", e.g. "-x", end up here too.
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    // Files are counted only after the loop, so "a.pdf b.pdf" reports "not 2" instead of failing
    // at the second file.
    if (files.size() > 1)
        throw UsageError("one FILE.pdf at a time, not " + std::to_string(files.size()));
    if (!files.empty()) parsed.input = files.front();
    // A printer takes sheets: a print job has no booklet N-up of a driver.
    parsed.options.output = sheetsGiven || parsed.action == Action::Print ? runfiles::Output::Sheets
                                                                          : runfiles::Output::Pages;
    // Check runs after the output kind is set and after every option has been read, so the order
    // in which options appear never changes which combinations are refused.
    Check(parsed, sheetsGiven, paperPathGiven, perSideGiven);
    return parsed;
}

std::string UsageText() {
    // The text is two raw literals joined around session::ReadStallLimit's count, so the number of
    // seconds shown follows that constant.
    return R"(Usage:
  booklet-runs [--per-side 2|4|8] [--sheets] [--reverse-backs] [--turn-backs]
               [STACK OPTIONS] [--output-dir DIR] [--force] FILE.pdf
  booklet-runs --print QUEUE [--fronts-only] [--per-side 2|4|8] [--reverse-backs] [--turn-backs]
               [STACK OPTIONS] FILE.pdf
  booklet-runs --print QUEUE --backs-only FILE.pdf
  booklet-runs --print QUEUE --test-booklet [--per-side 2|4|8] [--reverse-backs] [--turn-backs]

Makes the two print runs of a folded booklet for a printer that prints on one side: the fronts,
then, with the printed stack put back into the tray unturned, the backs.

The first form writes STEM.front.pdf and STEM.back.pdf (STEM is FILE's name without .pdf), their
pages already in print order, so that no print dialog can reorder them; with --sheets,
STEM.sheets.front.pdf and STEM.sheets.back.pdf, so that both kinds can lie side by side:
  --per-side N      document pages on each side of a sheet: 2 (the default), 4 or 8
  --sheets          this tool places the pages N-up on the sheets: print them with the driver's
                    pages per sheet set to 1; without it each PDF page is one document page, and
                    the printer driver, set to N pages per sheet, places them
  --reverse-backs   the printer hands the stack back in reverse order (sheets only)
  --turn-backs      each back comes out turned upside down (sheets only)
  --output-dir DIR  write into DIR instead of FILE's folder
  --force           replace run files that exist already

Stack options, for written files and for printing (they combine freely):
  --signature K     fold the document as several booklets of K sheets each, stacked one after
                    the other; only the last is shorter and gets the blank pages (0, the
                    default: one booklet). Example: --signature 8
  --copies N        N collated copies in one stack (1 by default). Example: --copies 3
  --sheet K         only sheet K of the stack, front and back, to reprint a spoiled one; counted
                    across every signature and copy; written as STEM.sheet-K.front.pdf and
                    STEM.sheet-K.back.pdf (STEM.sheets.sheet-K... with --sheets).
                    Example: --sheet 12
  --paper SIZE      the sheets' paper: a5, a4, a3, letter or legal (sheets only; by default the
                    first page's). Example: --paper a3
  --creep MM        the paper's thickness in mm, 0 to 1 (sheets only): in each signature the
                    pages of inner leaves move toward the fold, so that they are not trimmed
                    where the folded leaves stick out. Example: --creep 0.1
  --duplex          for a printer that prints both sides: each sheet's front then its back, in
                    one file, STEM.duplex.pdf (STEM.sheets.duplex.pdf with --sheets), to print
                    two-sided over the edge the tool names; with --print, one two-sided job
                    that names that edge itself.
                    Example: --sheets --duplex, or --print office --duplex

The other forms print the sheets on a CUPS printer queue: the fronts as one job, then, after you
have put the stack back and pressed Enter, the backs. "Completed" means CUPS handed a job to the
printer, not that the paper is out of it. --test-booklet prints a small booklet of numbered pages
with arrows instead of a file, to find the --reverse-backs and --turn-backs a printer needs.
  --fronts-only     print the fronts and stop; the print is kept until its backs are printed
  --backs-only      print the backs of the kept print of FILE.pdf, with its pages per side,
                    paper path and stack options; refused if FILE.pdf has changed since its
                    fronts
The print is kept in $XDG_DATA_HOME (else ~/.local/share), where the program's window finds it
too, after each step: backs left unprinted by a failure, a closed input or Ctrl+C are printed
with --backs-only. A read of FILE.pdf that gets nothing for )" +
           std::to_string(session::ReadStallLimit.count()) +
           R"( s (a disk or medium that
hangs) ends the print and keeps it, as Ctrl+C does while the file is read or a job is followed.
A job left stopped is cancelled; "job N cancelled" is said only once the server has cancelled
it. A queue that asks for a password asks on the terminal; without one the print fails.

  --help            show this help
  --version         show the version

Exit status: 0 on success, 1 when a file, a folder or the printing fails, 2 for a wrong command
line.
)";
}

}  // namespace cli
