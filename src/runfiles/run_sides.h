// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "runfiles.h"

namespace runfiles::detail {

// The page numbers of each side a run prints, in the order it prints them: the whole run
// (sheet 0) or the one side of sheet 1..S. The paper path reorders the backs of the sheets only.
// Throws Error(BadOptions).
std::vector<std::vector<int>> RunSides(const Document& document, const Options& options, Run run,
                                       int sheet);

}  // namespace runfiles::detail
