// SPDX-License-Identifier: GPL-3.0-or-later
// PDFs for the tests, written with qpdf, and the tools that read results back.
#pragma once

#include <string>
#include <vector>

#include "../support/TempFolder.h"

namespace runfiles_test {

// A page whose only text is its own number, in a standard font, so that pdftotext reads it.
struct PageShape {
    double width = 200;
    double height = 300;
    int rotate = 0;
    bool twoContentStreams = false;  // /Contents an array, the text split across both
    double userUnit = 1;             // written as /UserUnit when not 1
    // What real PDFs hold beyond the number, for what the viewer shows.
    bool oneElementContents = false;  // /Contents [ N 0 R ]
    int fillerLines = 0;              // lines drawn below the number, to make the content large
    std::vector<double> cropBox = {};  // llx lly urx ury, written when given
    std::vector<double> trimBox = {};
    // A word and a block on a layer off by default, and on one shown on screen but not printed.
    bool layers = false;
    int linkTo = 0;       // a link to that page by its page object, when not 0
    int namedLinkTo = 0;  // a link to that page by a named destination, "page N", when not 0
    // A text field holding this, its appearance left to the reader (/NeedAppearances), when not
    // empty; and a ticked check box whose ticked appearance shows "TICKED".
    std::string filledField = {};
    bool tickedBox = false;
};

// OwnerForbidsPrinting: no user password, but the owner's permissions forbid printing.
enum class Lock { None, UserPassword, OwnerPasswordOnly, OwnerForbidsPrinting };

std::vector<PageShape> SamePages(int count, PageShape page = {});
void WritePdf(const std::string& path, const std::vector<PageShape>& pages, Lock lock = Lock::None);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

using test_support::TempFolder;

// Standard output of a command run by the shell; fails the test on a non-zero exit.
std::string RunCommand(const std::string& command);

// The text of each page, by pdftotext, one entry per page, whitespace trimmed.
std::vector<std::string> PageTexts(const std::string& pdf);

struct PageSize {
    double width;
    double height;
    int rotate;
    bool operator==(const PageSize&) const = default;
};
// Every page's box and rotation, by pdfinfo.
std::vector<PageSize> PageSizes(const std::string& pdf);

}  // namespace runfiles_test
