// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>

#include "booklet.h"
#include "sheet_layout.h"

namespace booklet {
namespace {

// Uses the same layout functions as the text runs, so the numbers match GetPages. For 8 pages in
// mode 0, sheet 1 gives front {8,1} and back {2,7}.
std::vector<int> Numbers(const detail::Layout& layout, std::int64_t sheet, Side side) {
    std::int64_t numbers[detail::kMaxNumbersPerSide];
    const int count = side == Side::Front ? detail::FrontNumbers(numbers, layout, sheet)
                                          : detail::BackNumbers(numbers, layout, sheet);
    return std::vector<int>(numbers, numbers + count);  // within 1..N, so within int
}

}  // namespace

std::vector<int> SidePages(int pageCount, int pageMode, int sheet, Side side) {
    const auto layout = detail::MakeLayout(pageCount, pageMode);
    // A sheet outside 1..S, or a count that MakeLayout refuses, gives an empty vector.
    if (!layout || sheet < 1 || sheet > layout->sheets) return {};
    return Numbers(*layout, sheet, side);
}

std::vector<std::vector<int>> RunSides(int pageCount, int pageMode, Side side) {
    const auto layout = detail::MakeLayout(pageCount, pageMode);
    if (!layout) return {};
    std::vector<std::vector<int>> sides;
    sides.reserve(static_cast<std::size_t>(layout->sheets));
    // The backs go S..1, as the stack comes back into the tray unturned.
    for (std::int64_t i = 1; i <= layout->sheets; ++i) {
        // For backs, i=1 takes sheet S.
        sides.push_back(Numbers(*layout, side == Side::Front ? i : layout->sheets + 1 - i, side));
    }
    return sides;
}

}  // namespace booklet
