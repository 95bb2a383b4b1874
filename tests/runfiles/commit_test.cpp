// SPDX-License-Identifier: GPL-3.0-or-later
// The last step of writing, on its own: what a name taken between the checks and the renames does.
#include <gtest/gtest.h>

#include "fixture.h"
#include "pending_output.h"

namespace {

using runfiles::Failure;
using runfiles::Overwrite;
using runfiles::detail::CommitAll;
using runfiles::detail::PendingOutput;
using namespace runfiles_test;

void WriteInto(PendingOutput& output, const std::string& text) {
    std::fputs(text.c_str(), output.Stream());
    output.Finish();
}

// A back that appears meanwhile is kept, and the front already renamed into place goes again.
TEST(CommitAll, NameTakenMeanwhileIsKeptAndTheFirstUndone) {
    TempFolder folder;
    {
        PendingOutput front(folder / "a.front.pdf");
        PendingOutput back(folder / "a.back.pdf");
        WriteInto(front, "new front");
        WriteInto(back, "new back");
        WriteFile(folder / "a.back.pdf", "someone else's");
        try {
            CommitAll({&front, &back}, Overwrite::No);
            FAIL() << "committed";
        } catch (const runfiles::Error& e) {
            EXPECT_EQ(e.failure(), Failure::OutputExists);
            EXPECT_EQ(e.path(), folder / "a.back.pdf");
        }
    }
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"a.back.pdf 14"}));
    EXPECT_EQ(ReadFile(folder / "a.back.pdf"), "someone else's");
}

// Replacing swaps each output with the file it replaces; once all are in place, the old files
// go with the temporary names.
TEST(CommitAll, ReplacesAndLeavesOnlyTheOutputs) {
    TempFolder folder;
    WriteFile(folder / "a.front.pdf", "old front");
    {
        PendingOutput front(folder / "a.front.pdf");
        PendingOutput back(folder / "a.back.pdf");
        WriteInto(front, "new front");
        WriteInto(back, "new back");
        CommitAll({&front, &back}, Overwrite::Yes);
    }
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"a.back.pdf 8", "a.front.pdf 9"}));
    EXPECT_EQ(ReadFile(folder / "a.front.pdf"), "new front");
}

// Not finished, not committed: nothing stays behind.
TEST(CommitAll, AnAbandonedOutputLeavesNothing) {
    TempFolder folder;
    {
        PendingOutput front(folder / "a.front.pdf");
        std::fputs("half", front.Stream());
    }
    EXPECT_TRUE(folder.List().empty());
}

}  // namespace
