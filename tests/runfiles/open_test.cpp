// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "runfiles.h"

namespace {

using runfiles::Document;
using runfiles::Failure;
using namespace runfiles_test;

// Opening keeps the given path unchanged and counts the pages the file holds.
TEST(Open, ReadsPathAndPageCount) {
    TempFolder folder;
    const std::string path = folder / "seven.pdf";
    WritePdf(path, SamePages(7));
    const Document document = Document::Open(path);
    EXPECT_EQ(document.Path(), path);
    EXPECT_EQ(document.PageCount(), 7);
}

// Only the owner's password: anyone may open it to print it.
TEST(Open, OwnerPasswordOnlyOpens) {
    TempFolder folder;
    const std::string path = folder / "owner.pdf";
    WritePdf(path, SamePages(3), Lock::OwnerPasswordOnly);
    EXPECT_EQ(Document::Open(path).PageCount(), 3);
}

// One way Open must fail: a name for the test, a maker for the bad input, the expected Failure
// kind, and the text the message must start with after the path.
struct OpenFailure {
    const char* name;
    // Makes the input in the folder and returns its path.
    std::function<std::string(const TempFolder&)> make;
    Failure failure;
    const char* reason;
};

// Lets gtest print the case's name rather than its raw bytes.
void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.name; }

class OpenFails : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(OpenFails, NamesTheFileAndTheReason) {
    const OpenFailure& c = GetParam();
    TempFolder folder;
    const std::string path = c.make(folder);
    // Compared after the failed Open, so the folder must hold no more and no fewer entries than
    // before.
    const auto before = folder.List();
    try {
        Document::Open(path);
        FAIL() << "opened";
    } catch (const runfiles::Error& e) {
        EXPECT_EQ(e.failure(), c.failure);
        EXPECT_EQ(e.path(), path);
        // rfind(x, 0) returns 0 only when the message starts with x, so "path: reason" must come
        // first and anything may follow it.
        EXPECT_EQ(std::string(e.what()).rfind(path + ": " + c.reason, 0), 0u) << e.what();
    }
    EXPECT_EQ(folder.List(), before);
}

const OpenFailure kOpenFailures[] = {
    {"Missing", [](const TempFolder& f) { return f / "missing.pdf"; }, Failure::NotFound,
     "no such file"},
    {"MissingFolder", [](const TempFolder& f) { return f / "nowhere/missing.pdf"; },
     Failure::NotFound, "no such file"},
    {"Folder",
     [](const TempFolder& f) {
         ::mkdir((f / "folder.pdf").c_str(), 0777);
         return f / "folder.pdf";
     },
     Failure::NotAFile, "is a folder"},
    {"NotAFile", [](const TempFolder&) { return std::string("/dev/null"); }, Failure::NotAFile,
     "is not a regular file"},
    {"Text",
     [](const TempFolder& f) {
         WriteFile(f / "notes.pdf", "Just some notes, not a PDF at all.\n");
         return f / "notes.pdf";
     },
     Failure::NotPdf, "is not a PDF file"},
    {"Empty",
     [](const TempFolder& f) {
         WriteFile(f / "empty.pdf", "");
         return f / "empty.pdf";
     },
     Failure::NotPdf, "is not a PDF file"},
    {"Damaged",
     [](const TempFolder& f) {
         // Starts with a PDF header, but the catalog's dictionary is never closed and there is no
         // cross-reference table, so it is damaged rather than not a PDF.
         WriteFile(f / "damaged.pdf", "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R\n%%EOF\n");
         return f / "damaged.pdf";
     },
     Failure::Damaged, "is a damaged PDF"},
    {"Truncated",
     [](const TempFolder& f) {
         WritePdf(f / "whole.pdf", SamePages(3));
         const std::string bytes = ReadFile(f / "whole.pdf");
         // The first 40 bytes of a valid file keep the header and lose the rest.
         WriteFile(f / "truncated.pdf", bytes.substr(0, 40));
         return f / "truncated.pdf";
     },
     Failure::Damaged, "is a damaged PDF"},
    {"NoPages",
     [](const TempFolder& f) {
         // A PDF written with an empty page list.
         WritePdf(f / "none.pdf", {});
         return f / "none.pdf";
     },
     Failure::NoPages, "is a PDF without pages"},
    {"Locked",
     [](const TempFolder& f) {
         // A user password is needed even to open it, unlike OwnerPasswordOnly.
         WritePdf(f / "locked.pdf", SamePages(2), Lock::UserPassword);
         return f / "locked.pdf";
     },
     Failure::Locked, "is locked with a password"},
};
// A name holding a newline or other control bytes is quoted, so that the message stays one line.
TEST(OpenFailsForAControlName, SaysItOnOneLine) {
    TempFolder folder;
    // The file is never created, so the expected failure is "no such file". The message must show
    // the path quoted, with the newline and ESC written as \n and \x1b.
    const std::string path = folder / "two\nlines\x1b.pdf";
    try {
        Document::Open(path);
        FAIL() << "opened";
    } catch (const runfiles::Error& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_EQ(std::string(e.what()),
                  "\"" + folder.path() + "/two\\nlines\\x1b.pdf\": no such file");
    }
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Inputs, OpenFails, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
