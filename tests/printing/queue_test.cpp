// SPDX-License-Identifier: GPL-3.0-or-later
// The library against the private server that with_private_cups.sh starts, with its queues
// alpha, zulu, held, stopped, rejecting and broken on the generic PDF printer.
#include "printing.h"
#include "printing_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
}

TEST_F(PrivateServer, AJobIsFollowedToCompletionAndPrintsItsPagesInOrderOnItsSheet) {
    int job = FConnection->Submit("alpha", TwoPages());
    printing::JobStatus status = FConnection->WaitUntilDone(job, JobLimit);
    EXPECT_EQ(status.state, printing::JobState::Completed);
    EXPECT_EQ(status.id, job);

    std::vector<std::string> pages = printing_test::PageTexts(Printed("alpha"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Page One"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Page Two"), std::string::npos) << pages[1];
    // The queue's own default is Letter: A4 on paper means the sheet's media went with the job.
    std::string info = Printed("alpha") + ".info";
    ASSERT_EQ(RunProgram({"pdfinfo", Printed("alpha")}, info), 0);
    EXPECT_NE(printing_test::ReadFile(info).find("(A4)"), std::string::npos)
        << printing_test::ReadFile(info);
}

TEST_F(PrivateServer, ACancelledJobIsReportedWithItsReason) {
    ASSERT_EQ(RunProgram({"lpadmin", "-p", "held", "-o", "job-hold-until-default=indefinite"}), 0);
    int job = FConnection->Submit("held", TwoPages());
    EXPECT_EQ(FConnection->Status(job).state, printing::JobState::Held);
    ASSERT_EQ(RunProgram({"cancel", std::to_string(job)}), 0);
    printing::Error error = WaitForFailure(job);
    EXPECT_EQ(error.failure(), printing::Failure::Cancelled) << error.what();
    // A held job cancelled says no more than that it was stopped.
    EXPECT_NE(error.detail().find("processing-to-stop-point"), std::string::npos) << error.detail();
}

TEST_F(PrivateServer, AJobOnAStoppedQueueIsReportedWithTheQueuesReason) {
    ASSERT_EQ(RunProgram({"cupsdisable", "-r", "Out of paper", "stopped"}), 0);
    int job = FConnection->Submit("stopped", TwoPages());
    printing::Error error = WaitForFailure(job);
    EXPECT_EQ(error.failure(), printing::Failure::Stopped) << error.what();
    EXPECT_NE(error.detail().find("Out of paper"), std::string::npos) << error.detail();
    EXPECT_TRUE(FConnection->Status(job).queueStopped);
    FConnection->Cancel(job);
    EXPECT_EQ(FConnection->Status(job).state, printing::JobState::Cancelled);
}

// CUPS stops a job whose filters fail, whatever the queue's error policy; it stays there.
TEST_F(PrivateServer, AJobTheFiltersFailIsReportedStoppedWithTheirReason) {
    int job = FConnection->Submit("broken", {"not a PDF", "%PDF-1.4 and nothing else", 595, 842});
    printing::Error error = WaitForFailure(job);
    EXPECT_EQ(error.failure(), printing::Failure::Stopped) << error.what();
    EXPECT_NE(error.detail().find("trailer"), std::string::npos) << error.detail();
    FConnection->Cancel(job);
}

TEST_F(PrivateServer, SubmittingFailsWithTheQueuesFault) {
    ASSERT_EQ(RunProgram({"cupsreject", "rejecting"}), 0);
    struct Case {
        const char* queue;
        printing::Failure failure;
    };
    for (const Case& c : {Case{"rejecting", printing::Failure::NotAccepting},
                          Case{"no-such-queue", printing::Failure::NoSuchPrinter}}) {
        try {
            FConnection->Submit(c.queue, TwoPages());
            ADD_FAILURE() << c.queue << " took the job";
        } catch (const printing::Error& error) {
            EXPECT_EQ(error.failure(), c.failure) << c.queue << ": " << error.what();
        }
    }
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
