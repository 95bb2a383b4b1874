// SPDX-License-Identifier: GPL-3.0-or-later
#include "stack_text.h"

#include <sstream>

#include "session.h"

namespace cli {
namespace {

// For example, 1 gives "1 sheet" and 3 gives "3 sheets".
std::string Sheets(int count) {
    return std::to_string(count) + (count == 1 ? " sheet" : " sheets");
}

}  // namespace

// Built from MakeStack over the page count and the options. For example, paddedPages 12,
// blankPages 2 and sheets 3 give "12 pages (2 blank at the end), 3 sheets".
std::string StackText(const runfiles::Document& document, const Arguments& args) {
    const runfiles::Stack stack = runfiles::MakeStack(document.PageCount(), args.options);
    const runfiles::Plan& plan = stack.plan;
    std::ostringstream text;
    text << plan.paddedPages << " pages (" << plan.blankPages << " blank at the end), "
         << Sheets(plan.sheets);
    if (stack.signatures > 1) {
        text << " in " << stack.signatures << " signatures of " << Sheets(stack.sheetsPerSignature);
        // The last signature is named only when it holds fewer sheets than the others.
        if (stack.lastSignatureSheets != stack.sheetsPerSignature)
            text << " (the last of " << stack.lastSignatureSheets << ")";
    }
    // stack.sheets is the total over all copies.
    if (stack.copies > 1) text << ", " << stack.copies << " copies: " << Sheets(stack.sheets);
    // Sheet 0 stands for the whole stack, so no note is written.
    if (args.sheet != 0) text << "; only sheet " << args.sheet << " of " << stack.sheets;
    if (args.duplex) {
        const runfiles::DuplexEdge edge = runfiles::DuplexEdgeOf(document, args.options);
        text << "; print on both sides, turning over the "
             << (edge == runfiles::DuplexEdge::Long ? "long" : "short") << " edge ("
             << printing::SidesKeyword(session::TwoSided(edge)) << ")";
    }
    return text.str();
}

}  // namespace cli
