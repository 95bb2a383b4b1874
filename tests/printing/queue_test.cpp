// SPDX-License-Identifier: GPL-3.0-or-later
// The library against the private server that with_private_cups.sh starts, with its queues
// alpha, zulu, held, stopped, rejecting and broken on the generic PDF printer.
#include "printing.h"
#include "printing_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using printing_test::RunProgram;

// Waits for a job are bounded generously and fail clearly; the filters take a second or two.
constexpr auto JobLimit = 60s;

class PrivateServer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(printing_test::PrivateCupsDir().empty()) << "run through with_private_cups.sh";
        FConnection = std::make_unique<printing::Connection>(printing::Connection::Open());
    }
    static printing::Job TwoPages(int width = 842, int height = 595) {
        return {"two pages", printing_test::MakePdf({"Page One", "Page Two"}, width, height),
                double(width), double(height)};
    }
    static std::string Printed(const std::string& queue) {
        return printing_test::PrivateCupsDir() + "/printed/" + queue + ".pdf";
    }
    // The failure WaitUntilDone throws for the job, and its detail.
    printing::Error WaitForFailure(int job, std::chrono::milliseconds limit = JobLimit,
                                   std::stop_token stop = {}) {
        try {
            printing::JobStatus status = FConnection->WaitUntilDone(job, limit, stop);
            ADD_FAILURE() << "job " << job << " completed";
        } catch (const printing::Error& error) {
            return error;
        }
        return {printing::Failure::Refused, "no failure"};
    }
    std::unique_ptr<printing::Connection> FConnection;
};

TEST_F(PrivateServer, ListsTheDefaultFirstThenByName) {
    ASSERT_EQ(RunProgram({"lpadmin", "-d", "zulu"}), 0);
    std::vector<printing::Printer> printers = FConnection->Printers();
    // Only our queues: printers found on the network may come along on some machines.
    const std::vector<std::string> ours{"alpha", "broken", "held", "rejecting", "stopped", "zulu"};
    std::vector<std::string> names;
    for (const printing::Printer& printer : printers) {
        if (std::find(ours.begin(), ours.end(), printer.name) != ours.end())
            names.push_back(printer.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zulu", "alpha", "broken", "held", "rejecting",
                                               "stopped"}));
    ASSERT_FALSE(printers.empty());
    EXPECT_TRUE(printers[0].isDefault);
    EXPECT_EQ(
        std::count_if(printers.begin(), printers.end(), [](const auto& p) { return p.isDefault; }),
        1);
    EXPECT_EQ(printers[0].makeAndModel, "Generic PDF Printer");

    // A queue that rejects jobs cannot take one: it is not offered.
    ASSERT_EQ(RunProgram({"cupsreject", "rejecting"}), 0);
    for (const printing::Printer& printer : FConnection->Printers())
        EXPECT_NE(printer.name, "rejecting");
    ASSERT_EQ(RunProgram({"cupsaccept", "rejecting"}), 0);
}

// A printer says whether it prints both sides: its driver offers duplex, or not.
TEST_F(PrivateServer, SaysWhichPrintersPrintBothSides) {
    // alpha's own driver without its duplex option.
    const std::string ppdPath = printing_test::PrivateCupsDir() + "/onesided.ppd";
    std::ofstream(ppdPath) << printing_test::OneSidedDriver("alpha");
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "onesided", "-E", "-v", "file:///dev/null", "-P",
                          ppdPath}),
              0);
    std::vector<std::pair<std::string, bool>> seen;
    for (const printing::Printer& printer : FConnection->Printers())
        if (printer.name == "alpha" || printer.name == "onesided")
            seen.emplace_back(printer.name, printer.twoSided);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"alpha", true},
                                                                {"onesided", false}}));
    ASSERT_EQ(RunProgram({"lpadmin", "-x", "onesided"}), 0);
}

// A printer lists its papers: the generic PDF printer's driver has A4 and A5 but no A3.
TEST_F(PrivateServer, ListsThePapersEachPrinterTakes) {
    for (const printing::Printer& printer : FConnection->Printers()) {
        if (printer.name != "alpha") continue;
        EXPECT_EQ(printing::TakesPaper(printer.papers, 595, 842), true) << "A4";
        EXPECT_EQ(printing::TakesPaper(printer.papers, 419.53, 595.28), true) << "A5";
        EXPECT_EQ(printing::TakesPaper(printer.papers, 841.89, 1190.55), false) << "A3";
        return;
    }
    ADD_FAILURE() << "alpha is not listed";
}

TEST_F(PrivateServer, AJobIsFollowedToCompletionAndPrintsItsPagesInOrderOnItsSheet) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "alpha", "-o", "media-default=na_letter_8.5x11in"}), 0);
    int job = FConnection->Submit("alpha", TwoPages());
    printing::JobStatus status = FConnection->WaitUntilDone(job, JobLimit);
    EXPECT_EQ(status.state, printing::JobState::Completed);
    EXPECT_EQ(status.id, job);

    std::vector<std::string> pages = printing_test::PageTexts(Printed("alpha"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Page One"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Page Two"), std::string::npos) << pages[1];
    // The queue's default is Letter: A4 on paper means the sheet's media went with the job.
    std::string info = Printed("alpha") + ".info";
    ASSERT_EQ(RunProgram({"pdfinfo", Printed("alpha")}, info), 0);
    EXPECT_NE(printing_test::ReadFile(info).find("(A4)"), std::string::npos)
        << printing_test::ReadFile(info);
}

// Each way a job can end other than completed, as WaitUntilDone or FollowToEnd reports it: the
// kind of failure, the server's reason (whatever its wording in this version), and what is left of
// the job. FollowToEnd cancels a job left stopped, and says so only when the server did.
TEST_F(PrivateServer, EachWayAJobFailsIsReportedWithTheServersReason) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    ASSERT_EQ(RunProgram({"cupsdisable", "-r", "Out of paper", "stopped"}), 0);
    ASSERT_EQ(RunProgram({"cupsdisable", "nocancel"}), 0);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "nocancel", "-o", "printer-op-policy=nocancel"}), 0);
    enum class Follow { Wait, ToEnd };
    struct Case {
        const char* name;
        const char* queue;
        printing::Job job;
        Follow follow;
        printing::Failure failure;
        printing::JobLeft left;
        printing::JobState after;  // the job's state once the call returned
        const char* reasonHas = "";
        std::chrono::milliseconds limit = JobLimit;
    };
    const printing::Job damaged{"not a PDF", "%PDF-1.4 and nothing else", 595, 842};
    const std::vector<Case> cases{
        {"cancelled at the server", "held", TwoPages(), Follow::Wait, printing::Failure::Cancelled,
         printing::JobLeft::AsItWas, printing::JobState::Cancelled},
        {"on a stopped queue", "stopped", TwoPages(), Follow::Wait, printing::Failure::Stopped,
         printing::JobLeft::AsItWas, printing::JobState::Pending, "Out of paper"},
        // CUPS stops a job whose filters fail, whatever the queue's error policy.
        {"its filters failed", "broken", damaged, Follow::Wait, printing::Failure::Stopped,
         printing::JobLeft::AsItWas, printing::JobState::Stopped},
        {"followed to its end on a stopped queue", "stopped", TwoPages(), Follow::ToEnd,
         printing::Failure::Stopped, printing::JobLeft::Cancelled, printing::JobState::Cancelled,
         "Out of paper"},
        {"followed to its end, its cancel refused", "nocancel", TwoPages(), Follow::ToEnd,
         printing::Failure::Stopped, printing::JobLeft::NotCancelled, printing::JobState::Pending},
        // The queue gives up the jobs its device fails: over, nothing left to cancel.
        {"its device failed", "failing", TwoPages(), Follow::Wait, printing::Failure::Aborted,
         printing::JobLeft::AsItWas, printing::JobState::Aborted},
        {"followed to its end, its device failed", "failing", TwoPages(), Follow::ToEnd,
         printing::Failure::Aborted, printing::JobLeft::AsItWas, printing::JobState::Aborted},
        // Held past the limit: it would print whenever someone released it.
        {"followed past its limit", "held", TwoPages(), Follow::ToEnd, printing::Failure::TimedOut,
         printing::JobLeft::Cancelled, printing::JobState::Cancelled, "", 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int job = FConnection->Submit(c.queue, c.job);
        if (c.failure == printing::Failure::Cancelled) {
            ASSERT_EQ(FConnection->Status(job).state, printing::JobState::Held);
            ASSERT_EQ(RunProgram({"cancel", std::to_string(job)}), 0);
        }
        try {
            if (c.follow == Follow::Wait)
                FConnection->WaitUntilDone(job, c.limit);
            else
                FConnection->FollowToEnd(job, c.limit);
            ADD_FAILURE() << "job " << job << " completed";
        } catch (const printing::Error& error) {
            EXPECT_EQ(error.failure(), c.failure) << error.what();
            EXPECT_FALSE(error.detail().empty()) << error.what();
            EXPECT_NE(error.detail().find(c.reasonHas), std::string::npos) << error.detail();
            EXPECT_EQ(error.jobLeft(), c.left) << error.what();
            const std::string cancelled = "job " + std::to_string(job) + " cancelled";
            EXPECT_EQ(std::string(error.what()).find(cancelled) != std::string::npos,
                      c.left == printing::JobLeft::Cancelled)
                << error.what();
            if (c.left == printing::JobLeft::NotCancelled) {
                EXPECT_FALSE(error.cancelDetail().empty()) << error.what();
            }
        }
        EXPECT_EQ(FConnection->Status(job).state, c.after);
        if (c.after == printing::JobState::Pending || c.after == printing::JobState::Stopped) {
            RunProgram({"lpadmin", "-p", c.queue, "-o", "printer-op-policy=default"});
            FConnection->Cancel(job);
        }
    }
    EXPECT_EQ(RunProgram({"lpstat", "-o"}, Printed("jobs-left")), 0);
    EXPECT_EQ(printing_test::ReadFile(Printed("jobs-left")), "") << "a job was left queued";
}

TEST_F(PrivateServer, CancellingSaysWhatTheServerDid) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    const int held = FConnection->Submit("held", TwoPages());
    EXPECT_EQ(FConnection->Cancel(held), printing::JobState::Cancelled);
    EXPECT_EQ(FConnection->Cancel(held), printing::JobState::Cancelled) << "cancelled before";
    const int done = FConnection->Submit("alpha", TwoPages());
    FConnection->WaitUntilDone(done, JobLimit);
    EXPECT_EQ(FConnection->Cancel(done), printing::JobState::Completed);

    ASSERT_EQ(RunProgram({"lpadmin", "-p", "nocancel", "-o", "printer-op-policy=nocancel"}), 0);
    ASSERT_EQ(RunProgram({"cupsdisable", "nocancel"}), 0);
    const int kept = FConnection->Submit("nocancel", TwoPages());
    try {
        FConnection->Cancel(kept);
        ADD_FAILURE() << "the server cancelled job " << kept;
    } catch (const printing::Error& error) {
        EXPECT_EQ(error.failure(), printing::Failure::NotAllowed) << error.what();
        EXPECT_FALSE(error.detail().empty());
        EXPECT_NE(error.detail(), "Success");
    }
    EXPECT_EQ(FConnection->Status(kept).state, printing::JobState::Pending);
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "nocancel", "-o", "printer-op-policy=default"}), 0);
    EXPECT_EQ(FConnection->Cancel(kept), printing::JobState::Cancelled);
}

TEST_F(PrivateServer, SubmittingFailsWithTheQueuesFault) {
    ASSERT_EQ(RunProgram({"cupsreject", "rejecting"}), 0);
    // A password the connection has no prompt for (see the password test for the CGI setting).
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "password", "-o", "printer-op-policy=password"}), 0);
    ASSERT_EQ(setenv("GATEWAY_INTERFACE", "CGI/1.1", 1), 0);
    struct Case {
        const char* queue;
        printing::Failure failure;
    };
    for (const Case& c : {Case{"rejecting", printing::Failure::NotAccepting},
                          Case{"no-such-queue", printing::Failure::NoSuchPrinter},
                          Case{"password", printing::Failure::NotAllowed}}) {
        try {
            FConnection->Submit(c.queue, TwoPages());
            ADD_FAILURE() << c.queue << " took the job";
        } catch (const printing::Error& error) {
            EXPECT_EQ(error.failure(), c.failure) << c.queue << ": " << error.what();
            EXPECT_FALSE(error.detail().empty()) << c.queue;
        }
    }
    unsetenv("GATEWAY_INTERFACE");
    EXPECT_EQ(RunProgram({"lpstat", "-o"}, Printed("jobs-left")), 0);
    EXPECT_EQ(printing_test::ReadFile(Printed("jobs-left")), "") << "a refused job stayed queued";
}

// Whatever the queue would do by default, a booklet's sheets go one to a side of the paper.
TEST_F(PrivateServer, AJobPrintsOnePagePerSideOnOneSideWhateverTheQueuesDefaults) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "twosided", "-o", "sides-default=two-sided-long-edge",
                          "-o", "number-up-default=2"}),
              0);
    const int job = FConnection->Submit("twosided", TwoPages());
    FConnection->WaitUntilDone(job, JobLimit);
    EXPECT_EQ(printing_test::PageTexts(Printed("twosided")).size(), 2u) << "pages put 2-up";
    const std::string options = printing_test::JobOptions(job);
    EXPECT_NE(options.find(" sides=one-sided "), std::string::npos) << options;
    EXPECT_NE(options.find(" number-up=1 "), std::string::npos) << options;
}

// A two-sided job asks for the edge it names, whatever the queue's default.
TEST_F(PrivateServer, ATwoSidedJobNamesItsEdge) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "twosided", "-o", "sides-default=one-sided"}), 0);
    for (const auto& [sides, keyword] :
         {std::pair{printing::Sides::TwoSidedLongEdge, "two-sided-long-edge"},
          std::pair{printing::Sides::TwoSidedShortEdge, "two-sided-short-edge"}}) {
        printing::Job job = TwoPages();
        job.sides = sides;
        const int id = FConnection->Submit("twosided", job);
        FConnection->WaitUntilDone(id, JobLimit);
        const std::string options = printing_test::JobOptions(id);
        EXPECT_NE(options.find(std::string(" sides=") + keyword + " "), std::string::npos)
            << options;
    }
}

// A queue that asks for a password asks the connection's prompt, on the calling thread, for that
// queue; never the terminal. Over its socket the server knows its caller without a password
// (PeerCred), which libcups offers to no CGI program: the test runs as one.
TEST_F(PrivateServer, AQueueThatAsksForAPasswordAsksThePromptOrFails) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "password", "-o", "printer-op-policy=password"}), 0);
    ASSERT_EQ(setenv("GATEWAY_INTERFACE", "CGI/1.1", 1), 0);
    struct Case {
        const char* name;
        bool withPrompt;
    };
    for (const Case& c :
         {Case{"no prompt", false}, Case{"a prompt given a wrong password", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<printing::PasswordRequest> asked;
        const std::thread::id caller = std::this_thread::get_id();
        printing::PasswordPrompt prompt = [&](const printing::PasswordRequest& request) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            asked.push_back(request);
            return std::optional<std::string>("not the password");
        };
        printing::Connection connection =
            printing::Connection::Open({}, 10s, c.withPrompt ? prompt : nullptr);
        try {
            connection.Submit("password", TwoPages());
            ADD_FAILURE() << "printed without a password";
        } catch (const printing::Error& error) {
            EXPECT_EQ(error.failure(), printing::Failure::NotAllowed) << error.what();
            EXPECT_EQ(std::string(error.what()).find("not the password"), std::string::npos);
        }
        if (c.withPrompt) {
            ASSERT_FALSE(asked.empty());
            EXPECT_LE(asked.size(), 3u);
            EXPECT_EQ(asked[0].printer, "password");
            EXPECT_FALSE(asked[0].user.empty());
            EXPECT_EQ(asked.back().attempt, static_cast<int>(asked.size()));
        } else {
            EXPECT_TRUE(asked.empty());
        }
        // The connection goes on for requests that need no password.
        EXPECT_NO_THROW(connection.Printers());
    }
    unsetenv("GATEWAY_INTERFACE");
}

TEST_F(PrivateServer, WaitingEndsAtTheLimitOrWhenTheCallerStops) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    int job = FConnection->Submit("held", TwoPages());
    EXPECT_EQ(WaitForFailure(job, 0ms).failure(), printing::Failure::TimedOut);

    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    EXPECT_EQ(WaitForFailure(job, JobLimit, stop.get_token()).failure(),
              printing::Failure::WaitStopped);
    FConnection->Cancel(job);
}

TEST_F(PrivateServer, ConnectionsOnTwoThreadsEachFollowTheirOwnJob) {
    auto printOne = [](std::string queue, printing::JobState& state) {
        printing::Connection connection = printing::Connection::Open();
        int job = connection.Submit(queue, TwoPages());
        state = connection.WaitUntilDone(job, JobLimit).state;
    };
    printing::JobState first{}, second{};
    {
        std::jthread a(printOne, "alpha", std::ref(first));
        std::jthread b(printOne, "zulu", std::ref(second));
    }
    EXPECT_EQ(first, printing::JobState::Completed);
    EXPECT_EQ(second, printing::JobState::Completed);
}

}  // namespace
