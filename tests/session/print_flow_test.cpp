// SPDX-License-Identifier: GPL-3.0-or-later
// A print's runs through the flow on the private server that with_private_cups.sh starts (queues
// plain and held): fronts, then backs after a restart from every step; a file replaced between
// the runs is refused with nothing sent; a window that stopped before submitting sends nothing; a
// job sent whose step cannot be saved counts as sent; a job the server forgot is asked about; the
// user's cancel at each step of a run.
#include <filesystem>

#include "session.h"
#include "session_test_support.h"

namespace {

using namespace std::chrono_literals;
using session_test::NumberedPdf;
using session_test::WriteFile;

class PrivateServer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(printing_test::PrivateCupsDir().empty()) << "run through with_private_cups.sh";
        FPath = FTemp / "report.pdf";
        WriteFile(FPath, NumberedPdf(8));
        std::filesystem::remove(Printed());
    }
    static std::string Printed() { return printing_test::PrivateCupsDir() + "/printed/plain.pdf"; }
    // The numbers on each printed side, as "1 8|3 6".
    static std::string PrintedPages() {
        std::string pages;
        for (const std::string& text : printing_test::PageTexts(Printed())) {
            std::vector<int> numbers;
            for (std::size_t at = 0; (at = text.find("Page ", at)) != std::string::npos; at += 5)
                numbers.push_back(std::stoi(text.substr(at + 5)));
            std::sort(numbers.begin(), numbers.end());
            if (!pages.empty()) pages += "|";
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                if (i) pages += ' ';
                pages += std::to_string(numbers[i]);
            }
        }
        return pages;
    }
    printing::JobStatus PrintNext(session::PrintFlow& print, std::stop_token stop = {}) {
        printing::Connection connection = printing::Connection::Open();
        return print.RunNext(connection, {"report", 60s, stop, [&](int) { ++FSent; }, {}});
    }
    std::shared_ptr<session::PrintFlow> Begin(const std::string& printer = "plain",
                                              const session::Store* store = nullptr) {
        runfiles::Options options;
        options.output = runfiles::Output::Sheets;
        return session::PrintFlow::Begin(session::Snapshot::Take(FPath), options, false, printer,
                                         store ? *store : FStore);
    }
    static void Hold(bool hold) {
        ASSERT_EQ(printing_test::RunProgram(
                      {"lpadmin", "-p", "held", "-o",
                       std::string("job-hold-until-default=") + (hold ? "indefinite" : "no-hold")}),
                  0);
    }
    static void Release(int job) {
        ASSERT_EQ(printing_test::RunProgram({"lp", "-i", std::to_string(job), "-H", "resume"}), 0);
    }
    int FSent = 0;  // jobs the server took
    session_test::TempFolder FTemp;
    session::Store FStore{FTemp / "state"};
    std::string FPath;
};

TEST_F(PrivateServer, TheBacksArePrintedAfterARestart) {
    auto fronts = Begin();
    EXPECT_EQ(PrintNext(*fronts).state, printing::JobState::Completed);
    EXPECT_EQ(PrintedPages(), "1 8|3 6");
    fronts.reset();

    std::optional<session::State> saved = FStore.Find(FPath);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->step, session::Step::Backs);
    auto backs = session::PrintFlow::Resume(*saved, FStore);
    EXPECT_EQ(PrintNext(*backs).state, printing::JobState::Completed);
    EXPECT_EQ(PrintedPages(), "4 5|2 7");
    EXPECT_TRUE(FStore.Saved().empty());
}

TEST_F(PrivateServer, AFileReplacedBetweenTheRunsIsRefusedAndNothingIsSent) {
    auto print = Begin();
    PrintNext(*print);
    const std::string fronts = printing_test::ReadFile(Printed());
    WriteFile(FPath + ".new", NumberedPdf(8, "Other"));
    std::filesystem::rename(FPath + ".new", FPath);

    try {
        PrintNext(*print);
        FAIL() << "the backs of another file were printed";
    } catch (const session::Error& error) {
        EXPECT_EQ(error.failure(), session::Failure::Changed) << error.what();
    }
    EXPECT_EQ(printing_test::ReadFile(Printed()), fronts);
    EXPECT_FALSE(FStore.Find(FPath)) << "backs of another file would waste the stack";
}

// A caller that stopped neither sends nor makes the sheets: the file, gone meanwhile, is not even
// looked at.
TEST_F(PrivateServer, NothingIsMadeOrSentOnceTheCallerStopped) {
    auto print = Begin();
    std::filesystem::remove(FPath);
    std::stop_source stop;
    stop.request_stop();
    try {
        PrintNext(*print, stop.get_token());
        FAIL() << "sent after the stop";
    } catch (const printing::Error& error) {
        EXPECT_EQ(error.failure(), printing::Failure::WaitStopped) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(Printed()));
    EXPECT_TRUE(FStore.Saved().empty());
}

TEST_F(PrivateServer, ARunStillFollowedWhenTheCallerStopsIsFollowedAgainNotSentAgain) {
    Hold(true);
    auto print = Begin("held");
    std::stop_source stop;
    printing::Connection connection = printing::Connection::Open();
    session::RunControl control{
        "report", 60s, stop.get_token(), [&](int) { stop.request_stop(); }, {}};
    EXPECT_THROW(print->RunNext(connection, control), printing::Error);
    print.reset();
    const session::State sent = *FStore.Find(FPath);
    EXPECT_EQ(sent.step, session::Step::FrontsSent);
    ASSERT_GT(sent.job, 0);

    // After a restart: the same job, followed; cancelled at the server, the fronts are to be
    // sent again and nothing is pending.
    auto resumed = session::PrintFlow::Resume(sent, FStore);
    ASSERT_EQ(printing_test::RunProgram({"cancel", std::to_string(sent.job)}), 0);
    int sentAgain = 0;
    try {
        resumed->RunNext(connection, {"report", 60s, {}, [&](int job) { sentAgain = job; }, {}});
        FAIL() << "a cancelled job completed";
    } catch (const printing::Error& error) {
        EXPECT_EQ(error.failure(), printing::Failure::Cancelled) << error.what();
    }
    EXPECT_EQ(sentAgain, 0);
    EXPECT_FALSE(FStore.Find(FPath));
}

// A program killed after each step, and the print carried on from there: each run goes to the
// server once, and the backs come out right.
TEST_F(PrivateServer, APrintResumesFromEveryStep) {
    for (const session::Step killedAt :
         {session::Step::FrontsSent, session::Step::Backs, session::Step::BacksSent}) {
        SCOPED_TRACE(testing::Message() << "killed at step " << static_cast<int>(killedAt));
        FSent = 0;
        Hold(true);
        auto print = Begin("held");
        std::stop_source stop;
        printing::Connection connection = printing::Connection::Open();
        int job = 0;
        auto stopOnSent = [&](int sent) {
            ++FSent;
            job = sent;
            stop.request_stop();
        };
        EXPECT_THROW(print->RunNext(connection, {"report", 60s, stop.get_token(), stopOnSent, {}}),
                     printing::Error);
        if (killedAt != session::Step::FrontsSent) {
            Release(job);
            print->RunNext(connection, {"report", 60s, {}, {}, {}});
        }
        if (killedAt == session::Step::BacksSent) {
            stop = {};
            EXPECT_THROW(
                print->RunNext(connection, {"report", 60s, stop.get_token(), stopOnSent, {}}),
                printing::Error);
        }
        print.reset();
        ASSERT_EQ(FStore.Find(FPath)->step, killedAt);

        Hold(false);
        if (killedAt != session::Step::Backs) Release(job);
        auto resumed = session::PrintFlow::Resume(FStore, FPath);
        while (resumed->state().step != session::Step::Done)
            resumed->RunNext(connection, {"report", 60s, {}, [&](int) { ++FSent; }, {}});
        EXPECT_EQ(FSent, 2) << "a run sent twice, or not at all";
        EXPECT_FALSE(FStore.Find(FPath));
    }
}

// The state folder cannot be written: the job the server took is sent all the same, followed,
// and the print goes on, saying it cannot be kept.
TEST_F(PrivateServer, AJobTakenIsSentEvenWhenItsStepCannotBeSaved) {
    WriteFile(FTemp / "file", "not a folder");
    session::Store unwritable(FTemp / "file/state");
    auto print = Begin("plain", &unwritable);
    EXPECT_EQ(PrintNext(*print).state, printing::JobState::Completed);
    EXPECT_EQ(FSent, 1);
    EXPECT_EQ(print->state().step, session::Step::Backs);
    EXPECT_NE(print->Unkept().find("cannot be made"), std::string::npos) << print->Unkept();
    EXPECT_EQ(PrintedPages(), "1 8|3 6");
    PrintNext(*print);
    EXPECT_EQ(PrintedPages(), "4 5|2 7");
    EXPECT_EQ(print->state().step, session::Step::Done);
}

// A job gone from the server's history may have printed or not: neither failed nor sent again
// until the user says which.
TEST_F(PrivateServer, AJobTheServerForgotIsLeftToTheUser) {
    for (const bool printed : {true, false}) {
        auto print = Begin();
        print->session()->Sent(1);
        print->session()->Completed();
        print->session()->Sent(99999);  // a job the server has no record of
        print.reset();
        auto resumed = session::PrintFlow::Resume(FStore, FPath);
        try {
            PrintNext(*resumed);
            FAIL() << "a forgotten job completed";
        } catch (const session::Error& error) {
            EXPECT_EQ(error.failure(), session::Failure::JobUnknown) << error.what();
            EXPECT_NE(error.reason().find("job 99999 (the back run)"), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(FSent, 0);
        EXPECT_EQ(FStore.Find(FPath)->step, session::Step::BacksSent);
        if (printed) {
            resumed->TakeAsPrinted();
            EXPECT_FALSE(FStore.Find(FPath));
        } else {
            resumed->SendAgain();
            EXPECT_EQ(FStore.Find(FPath)->step, session::Step::Backs);
            PrintNext(*resumed);
            EXPECT_EQ(FSent, 1);
            EXPECT_EQ(PrintedPages(), "4 5|2 7");
        }
    }
}

// The user's cancel asked at each point of a run by a caller that has heard nothing of the job,
// as a window whose thread stalls: the flow says what it did. A job that went is never said
// unsent, and the run is recorded as sent until the server has cancelled it.
TEST_F(PrivateServer, ACancelIsDecidedByTheFlowAtEachStep) {
    using Said = session::RunCancel::Said;
    enum class When { BeforeTheSheets, WhileSending, AfterSending, AfterSendingUnanswered };
    struct Case {
        const char* name;
        When when;
        Said said;  // what the cancel says in the end
        int sent;   // jobs the server took
        printing::Failure failure;
        printing::JobLeft left;
        session::Step step;  // where the print stands after the run
    };
    const Case cases[] = {
        {"before the sheets are made", When::BeforeTheSheets, Said::NotSent, 0,
         printing::Failure::WaitStopped, printing::JobLeft::AsItWas, session::Step::Fronts},
        {"made and going to the server", When::WhileSending, Said::Cancelled, 1,
         printing::Failure::Cancelled, printing::JobLeft::Cancelled, session::Step::Fronts},
        {"after the server took the job", When::AfterSending, Said::Cancelled, 1,
         printing::Failure::Cancelled, printing::JobLeft::Cancelled, session::Step::Fronts},
        {"after the server took the job, the cancel unanswered", When::AfterSendingUnanswered,
         Said::NotCancelled, 1, printing::Failure::WaitStopped, printing::JobLeft::NotCancelled,
         session::Step::FrontsSent},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FStore.Forget(FPath);
        ASSERT_EQ(printing_test::RunProgram({"cancel", "-a", "held"}), 0);
        Hold(true);
        FSent = 0;
        auto print = Begin("held");
        const std::shared_ptr<session::RunCancel> cancel = print->CancelOfNextRun();
        std::stop_source stop;
        printing::Connection connection = printing::Connection::Open();
        session::RunControl control{"report", 10s, stop.get_token(), {}, {}};
        control.cancel = cancel;
        if (row.when == When::BeforeTheSheets) {
            EXPECT_EQ(cancel->Ask(), Said::NotSent);
        }
        control.onSending = [&] {
            if (row.when == When::WhileSending) {
                EXPECT_EQ(cancel->Ask(), Said::Asked);
            }
        };
        control.onSent = [&](int job) {
            ++FSent;
            if (row.when != When::AfterSending && row.when != When::AfterSendingUnanswered)
                return;
            EXPECT_EQ(cancel->Ask(), Said::Asked);
            EXPECT_EQ(cancel->Job(), job);
            if (row.when == When::AfterSending) {
                EXPECT_EQ(cancel->AtServer([] { return printing::Connection::Open(); }),
                          Said::Cancelled);
                return;
            }
            const std::string nowhere = FTemp / "nowhere.sock";
            EXPECT_THROW(cancel->AtServer([&] { return printing::Connection::Open(nowhere, 1s); }),
                         printing::Error);
            stop.request_stop();  // the caller goes, the job still queued
        };
        try {
            print->RunNext(connection, control);
            FAIL() << "the run completed";
        } catch (const printing::Error& error) {
            EXPECT_EQ(error.failure(), row.failure) << error.what();
            EXPECT_EQ(error.jobLeft(), row.left) << error.what();
        }
        EXPECT_EQ(cancel->Now(), row.said);
        EXPECT_EQ(FSent, row.sent);
        EXPECT_EQ(print->state().step, row.step);
        EXPECT_EQ(printing_test::RunProgram({"lpstat", "-o", "held"},
                                            printing_test::PrivateCupsDir() + "/queued.txt"),
                  0);
        EXPECT_EQ(printing_test::ReadFile(printing_test::PrivateCupsDir() + "/queued.txt").empty(),
                  row.step != session::Step::FrontsSent)
            << "a job the print says is with the server is, and only then";
        if (row.step == session::Step::FrontsSent) {
            // Followed again, its job is with the server before the run begins.
            const std::shared_ptr<session::RunCancel> again = print->CancelOfNextRun();
            EXPECT_EQ(again->Ask(), Said::Asked);
            EXPECT_EQ(again->Job(), print->state().job);
        }
    }
}

}  // namespace
