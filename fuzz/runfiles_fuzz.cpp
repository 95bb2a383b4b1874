// SPDX-License-Identifier: GPL-3.0-or-later
// The run files library fed arbitrary bytes as a PDF. The input's last two bytes choose the mode,
// so that the fuzzer reaches every one of them: pages or sheets, 2, 4 or 8 per side, the front,
// back or duplex run, whole or one sheet, and the paper paths, signatures, copies, creep and
// standard paper. PDF readers ignore bytes after the end, and so does qpdf.
// A finding is a crash, a hang, a failure that is not an Error of one line, or a run that is not
// a readable PDF with the pages the stack says, each a page of a finite, non-empty box.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runfiles.h"

namespace {

using runfiles::Document;
using runfiles::Options;
using runfiles::Output;
using runfiles::Run;

struct Mode {
    Options options;
    Run run = Run::Front;
    bool oneSheet = false;
};

Mode ModeOf(const std::uint8_t* data, std::size_t size) {
    const unsigned choice = size >= 1 ? data[size - 1] : 0;
    const unsigned extras = size >= 2 ? data[size - 2] : 0;
    Mode mode;
    Options& options = mode.options;
    options.output = choice % 2 == 0 ? Output::Pages : Output::Sheets;
    options.perSide = 2 << (choice / 2 % 3);
    mode.run = static_cast<Run>(choice / 6 % 3);
    mode.oneSheet = choice / 18 % 2 == 1;
    options.paper.reverseBacks = extras & 1;
    options.paper.turnBacks = extras & 2;
    options.copies = (extras & 4) ? 2 : 1;
    options.signature = (extras & 8) ? 1 : 0;
    if (options.output == Output::Sheets) {
        // They shape the sheets only, and are refused on run files.
        options.creep = (extras & 16) ? 0.3 : 0;
        options.sheetPaper = (extras & 32) ? runfiles::Paper::A5 : runfiles::Paper::FirstPage;
    }
    return mode;
}

// The pages of a run: each side's document pages in pages mode, one per side in sheets mode; a
// duplex run holds both sides of each sheet.
int ExpectedPages(int sheets, const Mode& mode) {
    const int sides = mode.run == Run::Duplex ? 2 * sheets : sheets;
    return mode.options.output == Output::Pages ? sides * mode.options.perSide : sides;
}

// Each page a page with a box of finite numbers and some area; the input's own oddities inside
// the pages' contents and resources pass through as they are.
bool SoundPage(QPDFPageObjectHelper& page) {
    QPDFObjectHandle object = page.getObjectHandle();
    if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Page")) return false;
    QPDFObjectHandle box = object.getKey("/MediaBox");
    if (!box.isArray() || box.getArrayNItems() != 4) return false;
    double corners[4];
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle corner = box.getArrayItem(i);
        if (!corner.isNumber()) return false;
        corners[i] = corner.getNumericValue();
        if (!std::isfinite(corners[i])) return false;
    }
    return corners[2] != corners[0] && corners[3] != corners[1];
}

void CheckRun(const std::string& bytes, int expectedPages) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("run", bytes.data(), bytes.size());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (static_cast<int>(pages.size()) != expectedPages) std::abort();
    for (QPDFPageObjectHelper& page : pages) {
        if (!SoundPage(page)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    std::optional<Document> document;
    try {
        document.emplace(Document::FromBytes("fuzz.pdf", bytes));
    } catch (const runfiles::Error&) {
        return 0;
    }
    Mode mode = ModeOf(data, size);
    runfiles::Stack stack;
    try {
        stack = runfiles::MakeStack(document->PageCount(), mode.options);
    } catch (const runfiles::Error&) {
        // A signature larger than the booklet: the plain booklet instead.
        mode.options.signature = 0;
        stack = runfiles::MakeStack(document->PageCount(), mode.options);
    }
    try {
        const std::string run =
            runfiles::RunBytes(*document, mode.options, mode.run, mode.oneSheet ? stack.sheets : 0);
        CheckRun(run, ExpectedPages(mode.oneSheet ? 1 : stack.sheets, mode));
    } catch (const runfiles::Error& e) {
        // Refused in one line is a sound answer to a damaged input.
        if (std::string(e.what()).find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
