// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "arguments.h"

namespace cli {

// What a run holds, for the line the tool writes after it: the pages, the blank ones, the sheets;
// then the signatures, the copies, one sheet of the stack and the edge a two-sided printer
// turns, where those were asked for.
std::string StackText(const runfiles::Document& document, const Arguments& args);

}  // namespace cli
