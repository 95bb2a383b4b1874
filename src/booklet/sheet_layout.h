// SPDX-License-Identifier: GPL-3.0-or-later
// How the leaves of a booklet sit on its sheets; shared by the runs and the
// sheet lookups so that both always name the same pages for a sheet.
#pragma once

#include <cstdint>
#include <optional>

namespace booklet::detail {

// Leaf j (1..N/4, outermost first) carries the spread (N-2j+2, 2j-1) outside and
// (2j, N-2j+1) inside. Sheet c carries leaves c, c+S, c+2S, c+3S (as many as
// fit), so a sheet holds pages from different parts of the booklet, and
// nesting the cut leaves in order gives pages 1..N. 64-bit so that no
// expression can overflow, whatever count came in.
struct Layout {
    std::int64_t pages;   // N
    std::int64_t sheets;  // S
    int leavesPerSheet;   // 1, 2 or 4
};

// Empty unless pageCount is a whole positive multiple of the sheet size of a
// known page mode.
std::optional<Layout> MakeLayout(int pageCount, int pageMode);

// Room for one 32-bit page number and its comma.
inline constexpr int kMaxNumberChars = 11;
inline constexpr int kMaxNumbersPerSide = 8;

// The numbers of one side of a sheet (1..S) in the order a run lists them, into
// `out` (room for kMaxNumbersPerSide); returns how many.
int FrontNumbers(std::int64_t* out, const Layout& layout, std::int64_t sheet);
int BackNumbers(std::int64_t* out, const Layout& layout, std::int64_t sheet);

// Write the numbers of one side of a sheet (1..S), each followed by ',';
// returns the new end. Needs room for kMaxNumbersPerSide numbers.
char* WriteFront(char* out, const Layout& layout, std::int64_t sheet);
char* WriteBack(char* out, const Layout& layout, std::int64_t sheet);

// The leaf (1 = the outermost) holding a page in 1..pages of a booklet.
std::int64_t LeafOf(std::int64_t pages, std::int64_t page);

// The sheet (1..S) holding a page in 1..N.
std::int64_t SheetOfPage(const Layout& layout, std::int64_t page);

}  // namespace booklet::detail
