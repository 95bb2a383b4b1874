// SPDX-License-Identifier: GPL-3.0-or-later
// A session's steps, each saved as it is taken, and a saved session resumed only for the very
// file it was made of.
#include <filesystem>

#include "session.h"
#include "session_test_support.h"

namespace {

using session::Step;
using session_test::NumberedPdf;
using session_test::TempFolder;
using session_test::WriteFile;

class Steps : public testing::Test {
protected:
    void SetUp() override {
        FPath = FTemp / "report.pdf";
        WriteFile(FPath, NumberedPdf(10));
    }
    std::shared_ptr<session::PrintSession> Begin(int sheet = 0) {
        return session::PrintSession::Begin(session::Snapshot::Take(FPath), 4, {false, true},
                                            "office", FStore, sheet);
    }
    // The saved step, or Done when nothing is saved.
    Step SavedStep() {
        auto state = FStore.Find(FPath);
        return state ? state->step : Step::Done;
    }
    TempFolder FTemp;
    session::Store FStore{FTemp / "state"};
    std::string FPath;
};

TEST_F(Steps, EachStepIsSavedAsItIsTaken) {
    auto print = Begin();
    session::State state = print->state();
    EXPECT_EQ(state.step, Step::Fronts);
    EXPECT_EQ(state.documentPages, 10);
    EXPECT_EQ(state.sheets, 2);  // 10 pages padded to 16 at 4 per side
    EXPECT_EQ(state.DocumentName(), "report.pdf");
    EXPECT_EQ(state.NextRun(), runfiles::Run::Front);
    EXPECT_EQ(SavedStep(), Step::Done) << "nothing is pending before a job is sent";

    print->Sent(7);
    EXPECT_EQ(SavedStep(), Step::FrontsSent);
    EXPECT_EQ(FStore.Find(FPath)->job, 7);
    print->Completed();
    EXPECT_EQ(SavedStep(), Step::Backs);
    EXPECT_TRUE(FStore.Find(FPath)->BacksPending());
    EXPECT_EQ(print->state().NextRun(), runfiles::Run::Back);
    print->SetPrinter("upstairs");
    EXPECT_EQ(FStore.Find(FPath)->printer, "upstairs");
    print->Sent(8);
    EXPECT_EQ(SavedStep(), Step::BacksSent);
    print->Failed();
    EXPECT_EQ(SavedStep(), Step::Backs) << "failed backs are to be sent again";
    EXPECT_EQ(FStore.Find(FPath)->job, 0);
    print->Sent(9);
    print->Completed();
    EXPECT_EQ(print->state().step, Step::Done);
    EXPECT_EQ(SavedStep(), Step::Done);
    EXPECT_TRUE(FStore.Saved().empty());
}

TEST_F(Steps, FailedFrontsLeaveNothingToResume) {
    auto print = Begin();
    print->Sent(3);
    print->Failed();
    EXPECT_EQ(print->state().step, Step::Fronts);
    EXPECT_TRUE(FStore.Saved().empty());
}

TEST_F(Steps, OneSheetIsAStackOfOne) {
    auto print = Begin(2);
    EXPECT_EQ(print->state().sheets, 1);
    EXPECT_EQ(print->state().sheet, 2);
    EXPECT_THROW(Begin(3), runfiles::Error);
}

TEST_F(Steps, ASavedSessionResumesWithTheSameSheets) {
    auto print = Begin();
    print->Sent(1);
    print->Completed();
    const std::string backs = print->NextRunBytes();

    auto resumed = session::PrintSession::Resume(*FStore.Find(FPath), FStore);
    EXPECT_EQ(resumed->state().step, Step::Backs);
    EXPECT_EQ(resumed->state().printer, "office");
    EXPECT_TRUE(resumed->state().paper.turnBacks);
    EXPECT_EQ(resumed->NextRunBytes(), backs);
}

TEST_F(Steps, AChangedFileIsNeitherResumedNorPrinted) {
    auto print = Begin();
    print->Sent(1);
    print->Completed();
    WriteFile(FPath, NumberedPdf(10, "Other"));

    EXPECT_THROW(print->NextRunBytes(), session::Error);
    try {
        session::PrintSession::Resume(*FStore.Find(FPath), FStore);
        FAIL() << "resumed a changed file";
    } catch (const session::Error& error) {
        EXPECT_EQ(error.failure(), session::Failure::Changed) << error.what();
    }
    EXPECT_EQ(SavedStep(), Step::Backs) << "the caller drops it, not the check";
}

}  // namespace
