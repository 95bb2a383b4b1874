// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile inputs, each with the mode it once failed in: every one is refused as
// damaged in one line, or makes the runs that a sound PDF meaning the same thing makes, byte for
// byte, in every mode. Inputs the fuzzer found join this table.
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>
#include <functional>
#include <optional>

#include "fixture.h"
#include "runfiles.h"

namespace {

using runfiles::Document;
using runfiles::Failure;
using runfiles::Options;
using runfiles::Output;
using runfiles::Run;
using namespace runfiles_test;

const std::string kSoundPage = "/MediaBox [0 0 595 842] /Resources << /Font << /F1 7 0 R >> >>";
const std::string kLetterPage = "/MediaBox [0 0 612 792] /Resources << /Font << /F1 7 0 R >> >>";

// Three pages of text, written by hand as a damaged file would be: qpdf rebuilds the missing
// cross-reference table on opening. `first` and `last` are the first and last pages' keys besides
// /Type, /Parent and /Contents.
std::string ThreePages(
    const std::string& first, const std::string& last = kSoundPage,
    const std::string& kids = "3 0 R 5 0 R 8 0 R", const std::string& more = {},
    const std::string& font = "/Type /Font /Subtype /Type1 /BaseFont /Helvetica") {
    std::string pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    pdf += "2 0 obj << /Type /Pages /Kids [" + kids + "] /Count 3 >> endobj\n";
    const auto page = [&](int object, const std::string& keys, int number) {
        const std::string text = "BT /F1 40 Tf 100 400 Td (" + std::to_string(number) + ") Tj ET";
        pdf += std::to_string(object) + " 0 obj << /Type /Page /Parent 2 0 R " + keys +
               " /Contents " + std::to_string(object + 1) + " 0 R >> endobj\n";
        pdf += std::to_string(object + 1) + " 0 obj << /Length " + std::to_string(text.size()) +
               " >> stream\n" + text + "\nendstream endobj\n";
    };
    page(3, first, 1);
    page(5, kSoundPage, 2);
    pdf += "7 0 obj << " + font + " >> endobj\n";
    page(8, last, 3);
    pdf += more;
    return pdf + "trailer << /Size 11 /Root 1 0 R >>\n%%EOF\n";
}

// A page tree `depth` levels deep, with its one page at the bottom.
std::string DeepPageTree(int depth) {
    std::string pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    pdf += "2 0 obj << /Type /Pages /Kids [10 0 R] /Count 1 >> endobj\n";
    for (int level = 0; level < depth; ++level) {
        const int object = 10 + level;
        pdf += std::to_string(object) + " 0 obj << /Type /Pages /Parent " +
               std::to_string(level == 0 ? 2 : object - 1) + " 0 R /Kids [" +
               std::to_string(object + 1) + " 0 R] /Count 1 >> endobj\n";
    }
    pdf += std::to_string(10 + depth) + " 0 obj << /Type /Page /Parent " +
           std::to_string(9 + depth) + " 0 R /MediaBox [0 0 595 842] >> endobj\n";
    return pdf + "trailer << /Root 1 0 R >>\n%%EOF\n";
}

// The pages' font with a /Widths that is the first of a chain of `length` arrays, each holding
// the next.
std::string ChainUnderAFont(int length) {
    std::string chain;
    for (int link = 0; link < length; ++link) {
        chain +=
            std::to_string(100 + link) + " 0 obj [" + std::to_string(101 + link) + " 0 R] endobj\n";
    }
    chain += std::to_string(100 + length) + " 0 obj [1] endobj\n";
    return ThreePages(kSoundPage, kSoundPage, "3 0 R 5 0 R 8 0 R", chain,
                      "/Type /Font /Subtype /Type1 /BaseFont /Helvetica /Widths 100 0 R");
}

// The first page's font a copy of the others', in object `object`.
std::string FirstPageWithItsOwnFont(long object) {
    const std::string font = std::to_string(object) + " 0 ";
    return ThreePages("/MediaBox [0 0 595 842] /Resources << /Font << /F1 " + font + "R >> >>",
                      kSoundPage, "3 0 R 5 0 R 8 0 R",
                      font + "obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n");
}

struct DamagedCase {
    const char* name;
    std::function<std::string()> damaged;
    // The sound PDF that means the same, or nothing when the input must be refused as damaged.
    std::function<std::optional<std::string>()> meaning;
    const char* foundIn;  // the mode it failed in, for the record
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

const auto kRefused = [] { return std::optional<std::string>(); };
std::function<std::string()> First(const std::string& keys) {
    return [keys] { return ThreePages(keys); };
}
std::function<std::optional<std::string>()> SameAsFirst(const std::string& keys) {
    return [keys] { return std::optional<std::string>(ThreePages(keys)); };
}

const DamagedCase kDamaged[] = {
    // Sheets divided by a grid of no columns (SIGFPE): readers take a page without a usable box
    // as US Letter.
    {"NoMediaBox", First("/Resources << /Font << /F1 7 0 R >> >>"), SameAsFirst(kLetterPage),
     "sheets"},
    {"EmptyMediaBox", First("/MediaBox [0 0 0 0] /Resources << /Font << /F1 7 0 R >> >>"),
     SameAsFirst(kLetterPage), "sheets"},
    {"MediaBoxAName", First("/MediaBox /Letter /Resources << /Font << /F1 7 0 R >> >>"),
     SameAsFirst(kLetterPage), "sheets"},
    {"MediaBoxOfThreeNumbers", First("/MediaBox [0 0 595] /Resources << /Font << /F1 7 0 R >> >>"),
     SameAsFirst(kLetterPage), "sheets"},
    {"MediaBoxNumberUnreadable",
     First("/MediaBox [0 0 595 1e999] /Resources << /Font << /F1 7 0 R >> >>"),
     SameAsFirst(kLetterPage), "sheets"},
    {"MediaBoxNumberOf400Digits",
     First("/MediaBox [0 0 595 1" + std::string(400, '0') +
           ".5] /Resources << /Font << /F1 7 0 R >> >>"),
     SameAsFirst(kLetterPage), "sheets"},
    // A blank page copied from such a last page had /MediaBox [0 0 inf 792].
    {"LastPageBoxOf400Digits",
     [] {
         return ThreePages(kSoundPage, "/MediaBox [0 0 1" + std::string(400, '0') +
                                           ".5 792] /Resources << /Font << /F1 7 0 R >> >>");
     },
     [] { return std::optional<std::string>(ThreePages(kSoundPage, kLetterPage)); }, "pages"},
    // A /Kids entry naming no object: a null page in the page tree, or a crash in sheets.
    {"FirstKidMissing", [] { return ThreePages(kSoundPage, kSoundPage, "30 0 R 5 0 R 8 0 R"); },
     kRefused, "sheets"},
    {"MiddleKidMissing", [] { return ThreePages(kSoundPage, kSoundPage, "3 0 R 30 0 R 8 0 R"); },
     kRefused, "pages"},
    // qpdf crashes writing a copied page tree node (SIGSEGV): it stays behind.
    {"FontIsThePageTree",
     First("/MediaBox [0 0 595 842] /Resources << /Font << /F1 7 0 R /F2 2 0 R >> >>"),
     SameAsFirst(kSoundPage), "sheets"},
    {"FontIsAPage",
     First("/MediaBox [0 0 595 842] /Resources << /Font << /F1 7 0 R /F2 5 0 R >> >>"),
     SameAsFirst(kSoundPage), "sheets"},
    // A page drawn unturned at half size in a cell laid out for a turned one.
    {"RotateMinus90", First(kSoundPage + " /Rotate -90"), SameAsFirst(kSoundPage + " /Rotate 270"),
     "sheets"},
    {"Rotate450", First(kSoundPage + " /Rotate 450"), SameAsFirst(kSoundPage + " /Rotate 90"),
     "sheets"},
    {"Rotate45", First(kSoundPage + " /Rotate 45"), SameAsFirst(kSoundPage), "sheets"},
    {"RotateAName", First(kSoundPage + " /Rotate /Left"), SameAsFirst(kSoundPage), "sheets"},
    // A page of no size at all (SIGFPE): readers take such a unit as none.
    {"UserUnitZero", First(kSoundPage + " /UserUnit 0"), SameAsFirst(kSoundPage), "sheets"},
    // The highest object number there is: sheets made their forms in the input, where no number
    // was left for them, and blamed the output.
    {"FontIsTheHighestObject", [] { return FirstPageWithItsOwnFont(2147483647); },
     [] { return std::optional<std::string>(FirstPageWithItsOwnFont(12)); }, "sheets"},
    // Stack overflows inside qpdf's recursion.
    {"PageTreeTwentyThousandDeep", [] { return DeepPageTree(20000); }, kRefused, "pages"},
    {"ChainOfArraysUnderAFont", [] { return ChainUnderAFont(100000); }, kRefused, "sheets"},
};

class DamagedInput : public ::testing::TestWithParam<DamagedCase> {};

void ExpectDamaged(const std::function<void()>& call) {
    try {
        call();
        ADD_FAILURE() << "not refused";
    } catch (const runfiles::Error& e) {
        EXPECT_EQ(e.failure(), Failure::Damaged) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
}

// Every mode: both output kinds at each pages per side, both runs.
void ForEveryMode(const std::function<void(const Options&, runfiles::Run)>& check) {
    for (const Output output : {Output::Pages, Output::Sheets}) {
        for (const int perSide : {2, 4, 8}) {
            for (const runfiles::Run run : {Run::Front, Run::Back}) {
                SCOPED_TRACE((output == Output::Pages ? "pages, " : "sheets, ") +
                             std::to_string(perSide) + " per side, " +
                             (run == Run::Front ? "front" : "back"));
                check({perSide, output, {}}, run);
            }
        }
    }
}

// Refused on opening, or else by every run; or the same bytes as the sound PDF in every mode.
TEST_P(DamagedInput, IsRefusedOrMeansWhatASoundOneMeans) {
    const DamagedCase& c = GetParam();
    TempFolder folder;
    WriteFile(folder / "damaged.pdf", c.damaged());
    const std::optional<std::string> meaning = c.meaning();
    if (!meaning) {
        std::optional<Document> damaged;
        try {
            damaged.emplace(Document::Open(folder / "damaged.pdf"));
        } catch (const runfiles::Error&) {
            ExpectDamaged([&] { Document::Open(folder / "damaged.pdf"); });
            return;
        }
        ForEveryMode([&](const Options& options, runfiles::Run run) {
            ExpectDamaged([&] { runfiles::RunBytes(*damaged, options, run); });
        });
        return;
    }
    WriteFile(folder / "sound.pdf", *meaning);
    const Document damaged = Document::Open(folder / "damaged.pdf");
    const Document sound = Document::Open(folder / "sound.pdf");
    ForEveryMode([&](const Options& options, runfiles::Run run) {
        EXPECT_EQ(runfiles::RunBytes(damaged, options, run),
                  runfiles::RunBytes(sound, options, run));
    });
}

INSTANTIATE_TEST_SUITE_P(Inputs, DamagedInput, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
