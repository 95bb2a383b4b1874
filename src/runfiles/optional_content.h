// SPDX-License-Identifier: GPL-3.0-or-later
// Optional content (layers) as it prints.
#pragma once

#include <qpdf/QPDF.hh>

namespace runfiles::detail {

// Gives `out` the layers of `input` that what was copied into it refers to, with a default view
// that shows each as it prints: a layer off by default, or off for printing by its usage, stays
// off whatever reads the output. Nothing where the input has no layers.
void CarryPrintedLayers(QPDF& out, QPDF& input);

}  // namespace runfiles::detail
