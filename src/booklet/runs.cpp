// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>

#include "booklet.h"
#include "sheet_layout.h"

namespace booklet {
namespace {

// Beyond this the lists would run to many megabytes; nobody prints that.
constexpr std::int64_t kMaxListedPages = 1'000'000;

// Characters of the longest number in the booklet, with its comma.
std::size_t NumberChars(std::int64_t pages) {
    std::size_t chars = 2;
    for (; pages >= 10; pages /= 10) ++chars;
    return chars;
}

// Front sides of sheets 1..S, or back sides of sheets S..1: the stack goes
// back into the tray unturned, so the sheet printed last comes first again.
std::string Run(const detail::Layout& layout, bool backs) {
    // Each run names half the pages; write into a big enough buffer, then trim.
    // The slack keeps the room handed to each number inside the buffer.
    std::string text(static_cast<std::size_t>(layout.pages / 2) * NumberChars(layout.pages) +
                         detail::kMaxNumberChars,
                     '\0');
    char* out = text.data();
    for (std::int64_t i = 1; i <= layout.sheets; ++i) {
        out = backs ? detail::WriteBack(out, layout, layout.sheets + 1 - i)
                    : detail::WriteFront(out, layout, i);
    }
    text.resize(static_cast<std::size_t>(out - text.data()) - 1);  // drop the last comma
    return text;
}

}  // namespace

Runs GetPages(int pageCount, int pageMode) {
    const auto layout = detail::MakeLayout(pageCount, pageMode);
    if (!layout || layout->pages > kMaxListedPages) return {};
    return {Run(*layout, false), Run(*layout, true)};
}

}  // namespace booklet
