// SPDX-License-Identifier: GPL-3.0-or-later
#include "label_font.h"

#include <qpdf/Buffer.hh>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace runfiles::detail {
namespace {

// Binary search, which works only because kLabelFont.glyphs is sorted by code; a character the
// font lacks throws std::invalid_argument, so LabelString and LabelWidth fail alike on the same
// text.
const LabelGlyph& GlyphFor(char32_t code) {
    const auto& glyphs = kLabelFont.glyphs;
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                     [](const LabelGlyph& g, char32_t c) { return g.code < c; });
    if (it == glyphs.end() || it->code != code)
        throw std::invalid_argument("the label font has no U+" + std::to_string(code));
    return *it;
}

// Four uppercase hex digits of the low 16 bits, the size of one two-byte code: glyph 36 gives
// "0024".
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xffff);
    return text;
}

// Each glyph's Unicode, so that text can be copied and searched.
std::string ToUnicode() {
    std::ostringstream cmap;
    cmap << "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
            "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
    const auto& glyphs = kLabelFont.glyphs;
    // Entries go in blocks of at most 100, the most one beginbfchar block may hold: 250 glyphs
    // give blocks of 100, 100 and 50.
    for (std::size_t from = 0; from < glyphs.size(); from += 100) {
        const std::size_t to = std::min(glyphs.size(), from + 100);
        cmap << to - from << " beginbfchar\n";
        for (std::size_t i = from; i < to; ++i)
            cmap << "<" << Hex4(glyphs[i].glyph) << "> <" << Hex4(glyphs[i].code) << ">\n";
        cmap << "endbfchar\n";
    }
    cmap << "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    return cmap.str();
}

}  // namespace

QPDFObjectHandle MakeLabelFont(QPDF& pdf) {
    // The six capital letters and plus sign mark the embedded font as a subset, as PDF names
    // subset fonts.
    const std::string name = "/BKLTAA+LiberationSans";
    auto file = std::make_shared<Buffer>(kLabelFont.size);
    std::copy_n(kLabelFont.data, kLabelFont.size, file->getBuffer());
    QPDFObjectHandle fontFile = QPDFObjectHandle::newStream(&pdf);
    fontFile.replaceStreamData(file, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    // /Length1 is the length of the TrueType file before any filter, which PDF asks of an embedded
    // TrueType font.
    fontFile.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(
                                                  static_cast<long long>(kLabelFont.size)));

    std::ostringstream descriptor;
    descriptor << "<< /Type /FontDescriptor /FontName " << name << " /Flags 32 /FontBBox ["
               << kLabelFont.box[0] << " " << kLabelFont.box[1] << " " << kLabelFont.box[2] << " "
               << kLabelFont.box[3] << "] /ItalicAngle 0 /Ascent " << kLabelFont.ascent
               << " /Descent " << kLabelFont.descent << " /CapHeight " << kLabelFont.ascent
               << " /StemV 80 >>";
    QPDFObjectHandle fd = QPDFObjectHandle::parse(descriptor.str());
    fd.replaceKey("/FontFile2", fontFile);

    std::ostringstream widths;
    widths << "[";
    // Each glyph gets its own width entry, "gid [advance]"; a glyph left out would take the /DW of
    // 1000.
    for (const LabelGlyph& g : kLabelFont.glyphs)
        widths << " " << g.glyph << " [" << g.advance << "]";
    widths << " ]";
    // With /CIDToGIDMap /Identity each CID is the glyph number itself, so the codes LabelString
    // writes select glyphs directly.
    QPDFObjectHandle cid = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
        " /CIDToGIDMap /Identity /DW 1000 >>");
    cid.replaceKey("/W", QPDFObjectHandle::parse(widths.str()));
    cid.replaceKey("/FontDescriptor", pdf.makeIndirectObject(fd));

    QPDFObjectHandle font = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H >>");
    font.replaceKey("/DescendantFonts",
                    QPDFObjectHandle::newArray({pdf.makeIndirectObject(cid)}));
    // Without this stream the text shows but copies and searches as bare glyph numbers.
    font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, ToUnicode()));
    return pdf.makeIndirectObject(font);
}

std::string LabelString(const std::u32string& text) {
    std::string hex = "<";
    for (const char32_t c : text) hex += Hex4(GlyphFor(c).glyph);
    return hex + ">";
}

double LabelWidth(const std::u32string& text, double size) {
    double width = 0;
    for (const char32_t c : text) width += GlyphFor(c).advance;
    // Advances are in thousandths of the font size: advances 556 and 278 at size 10 give 834 * 10
    // / 1000 = 8.34 points; empty text gives 0.
    return width * size / 1000;
}

}  // namespace runfiles::detail
