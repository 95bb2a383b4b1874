// SPDX-License-Identifier: GPL-3.0-or-later
// A snapshot keeps the document as it was read, and knows the file again only while it holds the
// same bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "session.h"
#include "session_test_support.h"

namespace {

using session_test::NumberedPdf;
using session_test::TempFolder;
using session_test::WriteFile;

TEST(Snapshot, KeepsTheDocumentAsItWasReadWhateverHappensToTheFile) {
    TempFolder folder;
    const std::string path = folder / "report.pdf";
    WriteFile(path, NumberedPdf(8));
    const session::Snapshot snapshot = session::Snapshot::Take(path);
    EXPECT_EQ(snapshot.PageCount(), 8);
    // The snapshot keeps the canonical path, not the path it was given.
    EXPECT_EQ(snapshot.Path(), std::filesystem::canonical(path).string());
    // Only the digest's length, 64 characters, is checked, not its value.
    EXPECT_EQ(snapshot.Digest().size(), 64u);
    const runfiles::Options options{2, runfiles::Output::Sheets, {}};
    const std::string fronts = runfiles::RunBytes(snapshot.Open(), options, runfiles::Run::Front);

    // After the snapshot, the file is overwritten with a three-page PDF of other text.
    WriteFile(path, NumberedPdf(3, "Other"));
    // Open reads the kept document, not the file on disk: the same fronts and still 8 pages.
    EXPECT_EQ(runfiles::RunBytes(snapshot.Open(), options, runfiles::Run::Front), fronts);
    EXPECT_EQ(snapshot.Open().PageCount(), 8);
}

TEST(Snapshot, KnowsTheFileAgainOnlyWithTheSameBytes) {
    const std::string original = NumberedPdf(4);
    std::string sameSize = original;
    // The length stays the same, so only a comparison of the content can catch this change.
    sameSize[sameSize.find("Page 3")] = 'R';  // "Rage 3": one byte, the length kept
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        bool same;
    };
    // Rewriting the same bytes or touching the timestamps still counts as the same file; any
    // change to the bytes is Changed.
    const std::vector<Case> cases{
        {"untouched", [](const std::string&) {}, true},
        {"only its time changed", [](const std::string& path) { utimes(path.c_str(), nullptr); },
         true},
        {"written again with the same bytes",
         [&](const std::string& path) { WriteFile(path, original); }, true},
        {"replaced by another PDF",
         [](const std::string& path) {
             // The rename replaces the path with a different file holding six pages.
             WriteFile(path + ".new", NumberedPdf(6));
             std::filesystem::rename(path + ".new", path);
         },
         false},
        {"one byte changed in place", [&](const std::string& path) { WriteFile(path, sameSize); },
         false},
    };
    // Out of reach is not changed: the file may come back as it was.
    const std::vector<Case> unreachable{
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }, false},
        {"replaced by a folder",
         [](const std::string& path) {
             // A folder now stands at the file's path, so the path cannot be read as a file at
             // all.
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         false},
    };
    // Both tables go through one loop, each with the failure it expects and a phrase the error
    // message must contain.
    for (const auto& [table, failure, reason] :
         {std::tuple(&cases, session::Failure::Changed, "the file has changed since the fronts"),
          std::tuple(&unreachable, session::Failure::Unreachable, "cannot be read now")})
        for (const Case& c : *table) {
            // Each case gets its own folder and a snapshot of the original bytes, taken before its
            // change is made.
            TempFolder folder;
            const std::string path = folder / "report.pdf";
            WriteFile(path, original);
            const session::Snapshot snapshot = session::Snapshot::Take(path);
            c.change(path);
            try {
                // CheckUnchanged throws session::Error when the file differs or cannot be read; a
                // normal return is right only for the "same" cases.
                snapshot.CheckUnchanged();
                EXPECT_TRUE(c.same) << c.name << ": not seen";
            } catch (const session::Error& error) {
                EXPECT_FALSE(c.same) << c.name << ": " << error.what();
                EXPECT_EQ(error.failure(), failure) << c.name;
                // Beyond the failure kind, the message must carry the table's reason phrase.
                EXPECT_NE(std::string(error.what()).find(reason), std::string::npos)
                    << c.name << ": " << error.what();
            }
        }
}

TEST(Snapshot, AFileThatIsNoDocumentIsRefusedAsTheRunFilesSay) {
    TempFolder folder;
    // notes.pdf is plain text, damaged.pdf has a PDF header but no body, folder.pdf is a
    // directory, and missing.pdf is never made.
    WriteFile(folder / "notes.pdf", "plain text\n");
    WriteFile(folder / "damaged.pdf", "%PDF-1.4\nno body\n");
    std::filesystem::create_directory(folder / "folder.pdf");
    struct Case {
        std::string path;
        runfiles::Failure failure;
    };
    // Each bad path must raise the runfiles failure that matches what is wrong with it, not a
    // session error.
    for (const Case& c : {Case{folder / "missing.pdf", runfiles::Failure::NotFound},
                          Case{folder / "folder.pdf", runfiles::Failure::NotAFile},
                          Case{folder / "notes.pdf", runfiles::Failure::NotPdf},
                          Case{folder / "damaged.pdf", runfiles::Failure::Damaged}}) {
        try {
            session::Snapshot::Take(c.path);
            ADD_FAILURE() << c.path << " taken";
        } catch (const runfiles::Error& error) {
            EXPECT_EQ(error.failure(), c.failure) << error.what();
            // The error reports the path exactly as it was passed in.
            EXPECT_EQ(error.path(), c.path);
        }
    }
}

}  // namespace
