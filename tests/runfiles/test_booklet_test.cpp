// SPDX-License-Identifier: GPL-3.0-or-later
// The test booklet speaks Russian: each page names, as pdftotext reads it, the sheet and side it
// belongs on, in a font the PDF carries itself.
#include <gtest/gtest.h>

#include <regex>

#include "fixture.h"
#include "runfiles.h"

namespace {

using namespace runfiles_test;

TEST(TestBooklet, EachPageSaysItsSheetAndSideInRussian) {
    TempFolder folder;
    WriteFile(folder / "booklet.pdf", runfiles::TestBookletPdf(2));
    const std::vector<std::string> pages = PageTexts(folder / "booklet.pdf");
    // 8 pages: 8,1 | 2,7 on sheet 1 and 6,3 | 4,5 on sheet 2; the texts come without spaces.
    const std::vector<std::string> expected = {
        "лист1из2,лицеваясторона", "лист1из2,оборот", "лист2из2,лицеваясторона",
        "лист2из2,оборот",         "лист2из2,оборот", "лист2из2,лицеваясторона",
        "лист1из2,оборот",         "лист1из2,лицеваясторона"};
    ASSERT_EQ(pages.size(), expected.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_NE(pages[i].find(expected[i]), std::string::npos) << pages[i];
        EXPECT_NE(pages[i].find(std::to_string(i + 1)), std::string::npos) << pages[i];
        EXPECT_FALSE(std::regex_search(pages[i], std::regex("[A-Za-z]"))) << pages[i];
    }
    // The words stand apart, as written.
    const std::string text = RunCommand("pdftotext -f 1 -l 1 '" + folder / "booklet.pdf" + "' -");
    EXPECT_NE(text.find("лист 1 из 2, лицевая сторона"), std::string::npos) << text;
}

// The label font travels with the PDF, cut down: any printer draws it the same.
TEST(TestBooklet, CarriesItsLabelFont) {
    TempFolder folder;
    for (const int perSide : {2, 4, 8}) {
        SCOPED_TRACE(perSide);
        const std::string pdf = runfiles::TestBookletPdf(perSide);
        EXPECT_LT(pdf.size(), 100u * 1024);
        WriteFile(folder / "booklet.pdf", pdf);
        const std::string fonts = RunCommand("pdffonts '" + folder / "booklet.pdf" + "'");
        EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\+LiberationSans\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes)")))
            << fonts;
        EXPECT_EQ(runfiles::TestBookletPdf(perSide), pdf);  // the same bytes every time
    }
}

}  // namespace
