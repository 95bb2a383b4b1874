// SPDX-License-Identifier: GPL-3.0-or-later
// The print flow's rules that need no print server: options checked before anything saved is
// touched, one print of a document at a time, a file out of reach kept apart from a changed one,
// a print found again under the path it was saved with, steps saved later, a server that never
// answers, a file whose read hangs.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <thread>

#include "session.h"
#include "session_test_support.h"

namespace {

using namespace std::chrono_literals;
using session::Step;
using session_test::NumberedPdf;
using session_test::TempFolder;
using session_test::WriteFile;

class Flow : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(FTemp / "doc");
        FPath = FTemp / "doc/report.pdf";
        WriteFile(FPath, NumberedPdf(8));
    }
    std::shared_ptr<session::PrintFlow> Begin(runfiles::Options options = {}) {
        options.output = runfiles::Output::Sheets;
        return session::PrintFlow::Begin(session::Snapshot::Take(FPath), options, false, "office",
                                         FStore);
    }
    // A print left with its fronts out, as a killed program leaves it.
    void LeaveBacksPending() {
        auto print = Begin();
        print->session()->Sent(4);
        print->session()->Completed();
    }
    // None when the work throws nothing, so that no failure is taken for one expected.
    std::optional<session::Failure> FailureOf(const std::function<void()>& work) {
        try {
            work();
        } catch (const session::Error& error) {
            return error.failure();
        }
        return std::nullopt;
    }
    TempFolder FTemp;
    session::Store FStore{FTemp / "state"};
    std::string FPath;
};

TEST_F(Flow, ARefusedOptionLeavesThePendingBacksAsTheyWere) {
    LeaveBacksPending();
    runfiles::Options options;
    options.signature = 99;
    EXPECT_THROW(Begin(options), runfiles::Error);
    ASSERT_TRUE(FStore.Find(FPath));
    EXPECT_EQ(FStore.Find(FPath)->step, Step::Backs);
}

TEST_F(Flow, ANewPrintDropsBacksWaitingButNotARunTheServerMayStillPrint) {
    LeaveBacksPending();
    auto print = Begin();
    ASSERT_TRUE(print->Dropped());
    EXPECT_EQ(print->Dropped()->step, Step::Backs);
    EXPECT_FALSE(FStore.Find(FPath));
    print->session()->Sent(5);
    print.reset();
    EXPECT_EQ(FailureOf([&] { Begin(); }), session::Failure::JobOut);
    EXPECT_EQ(FStore.Find(FPath)->job, 5);
}

TEST_F(Flow, OnePrintOfADocumentAtATimeTheSecondSaysWhoHoldsIt) {
    LeaveBacksPending();
    auto first = session::PrintFlow::Resume(FStore, FPath);
    try {
        session::PrintFlow::Resume(FStore, FPath);
        FAIL() << "two prints of one document";
    } catch (const session::Error& error) {
        EXPECT_EQ(error.failure(), session::Failure::Locked);
        EXPECT_NE(std::string(error.what()).find("process " + std::to_string(getpid())),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(FailureOf([&] { Begin(); }), session::Failure::Locked);
    first.reset();
    EXPECT_EQ(session::PrintFlow::Resume(FStore, FPath)->state().step, Step::Backs);
}

TEST_F(Flow, ResumingWhatIsNotPendingSaysSo) {
    EXPECT_EQ(FailureOf([&] { session::PrintFlow::Resume(FStore, FPath); }),
              session::Failure::NoSession);
    auto print = Begin();
    print->session()->Sent(4);
    print->session()->Completed();
    print->session()->Sent(5);
    print->session()->Completed();
    session::State kept = print->state();
    print.reset();
    EXPECT_EQ(FailureOf([&] { session::PrintFlow::Resume(FStore, FPath); }),
              session::Failure::NoSession)
        << "both runs are done";
    // A kept file may say as much (edited by hand, or written by another program): nothing is
    // carried on from it, not the backs of a print that is over.
    for (const auto& [step, name] :
         {std::pair(Step::Fronts, "nothing sent"), std::pair(Step::Done, "both runs done")}) {
        kept.step = step;
        FStore.Save(kept);
        EXPECT_EQ(FailureOf([&] { session::PrintFlow::Resume(FStore, FPath); }),
                  session::Failure::NoSession)
            << "a kept file saying " << name;
    }
}

// Out of reach is not changed: the print waits for the file to come back.
TEST_F(Flow, AFolderMovedAwayKeepsThePrintUntilItIsBack) {
    LeaveBacksPending();
    std::filesystem::rename(FTemp / "doc", FTemp / "away");
    try {
        session::PrintFlow::Resume(FStore, FPath);
        FAIL() << "resumed a file that is not there";
    } catch (const session::Error& error) {
        EXPECT_EQ(error.failure(), session::Failure::Unreachable) << error.what();
        EXPECT_NE(error.reason().find("no such file"), std::string::npos) << error.what();
    }
    ASSERT_TRUE(FStore.Find(FPath)) << "the print was forgotten";
    std::filesystem::rename(FTemp / "away", FTemp / "doc");
    EXPECT_EQ(session::PrintFlow::Resume(FStore, FPath)->state().step, Step::Backs);
}

// Only other bytes are a change, and then the print is over; the same length edited in place
// is other bytes too.
TEST_F(Flow, AChangedFileEndsThePrint) {
    const std::string original = session_test::ReadText(FPath);
    const std::string other = NumberedPdf(8, "Other");
    std::string edited = original;
    edited[edited.find("Page 3") + 5] = '4';
    for (const std::string& now : {other, edited}) {
        WriteFile(FPath, original);
        LeaveBacksPending();
        std::FILE* file = std::fopen(FPath.c_str(), "r+b");  // in place: the same inode
        ASSERT_TRUE(file);
        std::fwrite(now.data(), 1, now.size(), file);
        std::fclose(file);
        std::filesystem::resize_file(FPath, now.size());
        EXPECT_EQ(FailureOf([&] { session::PrintFlow::Resume(FStore, FPath); }),
                  session::Failure::Changed)
            << (now.size() == original.size() ? "one byte, same length" : "another file");
        EXPECT_FALSE(FStore.Find(FPath)) << "backs of other bytes would waste the stack";
    }
}

// The folder of the document replaced by a symlink to where it went: the print is found, and
// dropped, under the path it was saved with.
TEST_F(Flow, APrintIsFoundByThePathItWasSavedWith) {
    LeaveBacksPending();
    std::filesystem::rename(FTemp / "doc", FTemp / "moved");
    std::filesystem::create_directory_symlink(FTemp / "moved", FTemp / "doc");
    auto print = session::PrintFlow::Resume(FStore, FPath);
    EXPECT_EQ(print->state().document, FPath);
    print->Drop();
    print.reset();
    EXPECT_TRUE(FStore.Saved().empty());
}

// A window takes a step on its own thread and leaves the disk to a worker: the step shows at
// once, its file changes once saved, and a dropped print stays dropped whatever step follows.
TEST_F(Flow, StepsSavedLaterShowAtOnceAndReachTheDiskInOrder) {
    LeaveBacksPending();
    auto print = session::PrintFlow::Resume(FStore, FPath);
    print->SetPrinter("other", session::Saving::Later);
    EXPECT_EQ(print->state().printer, "other");
    EXPECT_EQ(FStore.Find(FPath)->printer, "office");
    print->SaveLatest();
    EXPECT_EQ(FStore.Find(FPath)->printer, "other");

    print->Drop(session::Saving::Later);
    EXPECT_FALSE(print->state().Pending());
    EXPECT_TRUE(FStore.Find(FPath)) << "forgotten before the save";
    print->SetPrinter("third", session::Saving::Later);
    print->SaveLatest();
    print->SaveLatest();
    EXPECT_FALSE(FStore.Find(FPath)) << "a dropped print came back";
}

// A socket that takes the connection and never answers.
class SilentServer {
public:
    explicit SilentServer(const std::string& path) : FPath(path) {
        FFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ::bind(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(FFd, 8);
    }
    ~SilentServer() { ::close(FFd); }

private:
    std::string FPath;
    int FFd;
};

TEST_F(Flow, ARunSentAndFollowedOverASilentServerKeepsItsStep) {
    SilentServer server(FTemp / "cups.sock");
    for (Step sent : {Step::FrontsSent, Step::BacksSent}) {
        SCOPED_TRACE(sent == Step::FrontsSent ? "fronts sent" : "backs sent");
        auto print = Begin();
        print->session()->Sent(4);
        if (sent == Step::BacksSent) {
            print->session()->Completed();
            print->session()->Sent(5);
        }
        print.reset();
        auto resumed = session::PrintFlow::Resume(FStore, FPath);
        ASSERT_EQ(resumed->state().step, sent);
        printing::Connection connection = printing::Connection::Open(FTemp / "cups.sock", 300ms);
        try {
            resumed->RunNext(connection, {"report", 60s, {}, {}, {}});
            FAIL() << "a silent server answered";
        } catch (const printing::Error& error) {
            EXPECT_EQ(error.failure(), printing::Failure::NoServer) << error.what();
        }
        EXPECT_EQ(resumed->state().step, sent) << "the job may still print";
        if (const std::optional<session::State> kept = FStore.Find(FPath))
            EXPECT_EQ(kept->step, sent);
        else
            ADD_FAILURE() << "the print was forgotten";
        resumed->Drop();
    }
}

// A document on a medium that hangs: a FIFO nobody writes to blocks whoever opens it to read.
class HangingFile {
public:
    explicit HangingFile(std::string path) : FPath(std::move(path)) {
        std::filesystem::remove(FPath);
        EXPECT_EQ(::mkfifo(FPath.c_str(), 0600), 0);
    }
    // Lets a reader still waiting go, so that its thread ends.
    ~HangingFile() {
        const int fd = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        std::filesystem::remove(FPath);
    }

private:
    std::string FPath;
};

// How a read ended: "stopped", "out of reach" (no byte within its deadline) or what else.
std::string HowItEnded(const std::function<void()>& read) {
    try {
        read();
    } catch (const printing::Error& error) {
        return error.failure() == printing::Failure::WaitStopped ? "stopped" : error.what();
    } catch (const session::Error& error) {
        const bool outOfReach =
            error.failure() == session::Failure::Unreachable && error.systemError() == ETIMEDOUT;
        return outOfReach ? "out of reach" : error.what();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "read";
}

// Each read of the document, the first and those that check it again, ends when its caller stops
// or when the file gives nothing for its deadline, and a print waiting for its backs stays.
TEST_F(Flow, AReadThatHangsEndsWhenStoppedOrAtItsDeadlineAndThePrintIsKept) {
    enum class Read { First, OnResume, BeforeSending };
    struct Case {
        const char* name;
        Read read;
        bool stop;  // else the deadline ends it
        const char* ended;
    };
    const Case cases[] = {
        {"the first read, stopped", Read::First, true, "stopped"},
        {"the first read, past its deadline", Read::First, false, "out of reach"},
        {"the read on resume, stopped", Read::OnResume, true, "stopped"},
        {"the read on resume, past its deadline", Read::OnResume, false, "out of reach"},
        {"the check before the backs, stopped", Read::BeforeSending, true, "stopped"},
        {"the check before the backs, past its deadline", Read::BeforeSending, false,
         "out of reach"},
    };
    SilentServer server(FTemp / "cups.sock");  // never reached: nothing is sent
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        WriteFile(FPath, NumberedPdf(8));
        std::shared_ptr<session::PrintFlow> resumed;
        if (row.read != Read::First) LeaveBacksPending();
        if (row.read == Read::BeforeSending) resumed = session::PrintFlow::Resume(FStore, FPath);
        HangingFile hanging(FPath);
        std::stop_source stop;
        // Stopped while the read waits, not before it begins.
        std::jthread stopper([&, wanted = row.stop](std::stop_token) {
            std::this_thread::sleep_for(200ms);
            if (wanted) stop.request_stop();
        });
        const session::ReadControl read{stop.get_token(), row.stop ? 1h : 300ms};
        EXPECT_EQ(HowItEnded([&] {
                      switch (row.read) {
                          case Read::First: session::Snapshot::Take(FPath, read); break;
                          case Read::OnResume:
                              session::PrintFlow::Resume(FStore, FPath, read);
                              break;
                          case Read::BeforeSending: {
                              printing::Connection connection =
                                  printing::Connection::Open(FTemp / "cups.sock", 300ms);
                              resumed->RunNext(connection,
                                               {"report", 60s, read.stop, {}, {}, read.stall});
                          }
                      }
                  }),
                  row.ended);
        resumed.reset();
        if (row.read == Read::First) continue;
        ASSERT_TRUE(FStore.Find(FPath)) << "the print was forgotten";
        EXPECT_EQ(FStore.Find(FPath)->step, Step::Backs);
        FStore.Forget(FPath);
    }
}

}  // namespace
