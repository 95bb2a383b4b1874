// SPDX-License-Identifier: GPL-3.0-or-later
#include "printers_p.h"
#include "printing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One sheet size in points and the PWG media name that PwgMediaName is expected to give for it;
// `name` becomes the test's suffix.
struct MediaCase {
    const char* name;
    double width, height;  // points
    const char* pwg;
};

class MediaName : public testing::TestWithParam<MediaCase> {};

// Both orientations of a size give the same name, and whole points (595 x 842) still give A4. A
// size with no standard name gets its millimetres: 348.66 x 25.4 / 72 ≈ 123 and 484.72 x 25.4 / 72
// ≈ 171 give custom_123x171mm_123x171mm.
TEST_P(MediaName, FromTheSheetSizeInPoints) {
    EXPECT_EQ(printing::PwgMediaName(GetParam().width, GetParam().height), GetParam().pwg);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MediaName,
    testing::Values(MediaCase{"A4Portrait", 595.28, 841.89, "iso_a4_210x297mm"},
                    MediaCase{"A4Landscape", 841.89, 595.28, "iso_a4_210x297mm"},
                    MediaCase{"A4RoundedToWholePoints", 595, 842, "iso_a4_210x297mm"},
                    MediaCase{"A5Landscape", 595.28, 419.53, "iso_a5_148x210mm"},
                    MediaCase{"A3", 841.89, 1190.55, "iso_a3_297x420mm"},
                    MediaCase{"Letter", 612, 792, "na_letter_8.5x11in"},
                    MediaCase{"Photo", 283.46, 425.2, "om_small-photo_100x150mm"},
                    MediaCase{"NoStandardSize", 348.66, 484.72, "custom_123x171mm_123x171mm"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Points per millimetre, at 72 points to 25.4 mm, so 297 * Mm ≈ 841.89, A3's short side.
constexpr double Mm = 72 / 25.4;

// What a printer's list of papers says of A3 (297 x 420 mm) and of A4 (210 x 297 mm), each asked
// upright and on its side.
struct PapersCase {
    const char* name;
    std::vector<std::string> media;
    // nullopt means the list cannot tell either way; true or false means it does.
    std::optional<bool> a3;
    std::optional<bool> a4;
};

class PrinterPapers : public testing::TestWithParam<PapersCase> {};

TEST_P(PrinterPapers, SayWhetherASheetFits) {
    // Each sheet is asked both upright and on its side against one expectation, so the answer must
    // not depend on orientation.
    const std::vector<printing::PaperRange> papers = printing::PapersOfMediaNames(GetParam().media);
    EXPECT_EQ(printing::TakesPaper(papers, 297 * Mm, 420 * Mm), GetParam().a3) << "A3";
    EXPECT_EQ(printing::TakesPaper(papers, 420 * Mm, 297 * Mm), GetParam().a3) << "A3 on its side";
    // A document's A4 as most programs write it, in whole points.
    EXPECT_EQ(printing::TakesPaper(papers, 595, 842), GetParam().a4) << "A4";
    EXPECT_EQ(printing::TakesPaper(papers, 842, 595), GetParam().a4) << "A4 on its side";
}

using Media = std::vector<std::string>;
// In CustomRange the maximum of 300 x 430 mm holds A3 (297 x 420). In CustomRangeTooSmallForA3 the
// maximum is 8.5 x 14 in, about 216 x 356 mm: A4 fits, A3 does not. The 5 x 13 in sheet (127 x 330
// mm) in DriversOwnSizes is too narrow for A3. A lone custom_min with no custom_max counts among
// the unknown names.
INSTANTIATE_TEST_SUITE_P(
    Lists, PrinterPapers,
    testing::Values(
        PapersCase{"StandardNames", Media{"iso_a4_210x297mm", "iso_a3_297x420mm"}, true, true},
        PapersCase{"NoA3", Media{"na_letter_8.5x11in", "iso_a4_210x297mm", "iso_a5_148x210mm"},
                   false, true},
        // As a driver gives A4 rounded to whole points, and sizes without a standard name.
        PapersCase{"DriversOwnSizes",
                   Media{"om_a-4-fullbleed_209.9x297.04mm", "custom_5x13in_5x13in"}, false, true},
        PapersCase{"LetterOnlyInInches", Media{"na_letter_8.5x11in", "na_legal_8.5x14in"}, false,
                   false},
        PapersCase{"LongSideFirst", Media{"custom_420x297mm_420x297mm"}, true, false},
        PapersCase{"CustomRange",
                   Media{"iso_a5_148x210mm", "custom_min_100x150mm", "custom_max_300x430mm"}, true,
                   true},
        PapersCase{"CustomRangeTooSmallForA3", Media{"custom_min_3x5in", "custom_max_8.5x14in"},
                   false, true},
        // Unknown names say nothing; a list of only those cannot tell.
        PapersCase{"UnknownAmongKnown", Media{"A3", "iso_a4_210x297mm"}, false, true},
        PapersCase{"OnlyUnknownNames",
                   Media{"A3", "iso_a4", "Letter", "iso_a4_210x297cm", "x_210x297mm",
                         "iso_a4_0x297mm", "iso_a4_210x-297mm", "iso_a4_infxinfmm",
                         "iso_a4_1e3x297mm", "iso_a4_210297mm", "custom_min_3x5in", ""},
                   std::nullopt, std::nullopt},
        PapersCase{"Empty", Media{}, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer gives sizes in hundredths of a millimetre, in media-size-supported or, lacking that,
// in each entry of media-col-database; a range is custom paper.
class PrinterSizes : public testing::TestWithParam<const char*> {};

// The parameter names the attribute that holds the sizes, so the same three sizes are read from
// either place.
TEST_P(PrinterSizes, AreReadFromTheAttributes) {
    const std::string listedIn = GetParam();
    ipp_t* attributes = ippNew();
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-supported", nullptr,
                 "iso_a5_148x210mm");
    ipp_attribute_t* list = nullptr;
    // Builds one size with `addDimensions`. For media-col-database it wraps the size as the
    // media-size member of an entry that also has a margin. It then adds the entry to the
    // attribute in `listedIn`.
    const auto addSize = [&](auto addDimensions) {
        ipp_t* size = ippNew();
        addDimensions(size);
        ipp_t* entry = size;
        if (listedIn == "media-col-database") {
            entry = ippNew();
            ippAddCollection(entry, IPP_TAG_ZERO, "media-size", size);
            ippAddInteger(entry, IPP_TAG_ZERO, IPP_TAG_INTEGER, "media-top-margin", 0);
            ippDelete(size);
        }
        // The first entry creates the attribute. Each later entry is set at index
        // ippGetCount(list), one past the last value, which appends it.
        if (!list)
            list = ippAddCollection(attributes, IPP_TAG_PRINTER, listedIn.c_str(), entry);
        else
            ippSetCollection(attributes, &list, ippGetCount(list), entry);
        ippDelete(entry);
    };
    addSize([](ipp_t* size) {  // A4
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", 21000);
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", 29700);
    });
    addSize([](ipp_t* size) {  // custom paper up to 216 x 356 mm
        ippAddRange(size, IPP_TAG_ZERO, "x-dimension", 7620, 21590);
        ippAddRange(size, IPP_TAG_ZERO, "y-dimension", 12700, 35560);
    });
    // This size has an x-dimension but no y-dimension. The three papers asserted below are
    // therefore A5 from media-supported, the fixed A4 and the custom range.
    addSize([](ipp_t* size) {  // without its length: passed over
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", 29700);
    });
    const std::vector<printing::PaperRange> papers = printing::PapersOf(attributes);
    ippDelete(attributes);
    ASSERT_EQ(papers.size(), 3u);
    // A5 is given only by name in media-supported, never as a size.
    EXPECT_EQ(printing::TakesPaper(papers, 148 * Mm, 210 * Mm), true) << "A5, by its name";
    EXPECT_EQ(printing::TakesPaper(papers, 595, 842), true) << "A4";
    // 200 x 340 mm lies within the range of 76.2–215.9 by 127–355.6 mm and matches no fixed size.
    EXPECT_EQ(printing::TakesPaper(papers, 200 * Mm, 340 * Mm), true) << "within the range";
    // A3 is wider and longer than the range's maximum and matches no fixed size. The list knows
    // its papers, so the answer is false, not nullopt.
    EXPECT_EQ(printing::TakesPaper(papers, 297 * Mm, 420 * Mm), false) << "A3";
}

INSTANTIATE_TEST_SUITE_P(Lists, PrinterSizes,
                         testing::Values("media-size-supported", "media-col-database"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // hyphens are dropped: "media-col-database" becomes
                             // "mediacoldatabase".
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
