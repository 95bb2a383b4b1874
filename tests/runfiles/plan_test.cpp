// SPDX-License-Identifier: GPL-3.0-or-later
#include <booklet.h>
#include <gtest/gtest.h>

#include <climits>

#include "runfiles.h"

namespace {

using runfiles::DefaultOutputNames;
using runfiles::MakePlan;

// The plan pads as the page lists do, past the program's 999 pages too.
TEST(MakePlan, PadsAsThePageLists) {
    for (const int perSide : {2, 4, 8}) {
        for (const int pages : {0, 1, 5, 16, 17, 999, 1000, 5000, 123457}) {
            const auto padding = booklet::PadPageCount(pages, perSide / 4);
            const runfiles::Plan plan = MakePlan(pages, perSide);
            SCOPED_TRACE(std::to_string(pages) + " pages, " + std::to_string(perSide) +
                         " per side");
            EXPECT_EQ(plan.documentPages, pages);
            EXPECT_EQ(plan.paddedPages, padding.pageCount);
            EXPECT_EQ(plan.blankPages, padding.blankPages);
            EXPECT_EQ(plan.sheets, padding.sheetCount);
        }
    }
    EXPECT_EQ(MakePlan(17, 4).paddedPages, 24);
    EXPECT_EQ(MakePlan(999, 8).blankPages, 9);
}

TEST(MakePlan, RefusesWhatCannotBePrinted) {
    const struct {
        int pages;
        int perSide;
    } kBad[] = {{10, 3}, {10, 0}, {10, 16}, {-1, 2}, {INT_MAX, 8}};
    for (const auto& bad : kBad) {
        SCOPED_TRACE(std::to_string(bad.pages) + " pages, " + std::to_string(bad.perSide));
        try {
            MakePlan(bad.pages, bad.perSide);
            ADD_FAILURE() << "planned";
        } catch (const runfiles::Error& e) {
            EXPECT_EQ(e.failure(), runfiles::Failure::BadOptions);
            EXPECT_NE(std::string(e.what()), "");
        }
    }
}

TEST(DefaultOutputNames, BesideTheInputOrInTheFolder) {
    const struct {
        const char* input;
        const char* folder;
        const char* front;
        const char* back;
    } kNames[] = {
        {"/docs/report.pdf", "", "/docs/report.front.pdf", "/docs/report.back.pdf"},
        {"report.PDF", "", "report.front.pdf", "report.back.pdf"},
        {"notes", "", "notes.front.pdf", "notes.back.pdf"},
        {"a.b.pdf", "out", "out/a.b.front.pdf", "out/a.b.back.pdf"},
        {"/docs/.pdf", "/tmp/", "/tmp/.pdf.front.pdf", "/tmp/.pdf.back.pdf"},
    };
    for (const auto& n : kNames) {
        SCOPED_TRACE(n.input);
        const auto names = DefaultOutputNames(n.input, n.folder);
        EXPECT_EQ(names.front, n.front);
        EXPECT_EQ(names.back, n.back);
    }
}

}  // namespace
