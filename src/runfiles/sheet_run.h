// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <vector>

#include "document_impl.h"
#include "run_sides.h"
#include "sheet_grid.h"

namespace runfiles::detail {

// Appends one sheet side to `out` for each entry of `sides`, its pages placed N-up in reading
// order, each scaled to fit its cell and centred, or moved toward the fold by the creep; a number
// above the document's count leaves its cell empty. Backs are turned 180° where the paper path or
// the grid wants it; never in a duplex run, whose edge (DuplexEdgeFor) does that.
void AppendSheets(QPDF& out, Document::Impl& document, const Options& options, Run run,
                  const std::vector<SideToPrint>& sides);

// The grid the sheets of `document` take with `options`.
Grid GridOf(Document::Impl& document, const Options& options);

// Whether a side of `run` is drawn turned 180° on its sheet.
bool SideTurned(const Grid& grid, const Options& options, Run run, bool back);

// Throws Error(BadOptions) when the creep would move the innermost leaf of a signature by half
// its cell or more.
void CheckCreep(Document::Impl& document, const Options& options, const Stack& stack);

DuplexEdge DuplexEdgeFor(Document::Impl& document, const Options& options);

}  // namespace runfiles::detail
