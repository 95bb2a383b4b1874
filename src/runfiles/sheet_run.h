// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <vector>

#include "document_impl.h"

namespace runfiles::detail {

// Appends one sheet side to `out` for each entry of `sides`, its pages placed N-up in reading
// order, each scaled to fit its cell and centred; a number above the document's count leaves
// its cell empty. Backs are turned 180° where the paper path or the grid wants it.
void AppendSheets(QPDF& out, Document::Impl& document, const Options& options, Run run,
                  const std::vector<std::vector<int>>& sides);

}  // namespace runfiles::detail
