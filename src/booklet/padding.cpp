// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <limits>

#include "booklet.h"

namespace booklet {

Padding PadPageCount(int pageCount, int pageMode) {
    if (pageMode < 0 || pageMode > 2) return {0, 0, 0};
    const std::int64_t sheetSize = 4 << pageMode;
    // The count box never goes below 0; a negative count is an empty document.
    const std::int64_t entered = pageCount < 0 ? 0 : pageCount;
    // Round up to whole sheets, but print at least one sheet even for nothing.
    const std::int64_t sheets = entered == 0 ? 1 : (entered + sheetSize - 1) / sheetSize;
    const std::int64_t padded = sheets * sheetSize;
    if (padded > std::numeric_limits<int>::max()) return {0, 0, 0};
    return {static_cast<int>(padded - entered), static_cast<int>(padded), static_cast<int>(sheets)};
}

}  // namespace booklet
