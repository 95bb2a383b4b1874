// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small booklet to print once on a new printer: two sheets of A4 pages, each with its number
// large, an arrow pointing to its top and, in Russian, the sheet and side it belongs on
// («лист 1 из 2, лицевая сторона»). Printed through the
// sheets, it shows at once whether the printer needs the backs reversed or turned.
#include <string>

#include "runfiles.h"

namespace runfiles {

// The test booklet for `perSide` (2, 4 or 8) pages per side: 4 × perSide pages, the bytes of a PDF,
// the same bytes every time. Throws Error(BadOptions).
std::string TestBookletPdf(int perSide);

// The test booklet opened as a Document. It goes through a file, as a Document opens only files;
// the file and its private folder are gone again once it is open (the document keeps reading
// it). Throws Error.
Document OpenTestBooklet(int perSide);

}  // namespace runfiles
