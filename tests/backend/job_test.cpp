// SPDX-License-Identifier: GPL-3.0-or-later
// The root part of the backend: it refuses the system's own accounts, writes only printable
// lines to the server's log, and ends the job user's part at its deadlines whatever that part
// does, so that the job ends in bounded time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "backend.h"
#include "case_name.h"

namespace {

using backend::Report;

TEST(FirstUserId, ReadFromLoginDefs) {
    const struct {
        const char* what;
        const char* text;
        uid_t first;
    } cases[] = {
        {"usual", "MAIL_DIR /var/mail\nUID_MIN\t\t\t 1000\nUID_MAX 60000\n", 1000},
        {"other value", "UID_MIN 500\n", 500},
        {"indented, with a comment after", "  UID_MIN 2000 # people\n", 2000},
        {"last one counts", "UID_MIN 500\nUID_MIN 1500\n", 1500},
        {"commented out", "#UID_MIN 10\n", 1000},
        {"other key of that start", "UID_MINIMUM 10\nSYS_UID_MIN 100\n", 1000},
        {"not a number", "UID_MIN ten\n", 1000},
        {"too large", "UID_MIN 99999999999\n", 1000},
        {"zero is never a user", "UID_MIN 0\n", 1},
        {"empty", "", 1000},
        {"no line end", "UID_MIN 1200", 1200},
    };
    for (const auto& c : cases) EXPECT_EQ(backend::FirstUserId(c.text), c.first) << c.what;
}

TEST(LogText, OneLineOfPrintableText) {
    const struct {
        const char* what;
        std::string text;
        std::size_t limit;
        std::string line;
    } cases[] = {
        {"plain", "alice", 64, "alice"},
        {"Cyrillic kept", "Отчёт", 64, "Отчёт"},
        {"new line", "a\nERROR: forged", 64, "a?ERROR: forged"},
        {"escape and NUL", std::string("a\x1b[31m\0b", 8), 64, "a?[31m?b"},
        {"C1 control", "a\xc2\x85z", 64, "a??z"},
        {"broken UTF-8", "a\xd0", 64, "a?"},
        {"cut on a character", "ЖЖЖ", 5, "ЖЖ..."},
        {"cut ASCII", "abcdef", 3, "abc..."},
    };
    for (const auto& c : cases) EXPECT_EQ(backend::LogText(c.text, c.limit), c.line) << c.what;
}

// What the job user's part does in each case, with deadlines of a second each.
struct PartCase {
    const char* what;
    void (*part)(int report);
    bool stored, opened, cancelled;
    const char* said;
};

void Pause() {
    for (;;) pause();
}
const PartCase kParts[] = {
    {"stores and the program opens it",
     [](int r) {
         backend::SendReport(r, Report::kStored, "");
         backend::SendReport(r, Report::kOpened, "");
     },
     true, true, false, ""},
    {"stores, the program is away",
     [](int r) {
         backend::SendReport(r, Report::kStored, "");
         backend::SendReport(r, Report::kWaiting, "no program");
     },
     true, false, false, "no program"},
    {"refuses",
     [](int r) { backend::SendReport(r, Report::kRefused, "the inbox is a symlink"); }, false,
     false, false, "the inbox is a symlink"},
    {"ends without a word", [](int) {}, false, false, false, "ended without storing"},
    {"stores, then hangs",
     [](int r) {
         backend::SendReport(r, Report::kStored, "");
         Pause();
     },
     true, false, false, "did not answer within 1 s"},
    {"stores, then is stopped",
     [](int r) {
         backend::SendReport(r, Report::kStored, "");
         raise(SIGSTOP);
     },
     true, false, false, "did not answer within 1 s"},
    {"is stopped before storing", [](int) { raise(SIGSTOP); }, false, false, false,
     "storing took over 1 s"},
    {"hangs while storing, then is cancelled",
     [](int) {
         kill(getppid(), SIGTERM);
         Pause();
     },
     false, false, true, "cancelled"},
    {"a forged report line stays one line",
     [](int r) { backend::SendReport(r, Report::kRefused, "a\nSstored"); }, false, false, false,
     "a Sstored"},
};

class Part : public testing::TestWithParam<PartCase> {};

TEST_P(Part, EndsInBoundedTime) {
    const PartCase& c = GetParam();
    const auto start = std::chrono::steady_clock::now();
    const backend::Outcome outcome = backend::RunSupervised(c.part, -1, {1, 1});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(outcome.stored, c.stored);
    EXPECT_EQ(outcome.opened, c.opened);
    EXPECT_EQ(outcome.cancelled, c.cancelled);
    EXPECT_NE(outcome.why.find(c.said), std::string::npos) << outcome.why;
    // Two deadlines of a second and a second's grace for a cancelled part; the bound is what
    // the backend promises, with room for a loaded machine, and far below the server's hours.
    EXPECT_LT(took, std::chrono::seconds(30));
}

INSTANTIATE_TEST_SUITE_P(Cases, Part, testing::ValuesIn(kParts),
                         CaseName<testing::TestParamInfo<PartCase>>);

// The part gets the descriptor it is to read and its report pipe, and nothing else of the
// server's (its back and side channels), nor the server's log as its stderr.
TEST(PartDescriptors, OnlyTheKeptOnesStayOpen) {
    const int kept = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int other = open("/dev/null", O_RDONLY);
    ASSERT_GE(kept, 0);
    ASSERT_GE(other, 0);
    const backend::Outcome outcome = backend::RunSupervised(
        [kept, other](int r) {
            const bool keptOpen = fcntl(kept, F_GETFD) >= 0;
            const bool otherOpen = fcntl(other, F_GETFD) >= 0;
            const bool stderrQuiet = isatty(STDERR_FILENO) == 0;
            backend::SendReport(r, Report::kRefused,
                                std::string(keptOpen ? "kept " : "") +
                                    (otherOpen ? "other " : "") + (stderrQuiet ? "quiet" : ""));
        },
        kept, {5, 5});
    close(kept);
    close(other);
    EXPECT_EQ(outcome.why, "kept quiet");
}

}  // namespace
