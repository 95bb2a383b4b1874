// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <vector>

#include "document_impl.h"
#include "run_sides.h"

namespace runfiles::detail {

// Appends the pages of the sides to `out`, one document page per PDF page; a number above the
// document's count is a blank page the size of its last page.
void AppendPages(QPDF& out, Document::Impl& document, const std::vector<SideToPrint>& sides);

}  // namespace runfiles::detail
