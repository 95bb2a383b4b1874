// SPDX-License-Identifier: GPL-3.0-or-later
// A session's runs printed on the private server that with_private_cups.sh starts (queues plain
// and held): fronts, then backs after a restart; a file replaced between the runs is refused with
// nothing sent; a window that stopped before submitting sends nothing.
#include <filesystem>

#include "session.h"
#include "session_test_support.h"

namespace {

using namespace std::chrono_literals;
using session_test::NumberedPdf;
using session_test::WriteFile;

// Each test starts from a fresh temporary folder holding an eight-page numbered report and a store
// under that folder; Printed() is where these tests read the "plain" queue's output on the private
// server.
class PrivateServer : public testing::Test {
protected:
    void SetUp() override {
        // Stops the setup when no private server folder is known, since every check below reads
        // that server's output.
        ASSERT_FALSE(printing_test::PrivateCupsDir().empty()) << "run through with_private_cups.sh";
        FPath = FTemp / "report.pdf";
        WriteFile(FPath, NumberedPdf(8));
        // Clears the previous test's output, so a missing or unchanged file means this test sent
        // nothing; removing a missing file only returns false.
        std::filesystem::remove(Printed());
    }
    static std::string Printed() { return printing_test::PrivateCupsDir() + "/printed/plain.pdf"; }
    // The numbers on each printed side, as "1 8|3 6".
    static std::string PrintedPages() {
        std::string pages;
        // Each page's text is scanned for every "Page " marker; `at += 5` steps past the marker so
        // the same match is not found again, and stoi reads only the digits that follow it.
        for (const std::string& text : printing_test::PageTexts(Printed())) {
            std::vector<int> numbers;
            for (std::size_t at = 0; (at = text.find("Page ", at)) != std::string::npos; at += 5)
                numbers.push_back(std::stoi(text.substr(at + 5)));
            // Sorting makes the result independent of where the imposition puts each page on a
            // side: a side showing 8 before 1 still gives "1 8".
            std::sort(numbers.begin(), numbers.end());
            // Sides are joined with "|" and the numbers within a side with spaces, so two sides
            // give "1 8|3 6".
            if (!pages.empty()) pages += "|";
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                if (i) pages += ' ';
                pages += std::to_string(numbers[i]);
            }
        }
        return pages;
    }
    printing::JobStatus PrintNext(session::PrintSession& print, std::stop_token stop = {}) {
        printing::Connection connection = printing::Connection::Open();
        // A new connection is opened for each call; the run gets the title "report", 60 seconds,
        // the given stop token, and empty values for the last two members.
        return session::PrintNextRun(print, connection, {"report", 60s, stop, {}, {}});
    }
    session_test::TempFolder FTemp;
    session::Store FStore{FTemp / "state"};
    std::string FPath;
};

// Eight pages at two per side make two sheets: fronts "1 8" and "3 6"; on a folded booklet 2 7
// backs 1 8 and 4 5 backs 3 6, and the backs come out in the opposite sheet order.
TEST_F(PrivateServer, TheBacksArePrintedAfterARestart) {
    auto fronts =
        session::PrintSession::Begin(session::Snapshot::Take(FPath), 2, {}, "plain", FStore);
    EXPECT_EQ(PrintNext(*fronts).state, printing::JobState::Completed);
    EXPECT_EQ(PrintedPages(), "1 8|3 6");
    // Dropping the session means the backs below are made only from what the store saved, as after
    // a restart.
    fronts.reset();

    std::optional<session::State> saved = FStore.Find(FPath);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->step, session::Step::Backs);
    auto backs = session::PrintSession::Resume(*saved, FStore);
    EXPECT_EQ(PrintNext(*backs).state, printing::JobState::Completed);
    EXPECT_EQ(PrintedPages(), "4 5|2 7");
    EXPECT_TRUE(FStore.Saved().empty());
}

TEST_F(PrivateServer, AFileReplacedBetweenTheRunsIsRefusedAndNothingIsSent) {
    auto print =
        session::PrintSession::Begin(session::Snapshot::Take(FPath), 2, {}, "plain", FStore);
    PrintNext(*print);
    const std::string fronts = printing_test::ReadFile(Printed());
    // Writing beside the file and renaming over it puts another eight-page PDF at the same path,
    // so the page count alone cannot show the change.
    WriteFile(FPath + ".new", NumberedPdf(8, "Other"));
    std::filesystem::rename(FPath + ".new", FPath);

    try {
        PrintNext(*print);
        FAIL() << "the backs of another file were printed";
    } catch (const session::Error& error) {
        EXPECT_EQ(error.failure(), session::Failure::Changed) << error.what();
    }
    // The output still holds the fronts' bytes, so nothing reached the queue after the refusal.
    EXPECT_EQ(printing_test::ReadFile(Printed()), fronts);
    // Both the session in memory and the store still await backs: the refusal drops nothing.
    EXPECT_EQ(print->state().step, session::Step::Backs);
    EXPECT_EQ(FStore.Find(FPath)->step, session::Step::Backs);
}

// A caller that stopped neither sends nor makes the sheets: the file, gone meanwhile, is not even
// looked at.
TEST_F(PrivateServer, NothingIsMadeOrSentOnceTheCallerStopped) {
    auto print =
        session::PrintSession::Begin(session::Snapshot::Take(FPath), 2, {}, "plain", FStore);
    // The file is gone before the run, so a run that tried to read it would fail in some other way
    // than WaitStopped.
    std::filesystem::remove(FPath);
    std::stop_source stop;
    stop.request_stop();
    try {
        PrintNext(*print, stop.get_token());
        FAIL() << "sent after the stop";
    } catch (const printing::Error& error) {
        EXPECT_EQ(error.failure(), printing::Failure::WaitStopped) << error.what();
    }
    // No output and no saved entry: neither a job nor a FrontsSent step came from the stopped run.
    EXPECT_FALSE(std::filesystem::exists(Printed()));
    EXPECT_TRUE(FStore.Saved().empty());
}

TEST_F(PrivateServer, ARunStillFollowedWhenTheCallerStopsIsFollowedAgainNotSentAgain) {
    // The "held" queue holds each job it gets, so the job sent below never completes and the run
    // keeps following it.
    ASSERT_EQ(printing_test::RunProgram(
                  {"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}),
              0);
    auto print =
        session::PrintSession::Begin(session::Snapshot::Take(FPath), 2, {}, "held", FStore);
    std::stop_source stop;
    printing::Connection connection = printing::Connection::Open();
    // The fourth member hears the job number once the job is sent; requesting the stop there stops
    // the run while it follows the held job.
    session::RunControl control{
        "report", 60s, stop.get_token(), [&](int) { stop.request_stop(); }, {}};
    EXPECT_THROW(session::PrintNextRun(*print, connection, control), printing::Error);
    // The stopped run left the sent step and its job number saved, which is what a restart resumes
    // from.
    const session::State sent = *FStore.Find(FPath);
    EXPECT_EQ(sent.step, session::Step::FrontsSent);
    ASSERT_GT(sent.job, 0);

    // After a restart: the same job, followed; cancelled at the server, the fronts are to be
    // sent again and nothing is pending.
    auto resumed = session::PrintSession::Resume(sent, FStore);
    // Cancelling the held job at the server is what the resumed run must see.
    ASSERT_EQ(printing_test::RunProgram({"cancel", std::to_string(sent.job)}), 0);
    // sentAgain stays 0 unless the callback runs, that is, unless a new job is sent.
    int sentAgain = 0;
    try {
        session::PrintNextRun(*resumed, connection,
                              {"report", 60s, {}, [&](int job) { sentAgain = job; }, {}});
        FAIL() << "a cancelled job completed";
    } catch (const printing::Error& error) {
        EXPECT_EQ(error.failure(), printing::Failure::Cancelled) << error.what();
    }
    // The resumed run followed the saved job rather than sending the fronts again, and the
    // cancelled fronts left nothing saved.
    EXPECT_EQ(sentAgain, 0);
    EXPECT_FALSE(FStore.Find(FPath));
}

}  // namespace
