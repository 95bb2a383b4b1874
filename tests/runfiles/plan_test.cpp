// SPDX-License-Identifier: GPL-3.0-or-later
#include <booklet.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "runfiles.h"

namespace {

using runfiles::DefaultOutputNames;
using runfiles::MakePlan;

// The plan pads as the page lists do, past the program's 999 pages too.
TEST(MakePlan, PadsAsThePageLists) {
    // booklet::PadPageCount takes perSide / 4 as its mode: 0 for 2, 1 for 4 and 2 for 8. The page
    // counts cover zero, exact multiples and counts far past 999.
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
    // Two worked values: 17 pages at 4 per side pad to 24, and 999 pages at 8 per side take 9
    // blanks, making 1008.
    EXPECT_EQ(MakePlan(17, 4).paddedPages, 24);
    EXPECT_EQ(MakePlan(999, 8).blankPages, 9);
}

TEST(MakePlan, RefusesWhatCannotBePrinted) {
    using runfiles::Option;
    // 3, 0 and 16 per side are refused; so are -1 pages and INT_MAX pages. INT_MAX is odd, so
    // padding it up to a whole number of sheets would pass the largest int.
    const struct {
        int pages;
        int perSide;
        Option option;  // the one refused, for a caller to name it
    } kBad[] = {{10, 3, Option::PerSide},
                {10, 0, Option::PerSide},
                {10, 16, Option::PerSide},
                {-1, 2, Option::PageCount},
                {INT_MAX, 8, Option::PageCount}};
    for (const auto& bad : kBad) {
        SCOPED_TRACE(std::to_string(bad.pages) + " pages, " + std::to_string(bad.perSide));
        try {
            MakePlan(bad.pages, bad.perSide);
            ADD_FAILURE() << "planned";
        } catch (const runfiles::Error& e) {
            EXPECT_EQ(e.failure(), runfiles::Failure::BadOptions);
            EXPECT_EQ(e.option(), bad.option);
            EXPECT_NE(std::string(e.what()), "");
        }
    }
}

TEST(MakeStack, SignaturesAndCopies) {
    // signature is sheets per signature, and 0 yields one signature of every sheet. signatures,
    // perSignature, last and sheets are the expected results, with sheets counting all copies.
    const struct {
        int pages, perSide, signature, copies;
        int signatures, perSignature, last, sheets;
    } kStacks[] = {
        {25, 2, 0, 1, 1, 7, 7, 7},  {25, 2, 3, 1, 3, 3, 1, 7},     {25, 2, 7, 2, 1, 7, 7, 14},
        {25, 2, 1, 3, 7, 1, 1, 21}, {1008, 8, 8, 2, 8, 8, 7, 126}, {1, 4, 1, 1, 1, 1, 1, 1},
    };
    for (const auto& s : kStacks) {
        SCOPED_TRACE(::testing::Message() << s.pages << " pages, " << s.perSide << " per side, "
                                          << s.signature << " per signature");
        runfiles::Options options;
        options.perSide = s.perSide;
        options.signature = s.signature;
        options.copies = s.copies;
        const runfiles::Stack stack = runfiles::MakeStack(s.pages, options);
        // Signatures and copies must not change the padding MakePlan gives for the same pages.
        EXPECT_EQ(stack.plan.paddedPages, MakePlan(s.pages, s.perSide).paddedPages);
        EXPECT_EQ(stack.signatures, s.signatures);
        EXPECT_EQ(stack.sheetsPerSignature, s.perSignature);
        EXPECT_EQ(stack.lastSignatureSheets, s.last);
        EXPECT_EQ(stack.copies, s.copies);
        EXPECT_EQ(stack.sheets, s.sheets);
    }
}

TEST(MakeStack, RefusesWhatMakesNoSense) {
    // Each bad case starts from default options with Output::Sheets and changes one field, so only
    // that field can cause the refusal.
    const auto with = [](auto change) {
        runfiles::Options options;
        options.output = runfiles::Output::Sheets;
        change(options);
        return options;
    };
    using runfiles::Option;
    const struct {
        const char* what;
        runfiles::Options options;
        Option option;  // the one refused, for a caller to name it
    } kBad[] = {
        {"a signature larger than the booklet", with([](auto& o) { o.signature = 8; }),
         Option::Signature},
        {"a negative signature", with([](auto& o) { o.signature = -1; }), Option::Signature},
        {"no copies", with([](auto& o) { o.copies = 0; }), Option::Copies},
        {"more copies than an int counts", with([](auto& o) { o.copies = INT_MAX / 20; }),
         Option::Copies},
        {"a creep above 1 mm", with([](auto& o) { o.creep = 1.01; }), Option::Creep},
        {"a negative creep", with([](auto& o) { o.creep = -0.1; }), Option::Creep},
        {"a creep that is no number", with([](auto& o) { o.creep = std::nan(""); }),
         Option::Creep},
        {"a creep on run files", with([](auto& o) {
             // Creep and paper shape sheets only, so on run files they are refused as SheetShape
             // even when they are in range.
             o.output = runfiles::Output::Pages;
             o.creep = 0.1;
         }),
         Option::SheetShape},
        {"a paper on run files", with([](auto& o) {
             o.output = runfiles::Output::Pages;
             o.sheetPaper = runfiles::Paper::A3;
         }),
         Option::SheetShape},
    };
    for (const auto& bad : kBad) {
        SCOPED_TRACE(bad.what);
        try {
            // Every case must throw; ADD_FAILURE keeps the loop going so each case is reported.
            runfiles::MakeStack(25, bad.options);  // 7 sheets
            ADD_FAILURE() << "stacked";
        } catch (const runfiles::Error& e) {
            EXPECT_EQ(e.failure(), runfiles::Failure::BadOptions);
            EXPECT_EQ(e.option(), bad.option);
            EXPECT_NE(std::string(e.what()), "");
        }
    }
}

// The sheet number goes in as ".sheet-N", and a non-empty folder replaces the input's directory.
TEST(DefaultOutputNames, OneSheetAndBothSidesInOneFile) {
    EXPECT_EQ(DefaultOutputNames("/docs/report.pdf", "", 12).front,
              "/docs/report.sheet-12.front.pdf");
    EXPECT_EQ(DefaultOutputNames("/docs/report.pdf", "out", 3).back, "out/report.sheet-3.back.pdf");
    // The extension is dropped even when written in capitals.
    EXPECT_EQ(runfiles::DefaultDuplexName("/docs/report.PDF"), "/docs/report.duplex.pdf");
    EXPECT_EQ(runfiles::DefaultDuplexName("report.pdf", "out", 7), "out/report.sheet-7.duplex.pdf");
}

// Sheets and run files of one document, whole or one sheet, one side or both, never take each
// other's names: saving one never offers to replace the other.
TEST(DefaultOutputNames, SheetsAndRunFilesAreNamedApart) {
    using runfiles::Output;
    const struct {
        Output output;
        int sheet;
        const char* front;
        const char* back;
        const char* duplex;
    } kNames[] = {
        {Output::Pages, 0, "/d/r.front.pdf", "/d/r.back.pdf", "/d/r.duplex.pdf"},
        {Output::Sheets, 0, "/d/r.sheets.front.pdf", "/d/r.sheets.back.pdf",
         "/d/r.sheets.duplex.pdf"},
        {Output::Pages, 2, "/d/r.sheet-2.front.pdf", "/d/r.sheet-2.back.pdf",
         "/d/r.sheet-2.duplex.pdf"},
        {Output::Sheets, 2, "/d/r.sheets.sheet-2.front.pdf", "/d/r.sheets.sheet-2.back.pdf",
         "/d/r.sheets.sheet-2.duplex.pdf"},
    };
    // Collects all twelve names; a set keeps only distinct ones.
    std::set<std::string> all;
    for (const auto& n : kNames) {
        SCOPED_TRACE(n.front);
        // Output::Sheets adds ".sheets" before any sheet part.
        const auto names = DefaultOutputNames("/d/r.pdf", "", n.sheet, n.output);
        EXPECT_EQ(names.front, n.front);
        EXPECT_EQ(names.back, n.back);
        EXPECT_EQ(runfiles::DefaultDuplexName("/d/r.pdf", "", n.sheet, n.output), n.duplex);
        all.insert({names.front, names.back, n.duplex});
    }
    // Three distinct names per row, with none shared across rows.
    EXPECT_EQ(all.size(), 3 * std::size(kNames));
}

// The folder, when not empty, replaces the input's directory. A trailing slash on the folder is
// not doubled.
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
    // "notes" has no extension and only gets the suffix; "a.b.pdf" loses just its last ".pdf";
    // "/docs/.pdf" is a name that is only ".pdf", and it is kept whole.
    for (const auto& n : kNames) {
        SCOPED_TRACE(n.input);
        const auto names = DefaultOutputNames(n.input, n.folder);
        EXPECT_EQ(names.front, n.front);
        EXPECT_EQ(names.back, n.back);
    }
}

}  // namespace
