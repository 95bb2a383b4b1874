// SPDX-License-Identifier: GPL-3.0-or-later
#include "write_command.h"

namespace cli {

void WriteRunFiles(const Arguments& args, std::ostream& out) {
    runfiles::Document document = runfiles::Document::Open(args.input);
    runfiles::OutputNames names = runfiles::DefaultOutputNames(args.input, args.outputFolder);
    runfiles::WriteRuns(document, args.options, names.front, names.back,
                        args.force ? runfiles::Overwrite::Yes : runfiles::Overwrite::No);
    runfiles::Plan plan = runfiles::MakePlan(document.PageCount(), args.options.perSide);
    out << names.front << ", " << names.back << ": " << plan.paddedPages << " pages ("
        << plan.blankPages << " blank at the end), " << plan.sheets
        << (plan.sheets == 1 ? " sheet" : " sheets") << "\n";
}

}  // namespace cli
