// SPDX-License-Identifier: GPL-3.0-or-later
#include "write_command.h"

#include "stack_text.h"

namespace cli {

// The document is opened once and serves both the writing and the report line.
void WriteRunFiles(const Arguments& args, std::ostream& out) {
    runfiles::Document document = runfiles::Document::Open(args.input);
    const runfiles::Overwrite overwrite =
        args.force ? runfiles::Overwrite::Yes : runfiles::Overwrite::No;
    std::string written;
    // A duplex print writes a single file; otherwise the front and back runs get separate names.
    if (args.duplex) {
        written = runfiles::DefaultDuplexName(args.input, args.outputFolder, args.sheet,
                                              args.options.output);
        runfiles::WriteDuplex(document, args.options, written, overwrite, args.sheet);
    } else {
        const runfiles::OutputNames names =
            runfiles::DefaultOutputNames(args.input, args.outputFolder, args.sheet,
                                         args.options.output);
        runfiles::WriteRuns(document, args.options, names.front, names.back, overwrite, args.sheet);
        written = names.front + ", " + names.back;
    }
    // Uses "\n" rather than std::endl; main flushes and checks the stream afterwards.
    out << written << ": " << StackText(document, args) << "\n";
}

}  // namespace cli
