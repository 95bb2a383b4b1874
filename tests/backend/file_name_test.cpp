// SPDX-License-Identifier: GPL-3.0-or-later
// The job's title as a file name: whatever the title, the name stays inside the inbox, holds no
// control byte and is valid UTF-8 of limited length.
#include <gtest/gtest.h>

#include "backend.h"
#include "case_name.h"

namespace {

using backend::StemOfTitle;

// One table row: `what` becomes the test's name through CaseName, `title` is what StemOfTitle is
// given and `stem` is what it must return.
struct TitleCase {
    const char* what;
    std::string title;
    std::string stem;
};

// Rows follow the rules. A slash becomes '_' and leading dots or dashes are dropped, so "../../x"
// becomes ".._.._x" and then "_.._x". A title left with nothing becomes "document". Each byte of a
// broken sequence gives its own '_', while a refused whole character gives one. The NUL row passes
// its length, 8, because the literal would otherwise end at the NUL. The overlong row splits its
// literal because 'b' is a hex digit and would join the escape before it.
const TitleCase kTitles[] = {
    {"plain", "Report", "Report"},
    {"pdf suffix dropped", "Report.PDF", "Report"},
    {"other suffix kept", "letter.odt", "letter.odt"},
    {"Cyrillic kept", "Отчёт №2 «итог» — черновик", "Отчёт №2 «итог» — черновик"},
    {"path climbing", "../../x", "_.._x"},
    {"absolute path", "/etc/passwd", "_etc_passwd"},
    {"newlines and tab", "a\nb\r\tc", "a_b__c"},
    {"NUL and escape", std::string("a\0b\x1b[31m", 8), "a_b__31m"},
    {"leading dot hides nothing", ".hidden", "hidden"},
    {"leading dash is no option", "-rf", "rf"},
    {"only dots", "...", "document"},
    {"empty", "", "document"},
    {"C1 control in UTF-8", "a\xc2\x85z", "a_z"},
    {"right-to-left override", "abc\xe2\x80\xaegpj.exe", "abc_gpj.exe"},
    {"overlong slash",
     "a\xc0\xaf"
     "b",
     "a__b"},
    {"truncated sequence at the end", "ab\xd0", "ab_"},
    {"surrogate", "a\xed\xa0\x80z", "a___z"},
    {"emoji", "a\xf0\x9f\x98\x80z", "a_z"},
    {"shell and glob characters", "a;b|c$d*e?f`g", "a_b_c_d_e_f_g"},
};

class Title : public testing::TestWithParam<TitleCase> {};

// Runs once for every row of kTitles.
TEST_P(Title, BecomesTheExpectedStem) { EXPECT_EQ(StemOfTitle(GetParam().title), GetParam().stem); }

// The row names must stay distinct once CaseName has turned every non-alphanumeric byte into '_'.
INSTANTIATE_TEST_SUITE_P(Cases, Title, testing::ValuesIn(kTitles),
                         CaseName<testing::TestParamInfo<TitleCase>>);

// Each title reaches 300 bytes: 300 one-byte units, or 150 two-byte "ж". The stem may end one byte
// short of kMaxTitleBytes only when a two-byte character would not fit. An even size for "ж" shows
// no character was cut in half.
TEST(TitleLength, LongTitlesAreCutOnACharacterBoundary) {
    for (const std::string& unit : {std::string("x"), std::string("ж"), std::string("\n")}) {
        std::string title;
        while (title.size() < 300) title += unit;
        const std::string stem = StemOfTitle(title);
        EXPECT_LE(stem.size(), backend::kMaxTitleBytes) << unit;
        EXPECT_GE(stem.size(), backend::kMaxTitleBytes - 1) << unit;
        if (unit == "ж") {
            EXPECT_EQ(stem.size() % 2, 0u);
        }
    }
}

// The second argument counts earlier attempts: 0 gives the bare name, and n gives "(n+1)".
TEST(InboxName, NumbersLaterAttempts) {
    EXPECT_EQ(backend::InboxName("Report", 0), "Report.pdf");
    EXPECT_EQ(backend::InboxName("Report", 1), "Report (2).pdf");
    EXPECT_EQ(backend::InboxName("Report", 99), "Report (100).pdf");
}

struct CopiesCase {
    const char* what;
    std::string argument;
    int copies;
};

// The print server's COPIES argument as hostile text: only a count of digits counts, bounded.
const CopiesCase kCopies[] = {
    {"one", "1", 1},
    {"three", "3", 3},
    {"the bound", "999", 999},
    {"past the bound", "1000", 999},
    {"far past any int", "99999999999999999999999", 999},
    {"leading zeros", "0003", 3},
    {"zero", "0", 1},
    {"empty", "", 1},
    {"negative", "-3", 1},
    {"sign", "+3", 1},
    {"space", " 3", 1},
    {"trailing text", "3x", 1},
};

class Copies : public testing::TestWithParam<CopiesCase> {};

// Anything but a plain run of digits, and zero too, gives 1. Counts above 999 give 999, even past
// the range of an int.
TEST_P(Copies, AreReadBounded) {
    EXPECT_EQ(backend::CopiesOfArgument(GetParam().argument), GetParam().copies);
}

INSTANTIATE_TEST_SUITE_P(Cases, Copies, testing::ValuesIn(kCopies),
                         CaseName<testing::TestParamInfo<CopiesCase>>);

// A single copy adds nothing to the stem. A title cannot carry the ':' of the count, because
// StemOfTitle turns it into '_'.
TEST(StemWithCopies, NamesMoreThanOneCopyAsNoTitleCan) {
    EXPECT_EQ(backend::StemWithCopies("Report", 1), "Report");
    EXPECT_EQ(backend::StemWithCopies("Report", 3), "Report (копий: 3)");
    // What a title that tries to pass for a count becomes.
    EXPECT_EQ(StemOfTitle("Report (копий: 3)"), "Report (копий_ 3)");
}

}  // namespace
