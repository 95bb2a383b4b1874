// SPDX-License-Identifier: GPL-3.0-or-later
#include <utility>

#include "runfiles.h"

namespace runfiles {
namespace {

// One table serves both directions; names are lowercase and matched exactly, so "A4" finds
// nothing.
constexpr std::pair<const char*, Paper> Names[] = {
    {"a5", Paper::A5},         {"a4", Paper::A4},       {"a3", Paper::A3},
    {"letter", Paper::Letter}, {"legal", Paper::Legal},
};

}  // namespace

const char* PaperName(Paper paper) {
    for (const auto& [name, named] : Names)
        if (named == paper) return name;
    // A paper not in the table gets an empty name.
    return "";
}

std::optional<Paper> PaperNamed(const std::string& name) {
    // The first entry with that name wins.
    for (const auto& [named, paper] : Names)
        if (name == named) return paper;
    return std::nullopt;
}

}  // namespace runfiles
