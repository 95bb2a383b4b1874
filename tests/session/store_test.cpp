// SPDX-License-Identifier: GPL-3.0-or-later
// The store keeps one file per document in its folder, written whole or not at all, and reads
// back what it wrote; a file it cannot read is passed over, never trusted.
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>

#include "session.h"
#include "session_test_support.h"

namespace {

using session_test::TempFolder;
using session_test::WriteFile;

// Every field is given a value other than its default, so a round trip that drops or confuses a
// field shows up in ExpectSame.
session::State Sample(const std::string& document, std::int64_t updated) {
    session::State state;
    state.document = document;
    state.size = 1234;
    state.digest = std::string(64, 'a');
    state.documentPages = 13;
    state.perSide = 4;
    state.paper = {true, false};
    state.signature = 2;
    state.copies = 3;
    state.creep = 0.1;
    state.sheetPaper = runfiles::Paper::Letter;
    // The damaged-file cases below depend on 6 being the sheet count these options give: a file
    // saying 5 is refused.
    state.sheets = 6;  // 13 pages at 4 per side are 2 sheets; 3 copies
    // The "%" here is written escaped as "%25", which the bad-escape case below edits into "%ZZ".
    state.printer = "Office %1 laser";
    state.step = session::Step::BacksSent;
    state.job = 42;
    state.updated = updated;
    return state;
}

// Lists the file names in a folder in directory order; the tests only count them or take the
// single one.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Compares field by field, so a failure names the field that did not survive the save.
void ExpectSame(const session::State& a, const session::State& b) {
    EXPECT_EQ(a.document, b.document);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.documentPages, b.documentPages);
    EXPECT_EQ(a.perSide, b.perSide);
    EXPECT_EQ(a.paper.reverseBacks, b.paper.reverseBacks);
    EXPECT_EQ(a.paper.turnBacks, b.paper.turnBacks);
    EXPECT_EQ(a.signature, b.signature);
    EXPECT_EQ(a.copies, b.copies);
    EXPECT_EQ(a.creep, b.creep) << "the sheets are made again from it: exactly the same";
    EXPECT_EQ(a.sheetPaper, b.sheetPaper);
    EXPECT_EQ(a.duplex, b.duplex);
    EXPECT_EQ(a.sheet, b.sheet);
    EXPECT_EQ(a.sheets, b.sheets);
    EXPECT_EQ(a.printer, b.printer);
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.job, b.job);
    EXPECT_EQ(a.updated, b.updated);
}

TEST(Store, ReadsBackWhatItSavedForEachDocumentTheLatestFirst) {
    TempFolder temp;
    const session::Store store(temp / "state/nested");  // made on the first save
    // This name holds a literal "%0A" and a real line break; both must read back unchanged and not
    // be confused with each other.
    const std::string odd = "/home/u/odd %0A name\nwith a line break.pdf";
    store.Save(Sample("/home/u/a.pdf", 100));
    store.Save(Sample(odd, 300));
    store.Save(Sample("/home/u/b.pdf", 200));

    // Saved orders by updated time, newest first: 300, then 200, then 100, not the order of
    // saving.
    std::vector<session::State> saved = store.Saved();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].document, odd);
    EXPECT_EQ(saved[1].document, "/home/u/b.pdf");
    EXPECT_EQ(saved[2].document, "/home/u/a.pdf");
    ExpectSame(saved[0], Sample(odd, 300));

    ASSERT_TRUE(store.Find("/home/u/a.pdf"));
    ExpectSame(*store.Find("/home/u/a.pdf"), Sample("/home/u/a.pdf", 100));
    EXPECT_FALSE(store.Find("/home/u/c.pdf"));

    // Saved again: replaced, not added; no temporary file stays behind.
    session::State again = Sample("/home/u/a.pdf", 400);
    again.step = session::Step::Backs;
    again.job = 0;
    // Saving the same document again replaces its file.
    store.Save(again);
    EXPECT_EQ(store.Find("/home/u/a.pdf")->step, session::Step::Backs);
    // One file for each of the three documents: the replacing save left no temporary file in the
    // folder.
    EXPECT_EQ(Names(store.Folder()).size(), 3u);

    store.Forget("/home/u/a.pdf");
    store.Forget("/home/u/a.pdf");  // nothing to forget is no failure
    EXPECT_FALSE(store.Find("/home/u/a.pdf"));
    EXPECT_EQ(store.Saved().size(), 2u);
    // The remaining session files are readable and writable by their owner only.
    struct stat info {};
    ASSERT_EQ(stat((store.Folder() + "/" + Names(store.Folder())[0]).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the names of the user's files are the user's";
}

TEST(Store, FindsADocumentByAnyPathToIt) {
    TempFolder temp;
    WriteFile(temp / "report.pdf", "x");
    std::filesystem::create_symlink(temp / "report.pdf", temp / "link.pdf");
    const session::Store store(temp / "state");
    // Saved under the canonical path; Find canonicalises the path it is asked about, so a symlink
    // or a "./" in the path still finds the entry.
    store.Save(Sample(std::filesystem::canonical(temp / "report.pdf").string(), 1));
    EXPECT_TRUE(store.Find(temp / "link.pdf"));
    EXPECT_TRUE(store.Find(temp.path() + "/./report.pdf"));
}

TEST(Store, PassesOverFilesItCannotRead) {
    TempFolder temp;
    const session::Store store(temp.path());
    store.Save(Sample("/home/u/good.pdf", 1));
    // The good file's text is the base each damaged variant is made from.
    const std::string good = session_test::ReadText(temp / Names(temp.path())[0]);
    // Replaces the first occurrence of `from`; if `from` is absent, find gives npos and replace
    // throws out_of_range.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each variant breaks one thing: the version line, the length, a value's syntax or range, or a
    // count that disagrees with the other fields.
    const std::vector<std::pair<const char*, std::string>> damaged{
        {"another version", with("session 1", "session 2")},
        {"cut short", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"a relative path", with("document=/", "document=")},
        {"pages per side 3", with("per-side=4", "per-side=3")},
        {"an unknown step", with("step=backs-sent", "step=halfway")},
        {"a number with junk", with("job=42", "job=42x")},
        {"a bad escape", with("%251", "%ZZ1")},
        {"an unknown paper", with("paper=letter", "paper=b5")},
        {"no copies", with("copies=3", "copies=0")},
        {"a creep above 1 mm", with("creep=0.1", "creep=1.5")},
        {"a negative signature", with("signature=2", "signature=-2")},
        {"duplex 2", with("duplex=0", "duplex=2")},
        {"sheets the stack does not have", with("sheets=6", "sheets=5")},
        {"a sheet past the stack", with("sheet=0", "sheet=7")},
        {"a stack past the bound", with("copies=3", "copies=1000000")},
    };
    // The files are named print-N.session after their position, so print-0 holds the newer
    // version.
    int n = 0;
    for (const auto& [name, text] : damaged)
        WriteFile(temp / ("print-" + std::to_string(n++) + ".session"), text);
    std::vector<std::string> setAside;
    // Saved lists the files it passed over in setAside, as their paths now are.
    std::vector<session::State> saved = store.Saved(&setAside);
    ASSERT_EQ(saved.size(), 1u) << "a damaged file was read";
    EXPECT_EQ(saved[0].document, "/home/u/good.pdf");
    // Set aside, not lost, and so said once; a newer version's file is left as it is.
    EXPECT_EQ(setAside.size(), damaged.size() - 1);
    // Every reported path still exists: a damaged file is kept, not deleted.
    for (const std::string& path : setAside) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(temp / "print-0.session")) << "the newer version's";
    // A second read reports nothing, so each damaged file is reported once and the newer version's
    // file not at all.
    setAside.clear();
    EXPECT_EQ(store.Saved(&setAside).size(), 1u);
    EXPECT_TRUE(setAside.empty());
}

TEST(Store, NeverOverwritesANewerVersionsFile) {
    TempFolder temp;
    const session::Store store(temp.path());
    store.Save(Sample("/home/u/a.pdf", 1));
    const std::string path = temp / Names(temp.path())[0];
    std::string newer = session_test::ReadText(path);
    // "session 1" is 9 characters; only the version is changed, so the rest of the file remains
    // valid.
    newer.replace(newer.find("session 1"), 9, "session 2");
    WriteFile(path, newer);
    try {
        // Save refuses to overwrite a newer version's file with a StateFolder failure and leaves
        // its bytes as they were.
        store.Save(Sample("/home/u/a.pdf", 2));
        FAIL() << "a newer version's print was overwritten";
    } catch (const session::Error& error) {
        EXPECT_EQ(error.failure(), session::Failure::StateFolder) << error.what();
    }
    EXPECT_EQ(session_test::ReadText(path), newer);
}

TEST(Store, RemovesTheTemporaryFilesAKilledSaveLeft) {
    TempFolder temp;
    const session::Store store(temp.path());
    // Both files carry the ".print-" prefix of temporary files; they differ only in age.
    WriteFile(temp / ".print-stale1", "half a print");
    WriteFile(temp / ".print-fresh1", "a save under way");
    // Setting the stale file's access and modification times an hour back means only it is taken
    // as left by a killed save; the fresh one may still be in use.
    const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes((temp / ".print-stale1").c_str(), hourAgo), 0);
    store.Save(Sample("/home/u/a.pdf", 1));
    EXPECT_FALSE(std::filesystem::exists(temp / ".print-stale1"));
    EXPECT_TRUE(std::filesystem::exists(temp / ".print-fresh1"));
}

// Counts the reader takes are checked in a width they cannot overflow, and bounded: a stack
// past the bound would make runs of gigabytes.
TEST(Store, ReadsAStackOfManyCopiesUpToTheBound) {
    TempFolder temp;
    const session::Store store(temp.path());
    session::State state = Sample("/home/u/good.pdf", 1);
    // 13 pages at 4 per side make 2 sheets per copy, so MaxStackSheets / 2 copies fill the stack
    // exactly to the bound.
    state.copies = session::MaxStackSheets / 2;
    state.sheets = session::MaxStackSheets;
    store.Save(state);
    ASSERT_EQ(store.Saved().size(), 1u);
    EXPECT_EQ(store.Saved()[0].copies, session::MaxStackSheets / 2);
    state.copies = 1'000'000;  // 2,000,000 sheets: a run of gigabytes
    state.sheets = 2'000'000;
    // Saving beyond the bound succeeds, but reading passes over it; since the save replaced the
    // earlier file, nothing is read back.
    store.Save(state);
    EXPECT_TRUE(store.Saved().empty());
}

// A print kept before the stack options were saved with it is one booklet, printed one side at
// a time: its backs can still be printed.
TEST(Store, AFileWithoutTheStackReadsAsOneBooklet) {
    TempFolder temp;
    const session::Store store(temp.path());
    store.Save(Sample("/home/u/old.pdf", 1));
    const std::string path = temp / Names(temp.path())[0];
    std::string text = session_test::ReadText(path);
    // Each key's line is cut from its leading line break up to, but not including, the next one,
    // which leaves the rest of the file well formed.
    for (const char* key : {"signature=", "copies=", "creep=", "paper=", "duplex="}) {
        const std::size_t at = text.find(std::string("\n") + key);
        ASSERT_NE(at, std::string::npos) << key;
        text.erase(at, text.find('\n', at + 1) - at);
    }
    // Without copies or a signature this is a single booklet, whose 13 pages at 4 per side make 2
    // sheets.
    text.replace(text.find("sheets=6"), 8, "sheets=2");  // one booklet's
    WriteFile(path, text);
    const std::optional<session::State> state = store.Find("/home/u/old.pdf");
    ASSERT_TRUE(state) << text;
    // Each missing key reads as its one-booklet default: no signature, 1 copy, no creep, paper
    // from the first page, not two-sided.
    EXPECT_EQ(state->signature, 0);
    EXPECT_EQ(state->copies, 1);
    EXPECT_EQ(state->creep, 0);
    EXPECT_EQ(state->sheetPaper, runfiles::Paper::FirstPage);
    EXPECT_FALSE(state->duplex);
    EXPECT_EQ(state->step, session::Step::BacksSent);
}

TEST(Store, SavingWhereNoFolderCanBeMadeFailsWithTheFolder) {
    TempFolder temp;
    WriteFile(temp / "file", "");
    // The parent is a regular file, so the state folder cannot be created under it.
    const session::Store store(temp / "file/state");
    try {
        store.Save(Sample("/home/u/a.pdf", 1));
        FAIL() << "saved under a file";
    } catch (const session::Error& error) {
        EXPECT_EQ(error.failure(), session::Failure::StateFolder);
        // The failure message names the folder that could not be made.
        EXPECT_NE(std::string(error.what()).find(temp / "file/state"), std::string::npos)
            << error.what();
    }
}

TEST(Store, TheDefaultFolderFollowsXdgDataHomeElseHome) {
    // The suffix is the desktop id followed by the program name.
    const std::string suffix = std::string("/") + BOOKLET_DESKTOP_ID + "/booklet-planner";
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied, since a later setenv may invalidate the pointers getenv returned.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(session::DefaultStateFolder(), "/x/data" + suffix);
    // An empty XDG_DATA_HOME counts as unset, so the folder falls back to HOME's .local/share.
    setenv("XDG_DATA_HOME", "", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(session::DefaultStateFolder(), "/home/someone/.local/share" + suffix);
    // Each variable is restored as it was, unset again if it was unset, so later tests see the
    // original environment.
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
