// SPDX-License-Identifier: GPL-3.0-or-later
// Page arithmetic of a folded booklet: how far to pad a document, what to print
// in the two runs of a one-sided printer, and which sheet holds a given page.
//
// Page mode 0, 1 or 2 puts 2, 4 or 8 pages on each side of a sheet, so a sheet
// carries 4, 8 or 16 pages. A padded page count is a whole positive multiple of
// that sheet size. Page lists are decimal numbers joined by ",", without spaces.
//
// Inputs outside what the windows pass are answered plainly, never by failing:
// - PadPageCount: a page mode other than 0, 1, 2 gives {0, 0, 0}.
// - PadPageCount: a negative entered count counts as 0, so it gets one sheet of blank pages.
// - PadPageCount: a count whose padding would pass INT32_MAX gives {0, 0, 0}.
// - GetPages and the lookups: a count below one sheet, negative or not whole sheets gives empty
// text.
// - GetPages: counts above 1,000,000 pages give empty runs, so the lists stay a few MB.
// - The lookups: a page outside 1..totalPages gives empty text; any valid count works.
#pragma once

#include <string>
#include <vector>

namespace booklet {

struct Padding {
    int blankPages;
    int pageCount;
    int sheetCount;
    bool operator==(const Padding&) const = default;
};

// Entered page count -> blank pages to append, padded page count, sheet count.
Padding PadPageCount(int pageCount, int pageMode);

struct Runs {
    std::string first;   // front sides, sheets 1..S
    std::string second;  // back sides, sheets S..1, for the stack put back unturned
    bool operator==(const Runs&) const = default;
};

// Padded page count -> the two page lists to print.
Runs GetPages(int pageCount, int pageMode);

enum class Side { Front, Back };

// One side of sheet `sheet` (1..S) as numbers, in the order its run lists them. Empty where
// GetPages gives empty text (at any count, without its size limit) or for a sheet outside 1..S.
std::vector<int> SidePages(int pageCount, int pageMode, int sheet, Side side);

// A run as numbers, one entry per sheet side in the order GetPages lists them: the fronts of
// sheets 1..S, or the backs of sheets S..1.
std::vector<std::vector<int>> RunSides(int pageCount, int pageMode, Side side);

// A thick document goes into signatures: consecutive booklets of `sheetsPerSignature` sheets
// each, folded one by one and stacked. Each is a booklet of its own pages as above; only the last
// may be shorter, and only it holds the blank pages of the padding.
struct Signature {
    int firstPage;   // its page 1 is the document's page firstPage
    int pageCount;   // whole sheets
    int firstSheet;  // its sheet 1 is the stack's sheet firstSheet
    int sheetCount;
    bool operator==(const Signature&) const = default;
};

// Padded page count -> its signatures in order. 0 sheets per signature, or as many as the
// booklet has or more, is one booklet of all the sheets. Empty where GetPages gives empty text (at
// any count, without its size limit) or for a negative signature size.
std::vector<Signature> Signatures(int pageCount, int pageMode, int sheetsPerSignature);

// The leaf (1 = the outermost) of a booklet of `pageCount` pages that holds `page`; 0 for a
// page outside 1..pageCount.
int LeafOfPage(int page, int pageCount);

// The front then the back numbers of the sheet holding `page`, for reprinting it.
std::string Fourpages(int page, int totalPages);     // 2 pages per side
std::string eightpages(int page, int totalPages);    // 4 pages per side
std::string SixTeenpages(int page, int totalPages);  // 8 pages per side

}  // namespace booklet
