// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the run files benchmark (bench/runfiles.sh):
//   runfiles_tool make FILE PAGES          a PDF of PAGES pages, each ~30 KB of incompressible
//   image runfiles_tool list PAGES PER-SIDE      the front run's page list runfiles_tool write FILE
//   FOLDER pages|sheets|thick PER-SIDE   both runs, as the program writes them (thick: sheets in
//   signatures of 8 sheets, 2 copies, 0.1 mm creep) runfiles_tool sheet FILE
//   PER-SIDE      sheets 1 and 40's backs as sheets, in memory (a preview):
//                                          the ms of each
//   runfiles_tool manual FILE PAGES        a text-only PDF of PAGES pages, as a manual
//   runfiles_tool measure PROGRAM [ARGS]   runs it; prints "<wall ms> <peak KiB>" of that child
#include <booklet.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "runfiles.h"

namespace {

// One byte per grey pixel at 8 bits, so 174 × 174 = 30276 bytes of image data a page, filled with
// random bytes that compression cannot shrink.
constexpr int kImageSide = 174;  // 174 x 174 grey bytes: ~30 KB a page

// Builds an A4 PDF (595 × 842 points) where each page carries its own noise image and its page
// number, and all pages share one font object.
void Make(const char* path, int pages) {
    QPDF pdf;
    pdf.emptyPDF();
    // Made indirect once, so every page's /F1 refers to this single object rather than each page
    // holding its own copy.
    QPDFObjectHandle font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    // A fixed seed gives the same noise for the same PAGES each time; with the static ID below,
    // repeated makes produce identical files.
    std::mt19937 random(1008);
    QPDFPageDocumentHelper document(pdf);
    for (int n = 1; n <= pages; ++n) {
        // A fresh string for each page, so no two pages hold the same image and none can be
        // shared.
        std::string noise(kImageSide * kImageSide, '\0');
        // The cast keeps only the low byte of each 32-bit draw.
        for (char& c : noise) c = static_cast<char>(random());
        QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, noise);
        image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(kImageSide));
        image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(kImageSide));
        image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
        image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        QPDFObjectHandle images = QPDFObjectHandle::newDictionary();
        images.replaceKey("/Im", image);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        resources.replaceKey("/XObject", images);
        QPDFObjectHandle page = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
        page.replaceKey("/Resources", resources);
        // The cm operator scales the unit-square image to 400 × 400 points with its corner at (97,
        // 300); the number is drawn below it, so page 12 shows "(12) Tj".
        const std::string content = "q 400 0 0 400 97 300 cm /Im Do Q BT /F1 48 Tf 280 100 Td (" +
                                    std::to_string(n) + ") Tj ET\n";
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        // With false, the page is appended after the pages already added, so pages stay in order
        // 1..PAGES.
        document.addPage(QPDFPageObjectHelper(page), false);
    }
    QPDFWriter writer(pdf, path);  // compresses the noise, which stays as large
    // A fixed /ID instead of one derived from the time, so two runs with the same arguments write
    // the same bytes.
    writer.setStaticID(true);
    writer.write();
}

// A manual's pages: text in two shared fonts, ~50 lines each, as TeX writes them.
void MakeManual(const char* path, int pages) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", pdf.makeIndirectObject(QPDFObjectHandle::parse(
                                "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>")));
    fonts.replaceKey("/F2", pdf.makeIndirectObject(QPDFObjectHandle::parse(
                                "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")));
    // The /Font dictionary itself becomes one indirect object, so every page's resources point at
    // the same two fonts.
    fonts = pdf.makeIndirectObject(fonts);
    // A fixed seed keeps the word choice, and so the file, the same from run to run.
    std::mt19937 random(600);
    const char* const words[] = {"the", "booklet", "page", "of", "a", "manual", "prints",
                                 "sheet", "and", "fold", "each", "run", "begin", "document"};
    QPDFPageDocumentHelper document(pdf);
    for (int n = 1; n <= pages; ++n) {
        std::string content = "BT\n";
        for (int line = 0; line < 50; ++line) {
            content += line % 7 == 0 ? "/F2 9 Tf " : "/F1 10 Tf ";
            // Tm sets an absolute position for each line, so no line depends on where the one
            // before it ended.
            content += "1 0 0 1 72 " + std::to_string(770 - line * 14) + " Tm (";
            for (int word = 0; word < 12; ++word) {
                // Each of the 12 words is drawn from the 14-word list by the remainder modulo 14.
                content += words[random() % std::size(words)];
                content += ' ';
            }
            content += ") Tj\n";
        }
        content += "ET\n";
        QPDFObjectHandle page = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        document.addPage(QPDFPageObjectHelper(page), false);
    }
    QPDFWriter writer(pdf, path);
    writer.setStaticID(true);
    writer.write();
}

// Runs argv[0], looked up on PATH, and waits for it; the wall time spans from just before the fork
// to the child's exit, and the peak resident size is the child's own, from wait4.
int Measure(char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A child killed by a signal fails here too, since WIFEXITED is false for it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measure: %s failed\n", argv[0]);
        return 1;
    }
    std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: runfiles_tool make|manual|list|write|sheet|measure ...\n");
    return 2;
}

}  // namespace

// Each command needs its exact argument count; any mismatch, or an unknown command, falls through
// to the usage message with exit code 2.
int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    try {
        if (command == "make" && argc == 4) {
            Make(argv[2], std::atoi(argv[3]));
        } else if (command == "manual" && argc == 4) {
            MakeManual(argv[2], std::atoi(argv[3]));
        } else if (command == "list" && argc == 4) {
            const int perSide = std::atoi(argv[3]);
            // The plan pads the page count. Integer division maps 2, 4 and 8 per side to page
            // modes 0, 1 and 2; for example, 8 / 4 gives 2.
            const auto plan = runfiles::MakePlan(std::atoi(argv[2]), perSide);
            std::puts(booklet::GetPages(plan.paddedPages, perSide / 4).first.c_str());
        } else if (command == "write" && argc == 6) {
            const auto document = runfiles::Document::Open(argv[2]);
            const std::string kind = argv[4];
            // Any kind other than "pages", including "thick", gives sheets output; every field
            // after the output keeps its default until "thick" sets it.
            runfiles::Options options{
                std::atoi(argv[5]),
                kind == "pages" ? runfiles::Output::Pages : runfiles::Output::Sheets,
                {}};
            if (kind == "thick") {
                options.signature = 8;
                options.copies = 2;
                options.creep = 0.1;
            }
            const auto names = runfiles::DefaultOutputNames(argv[2], argv[3]);
            // Overwrite::Yes lets repeated benchmark runs replace the files left by the previous
            // run.
            runfiles::WriteRuns(document, options, names.front, names.back,
                                runfiles::Overwrite::Yes);
        } else if (command == "sheet" && argc == 4) {
            const auto document = runfiles::Document::Open(argv[2]);
            const runfiles::Options options{std::atoi(argv[3]), runfiles::Output::Sheets, {}};
            // The first sheet, then another, as a preview steps through them.
            for (const int sheet : {1, 40}) {
                const auto start = std::chrono::steady_clock::now();
                const std::string bytes =
                    runfiles::RunBytes(document, options, runfiles::Run::Back, sheet);
                const double ms = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                std::printf("%.1f ", ms);
            }
            std::printf("\n");
        } else if (command == "measure") {
            // Only argc >= 3 is checked here, so argv[2] is the program, and the list stays
            // null-terminated as execvp needs.
            return Measure(argv + 2);
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runfiles_tool: %s\n", e.what());
        return 1;
    }
    return 0;
}
