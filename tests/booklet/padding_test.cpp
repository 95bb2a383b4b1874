// SPDX-License-Identifier: GPL-3.0-or-later
#include <climits>

#include "page_lists.h"

namespace {

using booklet::Padding;
using booklet::PadPageCount;

// One row: a count as entered, a page mode, and the Padding expected for them.
struct PadCase {
    const char* name;
    int entered;
    int pageMode;
    Padding expected;
};

// Short case names in test listings; the row's name is already in the test's name.
void PrintTo(const PadCase& c, std::ostream* out) {
    *out << c.entered << " entered, mode " << c.pageMode;
}

class PadPageCountTable : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadPageCountTable, GivesBlankPagesPaddedCountAndSheets) {
    const PadCase& c = GetParam();
    EXPECT_EQ(PadPageCount(c.entered, c.pageMode), c.expected);
}

// Rows as the main window sees them: blank / padded / sheets.
const PadCase kEnteredCounts[] = {
    {"Empty_Mode0", 0, 0, {4, 4, 1}},
    {"Empty_Mode1", 0, 1, {8, 8, 1}},
    {"Empty_Mode2", 0, 2, {16, 16, 1}},
    {"One_Mode0", 1, 0, {3, 4, 1}},
    {"One_Mode1", 1, 1, {7, 8, 1}},
    {"One_Mode2", 1, 2, {15, 16, 1}},
    {"Three_Mode0", 3, 0, {1, 4, 1}},
    {"Three_Mode1", 3, 1, {5, 8, 1}},
    {"Three_Mode2", 3, 2, {13, 16, 1}},
    {"Four_Mode0", 4, 0, {0, 4, 1}},
    {"Four_Mode1", 4, 1, {4, 8, 1}},
    {"Four_Mode2", 4, 2, {12, 16, 1}},
    {"Five_Mode0", 5, 0, {3, 8, 2}},
    {"Five_Mode1", 5, 1, {3, 8, 1}},
    {"Five_Mode2", 5, 2, {11, 16, 1}},
    {"Eight_Mode0", 8, 0, {0, 8, 2}},
    {"Eight_Mode1", 8, 1, {0, 8, 1}},
    {"Eight_Mode2", 8, 2, {8, 16, 1}},
    {"Seventeen_Mode0", 17, 0, {3, 20, 5}},
    {"Seventeen_Mode1", 17, 1, {7, 24, 3}},
    {"Seventeen_Mode2", 17, 2, {15, 32, 2}},
    {"Largest_Mode0", 999, 0, {1, 1000, 250}},
    {"Largest_Mode1", 999, 1, {1, 1000, 125}},
    {"Largest_Mode2", 999, 2, {9, 1008, 63}},
};
// Worked example: 17 pages in mode 1 round up to 24, which is three sheets of 8 with 7 blank; an
// empty document still takes one full sheet, so 0 gives 4, 8 or 16 blanks.
INSTANTIATE_TEST_SUITE_P(EnteredCounts, PadPageCountTable, ::testing::ValuesIn(kEnteredCounts),
                         booklet_test::CaseName<PadPageCountTable::ParamType>);

// Nothing the count box can send, but the answer must still be sound.
const PadCase kOutOfRange[] = {
    {"MinusOne_CountsAsEmpty", -1, 0, {4, 4, 1}},
    {"IntMin_CountsAsEmpty", INT_MIN, 2, {16, 16, 1}},
    {"PageModeMinusOne", 17, -1, {0, 0, 0}},
    {"PageModeThree", 17, 3, {0, 0, 0}},
    {"PageModeIntMin", 17, INT_MIN, {0, 0, 0}},
    {"PageModeIntMax", 17, INT_MAX, {0, 0, 0}},
    {"LargestWholeSheets_Mode0", 2147483644, 0, {0, 2147483644, 536870911}},
    {"PadsToLargestWholeSheets_Mode2", 2147483617, 2, {15, 2147483632, 134217727}},
    {"PaddingOverflows_Mode0", 2147483645, 0, {0, 0, 0}},
    {"PaddingOverflows_Mode1", 2147483641, 1, {0, 0, 0}},
    {"IntMax_Mode2", INT_MAX, 2, {0, 0, 0}},
};
// A negative count reads as empty, and a mode outside 0..2 gives all zeros. A count whose rounding
// up would pass INT_MAX also gives zeros: 2147483645 in mode 0 would need 2147483648, while
// 2147483617 in mode 2 still pads to 2147483632.
INSTANTIATE_TEST_SUITE_P(OutOfRange, PadPageCountTable, ::testing::ValuesIn(kOutOfRange),
                         booklet_test::CaseName<PadPageCountTable::ParamType>);

// Over the whole range the count box allows: whole sheets, and never a sheet
// more than needed.
TEST(PadPageCount, EveryEnteredCountFillsWholeSheetsWithLeastPadding) {
    for (const int mode : booklet_test::kPageModes) {
        const int size = booklet_test::SheetSize(mode);
        for (int entered = 0; entered <= 999; ++entered) {
            SCOPED_TRACE(::testing::Message() << "entered " << entered << ", page mode " << mode);
            const Padding p = PadPageCount(entered, mode);
            // The padded count is whole sheets, the sheet count agrees with it, and the blank
            // pages are exactly the ones added.
            EXPECT_EQ(p.pageCount % size, 0);
            EXPECT_EQ(p.sheetCount * size, p.pageCount);
            EXPECT_EQ(p.blankPages, p.pageCount - entered);
            // There is less than one sheet of padding, except that an empty entry pads a full
            // sheet, which the size + 1 bound lets through.
            EXPECT_LT(p.blankPages, entered == 0 ? size + 1 : size);
        }
    }
}

}  // namespace
