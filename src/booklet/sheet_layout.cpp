// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_layout.h"

#include <algorithm>
#include <charconv>

namespace booklet::detail {
namespace {

char* WriteNumber(char* out, std::int64_t value) {
    // Page numbers lie in 1..N, within 32 bits, where the digits come cheaper.
    out = std::to_chars(out, out + kMaxNumberChars, static_cast<std::uint32_t>(value)).ptr;
    *out = ',';
    return out + 1;
}

char* WriteNumbers(char* out, const std::int64_t* numbers, int count) {
    for (int i = 0; i < count; ++i) out = WriteNumber(out, numbers[i]);
    return out;
}

std::int64_t LeafOnSheet(const Layout& layout, std::int64_t sheet, int slot) {
    return sheet + slot * layout.sheets;
}

}  // namespace

std::optional<Layout> MakeLayout(int pageCount, int pageMode) {
    if (pageMode < 0 || pageMode > 2) return std::nullopt;
    const int sheetSize = 4 << pageMode;
    if (pageCount < sheetSize || pageCount % sheetSize != 0) return std::nullopt;
    return Layout{pageCount, pageCount / sheetSize, 1 << pageMode};
}

int FrontNumbers(std::int64_t* out, const Layout& layout, std::int64_t sheet) {
    int count = 0;
    for (int slot = 0; slot < layout.leavesPerSheet; ++slot) {
        const std::int64_t leaf = LeafOnSheet(layout, sheet, slot);
        out[count++] = layout.pages - 2 * leaf + 2;
        out[count++] = 2 * leaf - 1;
    }
    return count;
}

int BackNumbers(std::int64_t* out, const Layout& layout, std::int64_t sheet) {
    // With four spreads a side the back takes each pair of leaves the other way
    // round (c+S, c, c+3S, c+2S), so every inner spread prints behind its own
    // outer one; with one or two spreads the order already matches.
    const int swap = layout.leavesPerSheet == 4 ? 1 : 0;
    int count = 0;
    for (int slot = 0; slot < layout.leavesPerSheet; ++slot) {
        const std::int64_t leaf = LeafOnSheet(layout, sheet, slot ^ swap);
        out[count++] = 2 * leaf;
        out[count++] = layout.pages - 2 * leaf + 1;
    }
    return count;
}

char* WriteFront(char* out, const Layout& layout, std::int64_t sheet) {
    std::int64_t numbers[kMaxNumbersPerSide];
    return WriteNumbers(out, numbers, FrontNumbers(numbers, layout, sheet));
}

char* WriteBack(char* out, const Layout& layout, std::int64_t sheet) {
    std::int64_t numbers[kMaxNumbersPerSide];
    return WriteNumbers(out, numbers, BackNumbers(numbers, layout, sheet));
}

std::int64_t LeafOf(std::int64_t pages, std::int64_t page) {
    // Pages p and N+1-p face each other on the same leaf; the first half holds
    // 2j-1 and 2j on leaf j.
    const std::int64_t firstHalf = std::min(page, pages + 1 - page);
    return (firstHalf + 1) / 2;
}

std::int64_t SheetOfPage(const Layout& layout, std::int64_t page) {
    return (LeafOf(layout.pages, page) - 1) % layout.sheets + 1;
}

}  // namespace booklet::detail
