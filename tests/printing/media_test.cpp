// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing.h"

#include <gtest/gtest.h>

namespace {

struct MediaCase {
    const char* name;
    double width, height;  // points
    const char* pwg;
};

class MediaName : public testing::TestWithParam<MediaCase> {};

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
