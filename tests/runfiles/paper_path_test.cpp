// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets go through simulated printers of four kinds, are cut into leaves, nested and folded;
// the booklet must read 1..N when the paper path setting matches the printer, and not otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>

#include "fixture.h"
#include "folding.h"
#include "runfiles.h"
#include "sheet_reader.h"

namespace {

using runfiles::Document;
using runfiles::Options;
using runfiles::Output;
using runfiles::PaperPath;
using namespace runfiles_test;

// The pages of the folded booklet in reading order, or nothing if a page stands upside down.
// Each leaf is folded with the face holding its smallest page outside, and the leaves are nested
// by that page, as a person sorting them would.
std::optional<std::vector<int>> Fold(const std::vector<PhysicalSheet>& sheets, int columns,
                                     int rows) {
    std::vector<std::pair<Spread, Spread>> leaves;  // outside, inside
    for (const PhysicalSheet& sheet : sheets) {
        for (auto [a, b] : Leaves(sheet, columns, rows)) {
            for (const int turn : {a.firstTurn, a.secondTurn, b.firstTurn, b.secondTurn}) {
                if (turn != 0) return std::nullopt;
            }
            if (std::min(b.first, b.second) < std::min(a.first, a.second)) std::swap(a, b);
            leaves.push_back({a, b});
        }
    }
    std::sort(leaves.begin(), leaves.end(), [](const auto& x, const auto& y) {
        return std::min(x.first.first, x.first.second) < std::min(y.first.first, y.first.second);
    });
    std::vector<int> pages;
    for (const auto& [outside, inside] : leaves)
        pages.insert(pages.end(), {outside.second, inside.first});
    for (auto it = leaves.rbegin(); it != leaves.rend(); ++it) {
        pages.insert(pages.end(), {it->second.second, it->first.first});
    }
    return pages;
}

struct FoldCase {
    const char* name;
    PageShape page;
    int perSide;
    int pages;  // whole sheets, at least two, so that the order of the backs matters
    int columns;
    int rows;
};

void PrintTo(const FoldCase& c, std::ostream* out) { *out << c.name; }

class PaperPathFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(PaperPathFold, OnlyTheMatchingSettingFolds) {
    const FoldCase& c = GetParam();
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(c.pages, c.page));
    const Document document = Document::Open(folder / "in.pdf");
    std::vector<int> inOrder(static_cast<std::size_t>(c.pages));
    std::iota(inOrder.begin(), inOrder.end(), 1);

    const Printer kPrinters[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Printer& printer : kPrinters) {
        for (const Printer& setting : kPrinters) {
            SCOPED_TRACE(std::string("printer reverses ") + (printer.reversesBacks ? "yes" : "no") +
                         ", turns " + (printer.turnsBacks ? "yes" : "no") + "; setting " +
                         (setting.reversesBacks ? "reverse " : "") +
                         (setting.turnsBacks ? "turn" : ""));
            const Options options{c.perSide, Output::Sheets,
                                  PaperPath{setting.reversesBacks, setting.turnsBacks}};
            WriteFile(folder / "front.pdf",
                      runfiles::RunBytes(document, options, runfiles::Run::Front));
            WriteFile(folder / "back.pdf",
                      runfiles::RunBytes(document, options, runfiles::Run::Back));
            const auto sheets = Print(printer, ReadSheets(folder / "front.pdf"),
                                      ReadSheets(folder / "back.pdf"), c.columns, c.rows);
            const auto booklet = Fold(sheets, c.columns, c.rows);
            const bool matches = printer.reversesBacks == setting.reversesBacks &&
                                 printer.turnsBacks == setting.turnsBacks;
            EXPECT_EQ(booklet == inOrder, matches);
        }
    }
}

const FoldCase kFolds[] = {
    {"Portrait_TwoPerSide", {595, 842, 0}, 2, 12, 2, 1},
    {"Portrait_FourPerSide", {595, 842, 0}, 4, 24, 2, 2},
    {"Portrait_EightPerSide", {595, 842, 0}, 8, 48, 4, 2},
    {"Landscape_TwoPerSide", {842, 595, 0}, 2, 12, 1, 2},
    {"Landscape_FourPerSide", {842, 595, 0}, 4, 16, 2, 2},
    {"Landscape_EightPerSide", {842, 595, 0}, 8, 32, 4, 2},
};
INSTANTIATE_TEST_SUITE_P(Booklets, PaperPathFold, ::testing::ValuesIn(kFolds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
