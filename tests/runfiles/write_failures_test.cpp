// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "fixture.h"
#include "runfiles.h"

namespace {

using runfiles::Document;
using runfiles::Failure;
using runfiles::Options;
using runfiles::Output;
using runfiles::Overwrite;
using namespace runfiles_test;

// A folder with a 5-page input, and the default output names in it.
struct Outputs {
    TempFolder folder;
    std::string input = folder / "in.pdf";
    std::string front = folder / "in.front.pdf";
    std::string back = folder / "in.back.pdf";
    Options options{4, Output::Sheets, {}};
    Overwrite overwrite = Overwrite::No;
    Outputs() { WritePdf(input, SamePages(5)); }
};

struct WriteFailure {
    const char* name;
    std::function<void(Outputs&)> prepare;
    Failure failure;
    const char* reason;
};

void PrintTo(const WriteFailure& c, std::ostream* out) { *out << c.name; }

class WriteRunsFails : public ::testing::TestWithParam<WriteFailure> {};

// The error names the file and the reason; the folder and the input stay exactly as they were.
TEST_P(WriteRunsFails, WritesNothing) {
    const WriteFailure& c = GetParam();
    Outputs s;
    c.prepare(s);
    const auto before = s.folder.List();
    const std::string input = ReadFile(s.input);
    const Document document = Document::Open(s.input);
    try {
        runfiles::WriteRuns(document, s.options, s.front, s.back, s.overwrite);
        FAIL() << "written";
    } catch (const runfiles::Error& e) {
        EXPECT_EQ(e.failure(), c.failure) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind(e.path() + ": ", 0), 0u) << e.what();
    }
    EXPECT_EQ(s.folder.List(), before);
    EXPECT_EQ(ReadFile(s.input), input);
}

const WriteFailure kWriteFailures[] = {
    {"NoFolder", [](Outputs& s) { s.front = s.folder / "nowhere/in.front.pdf"; },
     Failure::NoOutputFolder, "/nowhere does not exist"},
    {"FolderIsAFile",
     [](Outputs& s) {
         WriteFile(s.folder / "file", "x");
         s.back = s.folder / "file/in.back.pdf";
     },
     Failure::NoOutputFolder, "/file is not a folder"},
    {"FrontExists", [](Outputs& s) { WriteFile(s.front, "mine"); }, Failure::OutputExists,
     "in.front.pdf: exists already"},
    {"BackExists", [](Outputs& s) { WriteFile(s.back, "mine"); }, Failure::OutputExists,
     "in.back.pdf: exists already"},
    {"FrontIsTheInput", [](Outputs& s) { s.front = s.input; }, Failure::BadOptions, "is the input"},
    {"BackIsTheInputLinked",
     [](Outputs& s) {
         ::link(s.input.c_str(), (s.folder / "linked.pdf").c_str());
         s.back = s.folder / "linked.pdf";
         s.overwrite = Overwrite::Yes;
     },
     Failure::BadOptions, "is the input"},
    {"BothOutputsOneFile", [](Outputs& s) { s.back = s.folder / "./in.front.pdf"; },
     Failure::BadOptions, "also the front run's output"},
    {"FrontIsAFolder",
     [](Outputs& s) {
         ::mkdir(s.front.c_str(), 0777);
         s.overwrite = Overwrite::Yes;
     },
     Failure::OutputExists, "in.front.pdf: exists already as a folder"},
    {"ThreePerSide", [](Outputs& s) { s.options.perSide = 3; }, Failure::BadOptions,
     "must be 2, 4 or 8"},
};
INSTANTIATE_TEST_SUITE_P(Outputs, WriteRunsFails, ::testing::ValuesIn(kWriteFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs `body` in a child process, optionally as the unprivileged user, and returns its exit
// status: root passes every permission check, and a file size limit should not hit the tests.
int InChild(const std::function<int()>& body, bool asNobody = false) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// 0 when the call throws that failure, 1 for another failure, 2 when it does not throw.
int FailsWith(Failure failure, const std::function<void()>& call) {
    try {
        call();
    } catch (const runfiles::Error& e) {
        return e.failure() == failure ? 0 : 1;
    }
    return 2;
}

// A disk that fills up midway: the file size limit makes a write fail with EFBIG.
TEST(WriteRunsFailsMidway, LeavesNothingBehind) {
    for (const Overwrite overwrite : {Overwrite::No, Overwrite::Yes}) {
        Outputs s;
        WritePdf(s.input, SamePages(40));
        if (overwrite == Overwrite::Yes) WriteFile(s.back, "the old back run");
        const auto before = s.folder.List();
        EXPECT_EQ(InChild([&] {
                      ::signal(SIGXFSZ, SIG_IGN);
                      const rlimit limit{4000, 4000};
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                      return FailsWith(Failure::WriteFailed, [&] {
                          runfiles::WriteRuns(Document::Open(s.input), s.options, s.front, s.back,
                                              overwrite);
                      });
                  }),
                  0);
        EXPECT_EQ(s.folder.List(), before);
    }
}

// A disk that is full: a small file system of its own, mounted where only the child sees it. The
// message says so in words, not in qpdf's or the C library's.
TEST(WriteRunsOnAFullDisk, SaysSoAndLeavesNothingBehind) {
    Outputs s;
    WritePdf(s.input, SamePages(40));
    ::mkdir((s.folder / "disk").c_str(), 0777);
    constexpr int kNoMount = 77;
    const int status = InChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return kNoMount;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", (s.folder / "disk").c_str(), "tmpfs", 0, "size=4k") != 0)
            return kNoMount;
        try {
            runfiles::WriteRuns(Document::Open(s.input), s.options, s.folder / "disk/in.front.pdf",
                                s.folder / "disk/in.back.pdf", Overwrite::No);
        } catch (const runfiles::Error& e) {
            const std::string said = e.what();
            return e.failure() == Failure::WriteFailed &&
                           said == s.folder / "disk/in.front.pdf: cannot be written: no space "
                                                "left on the device" &&
                           ::rmdir((s.folder / "disk").c_str()) != 0 && errno == EBUSY &&
                           std::filesystem::is_empty(s.folder / "disk")
                       ? 0
                       : 1;
        }
        return 2;
    });
    if (status == kNoMount) GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(status, 0);
}

class AsOrdinaryUser : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) return;
        // The child drops to nobody, who must reach the folder.
        ::chmod(s.folder.path().c_str(), 0755);
        ::chmod(s.input.c_str(), 0644);
    }
    int Run(const std::function<int()>& body) {
        return ::geteuid() == 0 ? InChild(body, true) : InChild(body);
    }
    Outputs s;
};

TEST_F(AsOrdinaryUser, ReadOnlyFolderIsRefused) {
    ::chmod(s.folder.path().c_str(), 0555);
    const auto before = s.folder.List();
    EXPECT_EQ(Run([&] {
                  return FailsWith(Failure::OutputNotWritable, [&] {
                      runfiles::WriteRuns(Document::Open(s.input), s.options, s.front, s.back,
                                          Overwrite::No);
                  });
              }),
              0);
    EXPECT_EQ(s.folder.List(), before);
}

TEST_F(AsOrdinaryUser, UnreadableInputIsRefused) {
    ::chmod(s.input.c_str(), 0);
    EXPECT_EQ(Run([&] { return FailsWith(Failure::Unreadable, [&] { Document::Open(s.input); }); }),
              0);
    // The cause goes with it, for a caller to say "no permission" rather than any read error.
    EXPECT_EQ(Run([&] {
                  try {
                      Document::Open(s.input);
                  } catch (const runfiles::Error& e) {
                      return e.systemError() == EACCES ? 0 : 1;
                  }
                  return 2;
              }),
              0);
}

// Replacing: the new runs take the old names, with the mode of a new file, and nothing else
// is left in the folder.
TEST(WriteRunsOverwrite, ReplacesBothAndLeavesNoTemporaryFile) {
    Outputs s;
    WriteFile(s.front, "the old front run");
    WriteFile(s.back, "the old back run");
    const mode_t mask = ::umask(027);
    const Document document = Document::Open(s.input);
    runfiles::WriteRuns(document, s.options, s.front, s.back, Overwrite::Yes);
    ::umask(mask);
    EXPECT_EQ(ReadFile(s.front), runfiles::RunBytes(document, s.options, runfiles::Run::Front));
    EXPECT_EQ(ReadFile(s.back), runfiles::RunBytes(document, s.options, runfiles::Run::Back));
    struct stat info {};
    ::stat(s.front.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(s.folder.List().size(), 3u);
}

// Inputs whose names leave the outputs' names just short of the longest a folder takes (255
// bytes): the temporary files beside them must fit too, whether the outputs are new or replace
// files.
TEST(WriteRunsLongNames, AreWrittenWhenTheOutputsNamesFit) {
    for (const std::size_t length : {238u, 245u}) {
        for (const Overwrite overwrite : {Overwrite::No, Overwrite::Yes}) {
            SCOPED_TRACE(std::to_string(length) + (overwrite == Overwrite::Yes ? ", replacing" : ""));
            TempFolder folder;
            const std::string input = folder / (std::string(length - 4, 'n') + ".pdf");
            WritePdf(input, SamePages(5));
            const runfiles::OutputNames names = runfiles::DefaultOutputNames(input);
            if (overwrite == Overwrite::Yes) {
                WriteFile(names.front, "the old front run");
                WriteFile(names.back, "the old back run");
            }
            const Document document = Document::Open(input);
            const Options options{4, Output::Sheets, {}};
            try {
                runfiles::WriteRuns(document, options, names.front, names.back, overwrite);
            } catch (const runfiles::Error& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(ReadFile(names.front),
                      runfiles::RunBytes(document, options, runfiles::Run::Front));
            EXPECT_EQ(ReadFile(names.back),
                      runfiles::RunBytes(document, options, runfiles::Run::Back));
            EXPECT_EQ(folder.List().size(), 3u);
        }
    }
}

// The same input gives the same bytes, whenever and wherever it is written.
TEST(WriteRunsReproducible, SameInputSameBytes) {
    Outputs a;
    Outputs b;
    for (const Output output : {Output::Pages, Output::Sheets}) {
        a.options.output = b.options.output = output;
        runfiles::WriteRuns(Document::Open(a.input), a.options, a.front, a.back, Overwrite::Yes);
        runfiles::WriteRuns(Document::Open(b.input), b.options, b.front, b.back, Overwrite::Yes);
        EXPECT_EQ(ReadFile(a.front), ReadFile(b.front));
        EXPECT_EQ(ReadFile(a.back), ReadFile(b.back));
        EXPECT_NE(ReadFile(a.front), ReadFile(a.back));
    }
}

TEST(RunBytesFails, SheetOutsideTheBooklet) {
    Outputs s;
    const Document document = Document::Open(s.input);  // 5 pages, 4 per side: 1 sheet
    for (const int sheet : {-1, 2}) {
        EXPECT_EQ(
            FailsWith(Failure::BadOptions,
                      [&] { runfiles::RunBytes(document, s.options, runfiles::Run::Back, sheet); }),
            0)
            << sheet;
    }
}

}  // namespace
