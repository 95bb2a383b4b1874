// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: cuts a TrueType font down to the glyphs of Latin and Russian text and writes
// it as C++ source, with each character's glyph and advance, for PDFs the library makes itself.
//   booklet-subset-font FONT.ttf OUT.cpp
// Glyph numbers stay those of the font (the others are left empty), so that a PDF can address
// glyphs by number (Identity) with the widths and Unicode of this table.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads big-endian with a bounds check; U32 reads through two U16 calls, so it is bounds-checked
// too.
std::uint16_t U16(const Bytes& b, std::size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("font truncated");
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) << 16 | U16(b, at + 2);
}
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xffff);
}
void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

struct Font {
    Bytes data;
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> tables;  // offset, length

    // A missing table gives empty bytes, so the first U16 on it throws "font truncated".
    Bytes Table(const std::string& tag) const {
        const auto it = tables.find(tag);
        if (it == tables.end()) return {};
        const auto [offset, length] = it->second;
        if (offset + length > data.size()) throw std::runtime_error("table " + tag + " truncated");
        return Bytes(data.begin() + offset, data.begin() + offset + length);
    }
};

// The table count is read at offset 4. The 16-byte table records start at 12, each holding the
// tag, then the offset at +8 and the length at +12.
Font Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string(path) + ": cannot be read");
    Font font;
    font.data.assign(std::istreambuf_iterator<char>(in), {});
    const int count = U16(font.data, 4);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
        const std::string tag(font.data.begin() + static_cast<long>(at),
                              font.data.begin() + static_cast<long>(at) + 4);
        font.tables[tag] = {U32(font.data, at + 8), U32(font.data, at + 12)};
    }
    return font;
}

// The glyph of a character by the Windows Unicode cmap (format 4); 0 when there is none.
std::uint16_t GlyphOf(const Bytes& cmap, char32_t code) {
    // Walks the encoding records (8 bytes each, from offset 4) for platform 3 and encoding 1, and
    // uses only a format 4 subtable.
    const int count = U16(cmap, 2);
    for (int i = 0; i < count; ++i) {
        const std::size_t record = 4 + 8 * static_cast<std::size_t>(i);
        if (U16(cmap, record) != 3 || U16(cmap, record + 2) != 1) continue;
        const std::size_t sub = U32(cmap, record + 4);
        if (U16(cmap, sub) != 4) continue;
        // The count is stored doubled. The end codes start at sub + 14, and the start codes follow
        // one reserved 16-bit pad after them (the + 2).
        const std::size_t segments = U16(cmap, sub + 6) / 2;
        const std::size_t ends = sub + 14, starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        for (std::size_t s = 0; s < segments; ++s) {
            const std::uint16_t end = U16(cmap, ends + 2 * s), start = U16(cmap, starts + 2 * s);
            if (code > end || code < start) continue;
            const std::uint16_t delta = U16(cmap, deltas + 2 * s);
            const std::uint16_t range = U16(cmap, ranges + 2 * s);
            // With no range offset the glyph is code + delta modulo 65536. For example, code 0x41
            // with delta 0xFFE3 gives 65 + 65507 = 65572, which is glyph 36.
            if (range == 0) return static_cast<std::uint16_t>(code + delta);
            // The range offset counts from its own slot in the array, so the glyph index lies
            // range bytes past that slot, plus two bytes per code after start.
            const std::size_t at = ranges + 2 * s + range + 2 * (code - start);
            const std::uint16_t glyph = U16(cmap, at);
            return glyph == 0 ? 0 : static_cast<std::uint16_t>(glyph + delta);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) throw std::runtime_error("usage: booklet-subset-font FONT.ttf OUT.cpp");
    const Font font = Read(argv[1]);
    Bytes head = font.Table("head"), hhea = font.Table("hhea"), maxp = font.Table("maxp");
    const Bytes hmtx = font.Table("hmtx"), loca = font.Table("loca"), glyf = font.Table("glyf");
    const Bytes cmap = font.Table("cmap");
    // These read numGlyphs (maxp 4), indexToLocFormat (head 50), unitsPerEm (head 18) and
    // numberOfHMetrics (hhea 34).
    const int glyphs = U16(maxp, 4);
    const bool longLoca = U16(head, 50) == 1;
    const int unitsPerEm = U16(head, 18);
    const int metrics = U16(hhea, 34);
    auto offsetOf = [&](int g) -> std::size_t {
        const auto i = static_cast<std::size_t>(g);
        // Short loca entries store half the offset.
        return longLoca ? U32(loca, 4 * i) : 2u * U16(loca, 2 * i);
    };
    // Each metric is 4 bytes with the advance first; glyphs past the last metric take that last
    // advance.
    auto advanceOf = [&](int g) { return U16(hmtx, 4 * static_cast<std::size_t>(g < metrics ? g : metrics - 1)); };

    std::vector<char32_t> codes;
    // Printable ASCII 0x20..0x7e, then Cyrillic U+0410..U+044F.
    for (char32_t c = 0x20; c < 0x7f; ++c) codes.push_back(c);
    for (char32_t c = 0x410; c < 0x450; ++c) codes.push_back(c);
    for (const char32_t c : {U'Ё', U'ё', U'«', U'»', U'—', U'…', U'№'}) codes.push_back(c);

    std::map<char32_t, std::uint16_t> glyphOf;
    // Glyph 0 is always kept.
    std::set<int> keep{0};
    for (const char32_t c : codes) {
        const std::uint16_t g = GlyphOf(cmap, c);
        // A character the font lacks stops the build rather than mapping to glyph 0.
        if (g == 0) throw std::runtime_error("the font has no glyph for U+" + std::to_string(c));
        glyphOf[c] = g;
        keep.insert(g);
    }
    // The parts of composite glyphs, and theirs.
    std::vector<int> todo(keep.begin(), keep.end());
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        const std::size_t at = offsetOf(g), end = offsetOf(g + 1);
        // An empty glyph, or one whose contour count is not negative, has no components.
        if (end <= at || static_cast<std::int16_t>(U16(glyf, at)) >= 0) continue;
        // Components start after the 10-byte glyph header, each beginning with its flags and glyph
        // index.
        std::size_t p = at + 10;
        // Starting with 0x20 (more components) runs the body at least once; the loop then goes on
        // while each component's flags keep 0x20 set.
        for (std::uint16_t flags = 0x20; flags & 0x20;) {
            flags = U16(glyf, p);
            const int part = U16(glyf, p + 2);
            if (keep.insert(part).second) todo.push_back(part);
            // This skips the flags, the index and the two arguments, which are 16-bit each when
            // flag 1 is set and bytes otherwise.
            p += 4 + ((flags & 1) ? 4 : 2);
            // A transform follows: 2 bytes for one scale (8), 4 for x and y scales (0x40), 8 for a
            // 2 by 2 matrix (0x80).
            p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        }
    }

    Bytes newGlyf, newLoca;
    // Every glyph number keeps a loca entry. A dropped glyph gets the same offset as the next one,
    // so its length is 0. Kept glyphs are padded to 4 bytes.
    for (int g = 0; g < glyphs; ++g) {
        Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
        if (!keep.count(g)) continue;
        newGlyf.insert(newGlyf.end(), glyf.begin() + static_cast<long>(offsetOf(g)),
                       glyf.begin() + static_cast<long>(offsetOf(g + 1)));
        while (newGlyf.size() % 4) newGlyf.push_back(0);
    }
    // This closing entry gives loca its glyphs + 1 entries and bounds the last glyph.
    Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    Set16(head, 50, 1);  // long offsets
    Set16(head, 8, 0);   // the checksum adjustment, made below
    Set16(head, 10, 0);

    std::map<std::string, Bytes> out{{"head", head}, {"hhea", hhea}, {"maxp", maxp},
                                     {"hmtx", hmtx}, {"loca", newLoca}, {"glyf", newGlyf}};
    // Hinting tables are carried over only when the font has them.
    for (const char* hinting : {"cvt ", "fpgm", "prep"})
        if (font.tables.count(hinting)) out[hinting] = font.Table(hinting);

    // Sums big-endian 32-bit words of the zero-padded table, wrapping modulo 2^32.
    auto checksum = [](const Bytes& b) {
        std::uint32_t sum = 0;
        Bytes padded = b;
        while (padded.size() % 4) padded.push_back(0);
        for (std::size_t i = 0; i < padded.size(); i += 4) sum += U32(padded, i);
        return sum;
    };
    Bytes file;
    const auto count = static_cast<std::uint32_t>(out.size());
    // power is the largest power of two not above count, and log is its exponent. For 6 tables:
    // power 4 and log 2, giving searchRange 64 and rangeShift 96 - 64 = 32.
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    Put32(file, 0x00010000);
    Put16(file, count);
    Put16(file, power * 16);
    Put16(file, log);
    Put16(file, count * 16 - power * 16);
    // Table data begins after the 12-byte header and one 16-byte record per table.
    std::uint32_t offset = 12 + 16 * count;
    std::size_t headAt = 0;
    for (const auto& [tag, table] : out) {  // std::map keeps the tags sorted, as fonts want
        file.insert(file.end(), tag.begin(), tag.end());
        Put32(file, checksum(table));
        Put32(file, offset);
        Put32(file, static_cast<std::uint32_t>(table.size()));
        if (tag == "head") headAt = offset;
        // Offsets advance by the padded length, matching the padding in the data loop below, which
        // walks the same map in the same order.
        offset += static_cast<std::uint32_t>((table.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, table] : out) {
        file.insert(file.end(), table.begin(), table.end());
        while (file.size() % 4) file.push_back(0);
    }
    // head's adjustment was zeroed above, so both its directory checksum and this whole-file sum
    // are taken without it, as TrueType requires.
    const std::uint32_t adjustment = 0xB1B0AFBA - checksum(file);
    Set16(file, headAt + 8, adjustment >> 16);
    Set16(file, headAt + 10, adjustment & 0xffff);

    std::FILE* cpp = std::fopen(argv[2], "w");
    if (!cpp) throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
    std::fprintf(cpp, "// Made by booklet-subset-font from %s.\n#include \"label_font.h\"\n\n"
                      "namespace runfiles::detail {\n\nconst unsigned char kLabelFontData[] = {",
                 argv[1]);
    for (std::size_t i = 0; i < file.size(); ++i)
        std::fprintf(cpp, "%s%u,", i % 24 ? "" : "\n", file[i]);
    std::fprintf(cpp, "\n};\n\nconst LabelFont kLabelFont = {\n    kLabelFontData, %zu,\n",
                 file.size());
    // Converts to 1000 units per em, truncating; for example, 1229 units at 2048 per em gives
    // 1229000 / 2048 = 600.
    auto scaled = [&](int units) { return units * 1000 / unitsPerEm; };
    // The font's bounding box (head 36..42), then ascender and descender (hhea 4 and 6), all
    // signed.
    std::fprintf(cpp, "    {%d, %d, %d, %d}, %d, %d,\n    {\n",
                 scaled(static_cast<std::int16_t>(U16(head, 36))),
                 scaled(static_cast<std::int16_t>(U16(head, 38))),
                 scaled(static_cast<std::int16_t>(U16(head, 40))),
                 scaled(static_cast<std::int16_t>(U16(head, 42))),
                 scaled(static_cast<std::int16_t>(U16(hhea, 4))),
                 scaled(static_cast<std::int16_t>(U16(hhea, 6))));
    // Entries come out in code point order, as the map keeps them.
    for (const auto& [code, g] : glyphOf)
        std::fprintf(cpp, "        {0x%x, %u, %d},\n", static_cast<unsigned>(code), g,
                     scaled(advanceOf(g)));
    std::fprintf(cpp, "    }};\n\n}  // namespace runfiles::detail\n");
    // Buffered writes can first fail at fclose, so its result decides the exit status.
    return std::fclose(cpp) == 0 ? 0 : 1;
} catch (const std::exception& e) {
    // Any failure prints one line with the tool's name and exits with 1.
    std::fprintf(stderr, "booklet-subset-font: %s\n", e.what());
    return 1;
}
