// SPDX-License-Identifier: GPL-3.0-or-later
// The last step of writing, on its own: what a name taken or a folder gone between the checks and
// the renames does, and what a process that dies midway leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "fixture.h"
#include "pending_output.h"

namespace {

using runfiles::Failure;
using runfiles::Overwrite;
using runfiles::detail::CommitAll;
using runfiles::detail::PendingOutput;
using namespace runfiles_test;

void WriteInto(PendingOutput& output, const std::string& text) {
    output.Sink()->write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    output.Finish();
}

// Every file under the folder with its contents, and every folder as "NAME/".
std::map<std::string, std::string> Contents(const TempFolder& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        const std::string name = std::filesystem::relative(entry.path(), folder.path()).string();
        if (entry.is_directory()) {
            contents[name + "/"] = "";
        } else {
            contents[name] = ReadFile(entry.path());
        }
    }
    return contents;
}

struct CommitCase {
    const char* name;
    std::map<std::string, std::string> before;  // files there before the outputs are made
    Overwrite overwrite;
    // Done after both outputs are written, before they are committed.
    std::function<void(const TempFolder&)> meanwhile;
    std::optional<Failure> failure;
    std::map<std::string, std::string> after;
};

void PrintTo(const CommitCase& c, std::ostream* out) { *out << c.name; }

class Commit : public ::testing::TestWithParam<CommitCase> {};

// The front goes to a.front.pdf, the back to sub/a.back.pdf.
TEST_P(Commit, LeavesTheFolderAsPromised) {
    const CommitCase& c = GetParam();
    TempFolder folder;
    ::mkdir((folder / "sub").c_str(), 0777);
    for (const auto& [name, text] : c.before) WriteFile(folder / name, text);
    {
        PendingOutput front(folder / "a.front.pdf");
        PendingOutput back(folder / "sub/a.back.pdf");
        WriteInto(front, "new front");
        WriteInto(back, "new back");
        c.meanwhile(folder);
        try {
            CommitAll({&front, &back}, c.overwrite);
            EXPECT_FALSE(c.failure) << "committed";
        } catch (const runfiles::Error& e) {
            EXPECT_EQ(e.failure(), c.failure) << e.what();
            EXPECT_EQ(e.path(), folder / "sub/a.back.pdf");
        }
    }
    EXPECT_EQ(Contents(folder), c.after);
}

const auto kNothing = [](const TempFolder&) {};
// The back's rename then fails: its folder is gone from under its name.
const auto kBackFolderMoved = [](const TempFolder& f) {
    ::rename((f / "sub").c_str(), (f / "moved").c_str());
};

const CommitCase kCommits[] = {
    {"New",
     {},
     Overwrite::No,
     kNothing,
     std::nullopt,
     {{"a.front.pdf", "new front"}, {"sub/", ""}, {"sub/a.back.pdf", "new back"}}},
    // Replacing swaps each output with the file it replaces; once all are in place, the old
    // files go with the temporary names.
    {"Replaced",
     {{"a.front.pdf", "old front"}, {"sub/a.back.pdf", "old back"}},
     Overwrite::Yes,
     kNothing,
     std::nullopt,
     {{"a.front.pdf", "new front"}, {"sub/", ""}, {"sub/a.back.pdf", "new back"}}},
    // A back that appears meanwhile is kept, and the front already in place goes again.
    {"BackTakenMeanwhile",
     {},
     Overwrite::No,
     [](const TempFolder& f) { WriteFile(f / "sub/a.back.pdf", "someone else's"); },
     Failure::OutputExists,
     {{"sub/", ""}, {"sub/a.back.pdf", "someone else's"}}},
    {"BackFailsAfterANewFront",
     {},
     Overwrite::Yes,
     kBackFolderMoved,
     Failure::NoOutputFolder,
     {{"moved/", ""}}},
    // The old front was swapped out by the new one, and is swapped back whole.
    {"BackFailsAfterTheFrontReplacedAFile",
     {{"a.front.pdf", "old front"}},
     Overwrite::Yes,
     kBackFolderMoved,
     Failure::NoOutputFolder,
     {{"a.front.pdf", "old front"}, {"moved/", ""}}},
};
INSTANTIATE_TEST_SUITE_P(Outputs, Commit, ::testing::ValuesIn(kCommits),
                         [](const auto& info) { return std::string(info.param.name); });

// Not finished, not committed: nothing stays behind, whether the output goes out of scope or the
// process is killed while writing.
TEST(PendingOutputAbandoned, LeavesNothing) {
    TempFolder folder;
    {
        PendingOutput front(folder / "a.front.pdf");
        front.Sink()->write(reinterpret_cast<const unsigned char*>("half"), 4);
    }
    EXPECT_TRUE(folder.List().empty());
    const pid_t child = ::fork();
    if (child == 0) {
        PendingOutput front(folder / "a.front.pdf");
        WriteInto(front, "written, never committed");
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(folder.List().empty());
}

// What a killed run left where a file system cannot make unnamed files goes on the next run in
// that folder; a writer's file, held locked, and one just made, stay.
TEST(PendingOutputStale, RemovedWhenNoWriterHoldsIt) {
    TempFolder folder;
    const std::string stale = folder / ".booklet-runs.Abc123";
    const std::string held = folder / ".booklet-runs.Held00";
    const std::string fresh = folder / ".booklet-runs.Fresh0";
    const std::string other = folder / ".booklet-runs.toolong";
    for (const auto& name : {stale, held, fresh, other}) WriteFile(name, "x");
    const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
    for (const auto& name : {stale, held, other}) ::utimensat(AT_FDCWD, name.c_str(), old, 0);
    const int lock = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const pid_t child = ::fork();  // another process: flock locks do not conflict within one
    if (child == 0) {
        { PendingOutput output(folder / "a.front.pdf"); }
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    ::close(lock);
    EXPECT_EQ(folder.List(),
              (std::vector<std::string>{".booklet-runs.Fresh0 1", ".booklet-runs.Held00 1",
                                        ".booklet-runs.toolong 1"}));
}

// A folder others write in may hold another user's stale file: theirs to remove, never ours, even
// when we are root and could.
TEST(PendingOutputStale, AnotherUsersIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody to own the file";
    TempFolder folder;
    const std::string theirs = folder / ".booklet-runs.Their0";
    WriteFile(theirs, "x");
    const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, theirs.c_str(), old, 0), 0);
    ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    { PendingOutput output(folder / "a.front.pdf"); }
    EXPECT_EQ(folder.List(), (std::vector<std::string>{".booklet-runs.Their0 1"}));
}

}  // namespace
