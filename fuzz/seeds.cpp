// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzer's seed corpus into the folder given: small PDFs of the shapes the run files
// library meets, made as the tests make theirs. Usage: runfiles_fuzz_seeds FOLDER
#include <fstream>
#include <iostream>
#include <string>

#include "fixture.h"

using namespace runfiles_test;

namespace {

// Three pages written by hand without a cross-reference table, as damaged files come (qpdf
// rebuilds it on opening), their box, resources and turn inherited from the page tree.
void WriteInherited(const std::string& path) {
    std::string pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    pdf +=
        "2 0 obj << /Type /Pages /Kids [3 0 R 5 0 R 6 0 R] /Count 3 /MediaBox [0 0 300 200] "
        "/Rotate 90 /Resources << /Font << /F1 7 0 R >> >> >> endobj\n";
    pdf += "3 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R >> endobj\n";
    pdf += "4 0 obj << /Length 31 >> stream\nBT /F1 24 Tf 20 20 Td (1) Tj ET\nendstream endobj\n";
    pdf +=
        "5 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R /CropBox [10 10 200 150] >> "
        "endobj\n";
    pdf +=
        "6 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 612 792] >> "
        "endobj\n";
    pdf += "7 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
    pdf += "trailer << /Size 8 /Root 1 0 R >>\n%%EOF\n";
    WriteFile(path, pdf);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: runfiles_fuzz_seeds FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    WritePdf(folder + "/one-page.pdf", SamePages(1));
    WritePdf(folder + "/three-turned.pdf", {{}, {200, 300, 90}, {300, 200, 270}});
    WritePdf(folder + "/five-landscape-two-streams.pdf", SamePages(5, {300, 200, 0, true}));
    WritePdf(folder + "/two-user-unit.pdf", {{100, 150, 0, false, 2}, {100, 150, 180, false, 2}});
    WritePdf(folder + "/nine-pages.pdf", SamePages(9));
    WriteInherited(folder + "/three-inherited.pdf");
    return 0;
}
