// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include "booklet.h"
#include "sheet_layout.h"

namespace booklet {
namespace {

// Front then back of the one sheet holding the page, the same entries the two
// runs give that sheet.
std::string SheetText(int page, int totalPages, int pageMode) {
    const auto layout = detail::MakeLayout(totalPages, pageMode);
    if (!layout || page < 1 || page > totalPages) return {};
    const std::int64_t sheet = detail::SheetOfPage(*layout, page);
    char buffer[2 * detail::kMaxNumbersPerSide * detail::kMaxNumberChars];
    char* out = detail::WriteFront(buffer, *layout, sheet);
    out = detail::WriteBack(out, *layout, sheet);
    return std::string(buffer, static_cast<std::size_t>(out - buffer) - 1);  // drop the last comma
}

}  // namespace

std::string Fourpages(int page, int totalPages) { return SheetText(page, totalPages, 0); }
std::string eightpages(int page, int totalPages) { return SheetText(page, totalPages, 1); }
std::string SixTeenpages(int page, int totalPages) { return SheetText(page, totalPages, 2); }

}  // namespace booklet
