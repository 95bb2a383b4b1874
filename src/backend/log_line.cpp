// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "backend.h"

namespace backend {
namespace {

// The length of the valid UTF-8 sequence of a printable character at the start of `text`; 0 for
// a control byte or a broken sequence.
std::size_t PrintableLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) return 0;
    // C1 controls, U+0080 to U+009F, are control bytes too.
    if (lead == 0xc2 && static_cast<unsigned char>(text[1]) < 0xa0) return 0;
    return length;
}

}  // namespace

std::string LogText(std::string_view text, std::size_t limit) {
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = PrintableLength(text.substr(at));
        if (line.size() + std::max<std::size_t>(length, 1) > limit) {
            line += "...";
            break;
        }
        if (length == 0)
            line.push_back('?');
        else
            line.append(text.substr(at, length));
        at += std::max<std::size_t>(length, 1);
    }
    return line;
}

}  // namespace backend
