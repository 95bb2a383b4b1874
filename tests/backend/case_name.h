// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table row's description as the name of its parameterised test.
#include <cctype>
#include <string>

template <typename Info>
std::string CaseName(const Info& info) {
    std::string name;
    for (char c : std::string(info.param.what))
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name;
}
