// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "booklet.h"
#include "sheet_layout.h"

namespace booklet {

std::vector<Signature> Signatures(int pageCount, int pageMode, int sheetsPerSignature) {
    const auto layout = detail::MakeLayout(pageCount, pageMode);
    if (!layout || sheetsPerSignature < 0) return {};
    const std::int64_t sheets = layout->sheets;
    // With 0, or a size at least the sheet count, the loop runs once because of the min below. For
    // 48 pages in mode 0 with 5 per signature, S is 12: firstSheet 1, 6, 11, sheetCount 5, 5, 2,
    // firstPage 1, 21, 41.
    const std::int64_t each = sheetsPerSignature == 0 ? sheets : sheetsPerSignature;
    const std::int64_t pagesPerSheet = layout->pages / sheets;
    std::vector<Signature> signatures;
    signatures.reserve(static_cast<std::size_t>((sheets + each - 1) / each));
    for (std::int64_t first = 1; first <= sheets; first += each) {
        const std::int64_t count = std::min(each, sheets - first + 1);
        // Within the padded count, so within int.
        signatures.push_back({static_cast<int>((first - 1) * pagesPerSheet + 1),
                              static_cast<int>(count * pagesPerSheet), static_cast<int>(first),
                              static_cast<int>(count)});
    }
    return signatures;
}

// pageCount need not be padded here. Page 7 of 8 gives min(7,2)=2, which is leaf 1, and page 3
// gives leaf 2.
int LeafOfPage(int page, int pageCount) {
    if (page < 1 || page > pageCount) return 0;
    return static_cast<int>(detail::LeafOf(pageCount, page));
}

}  // namespace booklet
