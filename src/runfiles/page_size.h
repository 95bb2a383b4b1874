// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size of a PDF's first page, for asking a printer for the paper it needs.
#include <string>

namespace runfiles {

struct PageSize {
    double width = 0;  // points, as the page shows (its /Rotate applied)
    double height = 0;
};

// `pdf` is the bytes of a whole PDF, such as RunBytes gives. Throws Error (Damaged, NoPages).
PageSize FirstPageSize(const std::string& pdf);

}  // namespace runfiles
