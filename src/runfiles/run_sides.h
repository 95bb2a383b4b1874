// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "runfiles.h"

namespace runfiles::detail {

// One side of a sheet of the stack, as a run prints it.
struct SideToPrint {
    std::vector<int> pages;   // document page numbers in reading order; above its count: blank
    std::vector<int> leaves;  // the leaf of each page in its signature, 1 = the outermost
    bool back = false;
};

// The sides a run prints, in the order it prints them: the whole run (sheet 0) or the sides of
// the stack's sheet 1..Stack::sheets. The paper path reorders the backs of the sheets only.
// Throws Error(BadOptions), naming the document.
std::vector<SideToPrint> RunSides(const Document& document, const Options& options, Run run,
                                  int sheet);

// The stack of the document with the options; throws Error(BadOptions), naming the document.
Stack DocumentStack(const Document& document, const Options& options);

}  // namespace runfiles::detail
