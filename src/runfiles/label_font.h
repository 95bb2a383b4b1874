// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A font for the labels of PDFs the library makes itself, such as the test booklet: Liberation
// Sans cut down at build time to Latin and Russian letters, digits and punctuation, and written
// into a PDF as a Type 0 font whose codes are its glyph numbers.
#include <qpdf/QPDF.hh>

#include <cstddef>
#include <string>
#include <vector>

namespace runfiles::detail {

struct LabelGlyph {
    char32_t code;
    unsigned glyph;
    int advance;  // in thousandths of the font size
};

struct LabelFont {
    const unsigned char* data;  // the TrueType file
    std::size_t size;
    int box[4];  // in thousandths of the font size
    int ascent;
    int descent;
    std::vector<LabelGlyph> glyphs;  // sorted by code
};
extern const LabelFont kLabelFont;

// The font as a PDF font object of `pdf`, with the widths and Unicode of every glyph it has.
QPDFObjectHandle MakeLabelFont(QPDF& pdf);

// `text` as a string operand of Tj for that font, "<...>"; throws std::invalid_argument for a
// character the font lacks.
std::string LabelString(const std::u32string& text);
// Its width in points at `size`.
double LabelWidth(const std::u32string& text, double size);

}  // namespace runfiles::detail
