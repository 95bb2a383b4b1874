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

// Each test gets a ten-page report; Begin uses 4 pages per side, paper with reverseBacks off and
// turnBacks on, and the printer "office"; a sheet of 0 keeps the whole stack, while a number picks
// that single sheet.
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
        // A missing entry reads as Done, so one helper covers "saved at some step" and "nothing
        // pending".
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
    // The 16 pages at 4 per side fill 4 sides, two to a sheet, hence 2 sheets.
    EXPECT_EQ(state.sheets, 2);  // 10 pages padded to 16 at 4 per side
    EXPECT_EQ(state.DocumentName(), "report.pdf");
    EXPECT_EQ(state.NextRun(), runfiles::Run::Front);
    // Begin on its own saves nothing; the first save comes with the first job sent.
    EXPECT_EQ(SavedStep(), Step::Done) << "nothing is pending before a job is sent";

    // Sent saves FrontsSent at once along with the job number, so a restart can follow the job.
    print->Sent(7);
    EXPECT_EQ(SavedStep(), Step::FrontsSent);
    EXPECT_EQ(FStore.Find(FPath)->job, 7);
    // Completed fronts are saved as Backs, which is the step a restart offers to resume.
    print->Completed();
    EXPECT_EQ(SavedStep(), Step::Backs);
    EXPECT_TRUE(FStore.Find(FPath)->AwaitingBacks());
    EXPECT_EQ(print->state().NextRun(), runfiles::Run::Back);
    // A printer change is saved straight away, not only with the next step.
    print->SetPrinter("upstairs");
    EXPECT_EQ(FStore.Find(FPath)->printer, "upstairs");
    print->Sent(8);
    EXPECT_EQ(SavedStep(), Step::BacksSent);
    // Failed backs return to Backs and clear the job number to 0, so the backs are sent again
    // rather than followed.
    print->Failed();
    EXPECT_EQ(SavedStep(), Step::Backs) << "failed backs are to be sent again";
    EXPECT_EQ(FStore.Find(FPath)->job, 0);
    // The second backs job completing ends the session: Done in memory, and the store's entry
    // removed.
    print->Sent(9);
    print->Completed();
    EXPECT_EQ(print->state().step, Step::Done);
    EXPECT_EQ(SavedStep(), Step::Done);
    EXPECT_TRUE(FStore.Saved().empty());
}

// Failed fronts fall back to Fronts, and because that step is never saved, the store stays empty.
TEST_F(Steps, FailedFrontsLeaveNothingToResume) {
    auto print = Begin();
    print->Sent(3);
    print->Failed();
    EXPECT_EQ(print->state().step, Step::Fronts);
    EXPECT_TRUE(FStore.Saved().empty());
}

// Picking sheet 2 gives a stack of one; sheet 3 is refused because this ten-page booklet has only
// 2 sheets.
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
    // The backs' bytes are taken from the live session, so the resumed session below must rebuild
    // exactly the same run.
    const std::string backs = print->NextRunBytes();

    auto resumed = session::PrintSession::Resume(*FStore.Find(FPath), FStore);
    EXPECT_EQ(resumed->state().step, Step::Backs);
    EXPECT_EQ(resumed->state().printer, "office");
    EXPECT_TRUE(resumed->state().paper.turnBacks);
    EXPECT_EQ(resumed->NextRunBytes(), backs);
}

// The stack chosen for the fronts is the one the backs are made of, after a restart too.
TEST_F(Steps, TheStackGoesFromTheFrontsToTheResumedBacks) {
    // Options in order: 2 pages per side, Pages output, paper with reverseBacks on, signatures of
    // 1 sheet, 2 copies, creep 0.2 and A3 sheet paper.
    runfiles::Options options{2,   runfiles::Output::Pages, {true, false}, 1, 2,
                              0.2, runfiles::Paper::A3};
    // The flag after the options is false here, meaning one side at a time; the two-sided test
    // below passes true.
    auto print = session::PrintSession::Begin(session::Snapshot::Take(FPath), options, false,
                                              "office", FStore);
    // The 10 pages at 4 per sheet need 3 sheets per copy, so 2 copies give 6.
    EXPECT_EQ(print->state().sheets, 6);  // 10 pages in signatures of 1 sheet, 2 copies
    print->Sent(1);
    print->Completed();
    auto resumed = session::PrintSession::Resume(*FStore.Find(FPath), FStore);
    // The expected bytes are built with Sheets output, although the session was begun with Pages,
    // so the session's runs are sheets whatever output was asked for.
    options.output = runfiles::Output::Sheets;
    EXPECT_TRUE(resumed->NextRunBytes() ==
                runfiles::RunBytes(runfiles::Document::Open(FPath), options, runfiles::Run::Back))
        << "the backs of another stack";
    // A print made one side at a time is sent as a one-sided job.
    EXPECT_EQ(resumed->NextRunJob("t").sides, printing::Sides::OneSided);
    EXPECT_THROW(session::PrintSession::Begin(session::Snapshot::Take(FPath), options, false,
                                              "office", FStore, 7),
                 runfiles::Error)
        << "sheet 7 of a stack of 6";
    // A signature of 4 sheets is longer than the 3 sheets of one copy, so Begin throws.
    options.signature = 4;
    EXPECT_THROW(session::PrintSession::Begin(session::Snapshot::Take(FPath), options, false,
                                              "office", FStore),
                 runfiles::Error)
        << "a signature longer than the booklet of 3 sheets";
}

// Both sides in one job: one run, nothing left to put back or to resume.
TEST_F(Steps, ATwoSidedPrintIsOneRun) {
    // Two pages per side are sent short-edge two-sided, and four pages per side long-edge.
    struct Case {
        int perSide;
        printing::Sides sides;
    };
    for (const Case& c : {Case{2, printing::Sides::TwoSidedShortEdge},
                          Case{4, printing::Sides::TwoSidedLongEdge}}) {
        SCOPED_TRACE(c.perSide);
        runfiles::Options options;
        options.perSide = c.perSide;
        options.output = runfiles::Output::Sheets;
        auto print = session::PrintSession::Begin(session::Snapshot::Take(FPath), options, true,
                                                  "office", FStore);
        // A two-sided print has one run, Duplex, holding both sides of every sheet.
        EXPECT_EQ(print->state().NextRun(), runfiles::Run::Duplex);
        const printing::Job job = print->NextRunJob("t");
        EXPECT_EQ(job.sides, c.sides);
        EXPECT_TRUE(job.pdf == runfiles::RunBytes(runfiles::Document::Open(FPath), options,
                                                  runfiles::Run::Duplex))
            << "other sheets than the library's";
        // Even a single run is saved once it is sent, with duplex recorded, so a restart follows
        // the job instead of sending it again.
        print->Sent(5);
        EXPECT_EQ(SavedStep(), Step::FrontsSent) << "a job on its way is followed after a restart";
        EXPECT_TRUE(FStore.Find(FPath)->duplex);
        print->Completed();
        EXPECT_EQ(print->state().step, Step::Done);
        EXPECT_TRUE(FStore.Saved().empty());
    }
}

TEST_F(Steps, AChangedFileIsNeitherResumedNorPrinted) {
    auto print = Begin();
    print->Sent(1);
    print->Completed();
    // The file is overwritten in place with another ten-page PDF, so only its bytes differ.
    WriteFile(FPath, NumberedPdf(10, "Other"));

    // Making the next run checks the file against the snapshot first and refuses a changed one.
    EXPECT_THROW(print->NextRunBytes(), session::Error);
    try {
        session::PrintSession::Resume(*FStore.Find(FPath), FStore);
        FAIL() << "resumed a changed file";
    } catch (const session::Error& error) {
        EXPECT_EQ(error.failure(), session::Failure::Changed) << error.what();
    }
    // Neither refusal removes the saved entry: the store still holds the Backs step.
    EXPECT_EQ(SavedStep(), Step::Backs) << "the caller drops it, not the check";
}

}  // namespace
