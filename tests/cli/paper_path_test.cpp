// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's four paper paths: the sheets booklet-runs writes are byte for byte the run files
// library's own sheets for that path, so an option the command line drops cannot go unseen.
#include <gtest/gtest.h>

#include "fixture.h"
#include "printing_test_support.h"
#include "runfiles.h"

namespace {

TEST(ToolPaperPath, WritesTheLibrarysSheetsForEachPath) {
    const runfiles_test::TempFolder folder;  // removed however the test ends
    const std::string input = folder / "report.pdf";
    std::vector<std::string> texts;
    for (int i = 1; i <= 12; ++i) texts.push_back("Page " + std::to_string(i));
    std::ofstream(input, std::ios::binary) << printing_test::MakePdf(texts, 595, 842);
    const runfiles::Document document = runfiles::Document::Open(input);

    struct Case {
        bool reverse, turn;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.reverse ? "reversed " : "") + (c.turn ? "turned" : ""));
        std::vector<std::string> args{BOOKLET_RUNS, "--sheets", "--per-side", "4", "--force"};
        if (c.reverse) args.push_back("--reverse-backs");
        if (c.turn) args.push_back("--turn-backs");
        args.push_back(input);
        ASSERT_EQ(printing_test::RunProgram(args), 0);
        const runfiles::Options options{4, runfiles::Output::Sheets, {c.reverse, c.turn}};
        EXPECT_EQ(printing_test::ReadFile(folder / "report.sheets.front.pdf"),
                  runfiles::RunBytes(document, options, runfiles::Run::Front));
        EXPECT_EQ(printing_test::ReadFile(folder / "report.sheets.back.pdf"),
                  runfiles::RunBytes(document, options, runfiles::Run::Back));
    }
}

}  // namespace
