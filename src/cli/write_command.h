// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <ostream>

#include "arguments.h"

namespace cli {

// Writes the two run files of `args.input` and says what it wrote. Throws runfiles::Error.
void WriteRunFiles(const Arguments& args, std::ostream& out);

}  // namespace cli
