// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_lists.h"

namespace {

using booklet::LeafOfPage;
using booklet::Signature;
using booklet::Signatures;
using booklet_test::PaddedCounts;
using booklet_test::SheetSize;

class SignaturesEveryCount : public ::testing::TestWithParam<int> {};

// Whatever the size, the signatures take the sheets and pages in order, without gap or overlap,
// all of the asked size but the last, which is never larger.
TEST_P(SignaturesEveryCount, CoverTheBookletInOrder) {
    const int pageMode = GetParam();
    for (const int pages : PaddedCounts(pageMode, 400)) {
        const int sheets = pages / SheetSize(pageMode);
        for (const int each : {0, 1, 2, 3, 5, 8, sheets, sheets + 1}) {
            SCOPED_TRACE(::testing::Message() << pages << " pages, " << each << " sheets each");
            const auto signatures = Signatures(pages, pageMode, each);
            const int size = each == 0 || each > sheets ? sheets : each;
            ASSERT_EQ(static_cast<int>(signatures.size()), (sheets + size - 1) / size);
            int nextSheet = 1, nextPage = 1;
            for (const Signature& s : signatures) {
                EXPECT_EQ(s.firstSheet, nextSheet);
                EXPECT_EQ(s.firstPage, nextPage);
                EXPECT_EQ(s.pageCount, s.sheetCount * SheetSize(pageMode));
                EXPECT_EQ(s.sheetCount,
                          &s == &signatures.back() ? sheets - s.firstSheet + 1 : size);
                nextSheet += s.sheetCount;
                nextPage += s.pageCount;
            }
            EXPECT_EQ(nextSheet, sheets + 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PageModes, SignaturesEveryCount,
                         ::testing::ValuesIn(booklet_test::kPageModes), booklet_test::PageModeName);

TEST(Signatures, OnlyForABookletTheListsKnow) {
    EXPECT_TRUE(Signatures(18, 0, 2).empty());
    EXPECT_TRUE(Signatures(16, 3, 2).empty());
    EXPECT_TRUE(Signatures(16, 0, -1).empty());
    EXPECT_TRUE(Signatures(0, 0, 0).empty());
    EXPECT_EQ(Signatures(28, 0, 3),
              (std::vector<Signature>{{1, 12, 1, 3}, {13, 12, 4, 3}, {25, 4, 7, 1}}));
}

// Each page shares its leaf with the page as far from the other end, two pages a leaf side.
TEST(LeafOfPage, CountsFromTheOutside) {
    const struct {
        int page, pages, leaf;
    } kCases[] = {{1, 8, 1},          {2, 8, 1},
                  {7, 8, 1},          {8, 8, 1},
                  {3, 8, 2},          {4, 8, 2},
                  {5, 8, 2},          {6, 8, 2},
                  {16, 32, 8},        {17, 32, 8},
                  {0, 8, 0},          {9, 8, 0},
                  {1, 2147483644, 1}, {1073741822, 2147483644, 536870911}};
    for (const auto& c : kCases) EXPECT_EQ(LeafOfPage(c.page, c.pages), c.leaf) << c.page;
}

}  // namespace
