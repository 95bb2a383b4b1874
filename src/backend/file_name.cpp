// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <optional>

#include "backend.h"

namespace backend {
namespace {

// Continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of the UTF-8 sequence at the start of `text` and its length; nullopt for a
// broken, overlong or surrogate sequence, whose first byte then counts as one character.
std::optional<char32_t> DecodeOne(std::string_view text, std::size_t& length) {
    // `text` must not be empty; `length` stays 1 unless a whole valid sequence is found, so a
    // caller always advances.
    const auto lead = static_cast<unsigned char>(text[0]);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t extra;
    char32_t value;
    // 110xxxxx leads two bytes, 1110xxxx three, 11110xxx four; a stray continuation byte or 0xF8
    // and above is broken.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // The sequence is cut off by the end of the title.
    if (text.size() <= extra) return std::nullopt;
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) return std::nullopt;
        // For "Ж", D0 96: 0xD0 & 0x1F is 0x10, then (0x10 << 6) | 0x16 gives 0x416.
        value = (value << 6) | (byte & 0x3F);
    }
    // The smallest value each length may encode; less is overlong, so C0 AF, which decodes to '/'
    // (0x2F), is refused.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    length = extra + 1;
    return value;
}

bool IsAllowed(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
        // Neither '/' nor ':' is listed, so a stem holds no path separator and no colon of the
        // kind StemWithCopies uses.
        return std::u32string_view(U" -_.,()+!&'").find(c) != std::u32string_view::npos;
    }
    return (c >= 0x00C0 && c <= 0x024F)     // Latin letters with marks
           || (c >= 0x0370 && c <= 0x03FF)  // Greek
           || (c >= 0x0400 && c <= 0x04FF)  // Cyrillic
           || c == 0x00AB || c == 0x00BB    // « »
           || c == 0x2013 || c == 0x2014    // – —
           || c == 0x2116;                  // №
}

// Case-insensitive on the last four bytes, so "Scan.PDF" loses its extension too.
bool EndsWithPdf(const std::string& stem) {
    if (stem.size() < 4) return false;
    std::string tail = stem.substr(stem.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".pdf";
}

}  // namespace

std::string StemOfTitle(std::string_view title) {
    std::string stem;
    for (std::size_t at = 0; at < title.size();) {
        std::size_t length;
        const std::optional<char32_t> c = DecodeOne(title.substr(at), length);
        const bool keep = c && IsAllowed(*c);
        const std::size_t added = keep ? length : 1;
        // Checked before appending, so a multi-byte letter is never split: with 119 bytes kept, a
        // two-byte Cyrillic letter ends the loop at 119, and the rest of the title is dropped.
        if (stem.size() + added > kMaxTitleBytes) break;
        if (keep)
            stem.append(title.substr(at, length));
        else
            stem.push_back('_');
        at += length;
    }
    // The extension goes before trimming, so "Scan .pdf" becomes "Scan " and then "Scan".
    if (EndsWithPdf(stem)) stem.resize(stem.size() - 4);
    // Leading spaces, dots and hyphens are all stripped ("..-report" becomes "report"); npos means
    // nothing else was left, and the stem is emptied.
    const std::size_t first = stem.find_first_not_of(" .-");
    stem.erase(0, first == std::string::npos ? stem.size() : first);
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    return stem.empty() ? std::string("document") : stem;
}

std::string InboxName(const std::string& stem, int attempt) {
    // Attempt 1 gives " (2)", so numbering counts the first name as one.
    if (attempt == 0) return stem + ".pdf";
    return stem + " (" + std::to_string(attempt + 1) + ").pdf";
}

int CopiesOfArgument(std::string_view text) {
    // An empty text, or one with a sign or space, is not a count.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return 1;
    // Saturates: any count past the bound, however many digits it has, is the bound.
    int copies = 0;
    // Clamping at each step keeps `copies` at most 999, so the multiplication never overflows:
    // "12345" goes 1, 12, 123, 999, 999.
    for (const char digit : text) copies = std::min(copies * 10 + (digit - '0'), kMaxCopies);
    // All zeros, as in "000", mean one copy.
    return copies > 0 ? copies : 1;
}

std::string StemWithCopies(const std::string& stem, int copies) {
    if (copies <= 1) return stem;
    return stem + " (копий: " + std::to_string(copies) + ")";
}

}  // namespace backend
