// SPDX-License-Identifier: GPL-3.0-or-later
// Whole stacks on every kind of printer: signatures x pages per side x copies x paper path, and
// printers that print both sides. The printed stack is taken as it comes, cut into copies and
// signatures, each signature's sheets cut and nested, each leaf folded with its front outside,
// and the signatures read one after the other: every copy must read 1..N once, the blank pages
// only at the end of the last signature.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fixture.h"
#include "folding.h"
#include "runfiles.h"
#include "sheet_reader.h"

namespace {

using runfiles::Document;
using runfiles::Options;
using runfiles::Output;
using runfiles::Paper;

using namespace runfiles_test;

// A signature's sheets, cut all at once: the leaves of each cell position make a pile, and the
// piles are nested in reading order of the front, the first sheet's leaf outermost in each.
// Read as a booklet, or nothing if a page stands upside down.
std::optional<std::vector<int>> ReadSignature(const std::vector<PhysicalSheet>& sheets, int columns,
                                              int rows) {
    std::vector<std::vector<std::pair<Spread, Spread>>> cut;
    for (const PhysicalSheet& sheet : sheets) cut.push_back(Leaves(sheet, columns, rows));
    std::vector<std::pair<Spread, Spread>> nested;  // outside (the front), inside
    for (std::size_t pile = 0; pile < cut.front().size(); ++pile) {
        for (const auto& leaves : cut) nested.push_back(leaves[pile]);
    }
    std::vector<int> pages;
    for (const auto& [outside, inside] : nested) {
        // An empty cell has no up.
        for (const Spread& spread : {outside, inside}) {
            if ((spread.first != 0 && spread.firstTurn != 0) ||
                (spread.second != 0 && spread.secondTurn != 0))
                return std::nullopt;
        }
        pages.insert(pages.end(), {outside.second, inside.first});
    }
    for (auto it = nested.rbegin(); it != nested.rend(); ++it)
        pages.insert(pages.end(), {it->second.second, it->first.first});
    return pages;
}

// The stack as it lies after printing, read copy by copy, signature by signature.
std::optional<std::vector<std::vector<int>>> ReadCopies(const std::vector<PhysicalSheet>& stack,
                                                        int copies, int perSignature, int columns,
                                                        int rows) {
    const std::size_t perCopy = stack.size() / static_cast<std::size_t>(copies);
    std::vector<std::vector<int>> read;
    for (std::size_t copy = 0; copy < stack.size(); copy += perCopy) {
        std::vector<int> pages;
        for (std::size_t first = 0; first < perCopy;
             first += static_cast<std::size_t>(perSignature)) {
            const auto from = stack.begin() + static_cast<std::ptrdiff_t>(copy + first);
            const auto to = stack.begin() + static_cast<std::ptrdiff_t>(
                                                copy + std::min(perCopy, first + perSignature));
            const auto signature = ReadSignature({from, to}, columns, rows);
            if (!signature) return std::nullopt;
            pages.insert(pages.end(), signature->begin(), signature->end());
        }
        read.push_back(pages);
    }
    return read;
}

struct StackCase {
    const char* name;
    PageShape page;
    int perSide;
    Paper paper;
    int columns;
    int rows;
};

void PrintTo(const StackCase& c, std::ostream* out) { *out << c.name; }

class StackFold : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackFold, EveryCopyReadsInOrderOnEveryPrinter) {
    const StackCase& c = GetParam();
    constexpr int kSheets = 7;
    const int pages = kSheets * 2 * c.perSide - 3;
    TempFolder folder;
    WritePdf(folder / "in.pdf", SamePages(pages, c.page));
    const Document document = Document::Open(folder / "in.pdf");
    std::vector<int> inOrder(static_cast<std::size_t>(kSheets * 2 * c.perSide), 0);
    for (int n = 1; n <= pages; ++n) inOrder[static_cast<std::size_t>(n - 1)] = n;

    const auto sheetsOf = [&](const Options& options, runfiles::Run run) {
        WriteFile(folder / "run.pdf", runfiles::RunBytes(document, options, run));
        return ReadSheets(folder / "run.pdf");
    };
    for (const int signature : {0, 1, 3}) {
        for (const int copies : {1, 2}) {
            Options options;
            options.perSide = c.perSide;
            options.output = Output::Sheets;
            options.sheetPaper = c.paper;
            options.signature = signature;
            options.copies = copies;
            const int perSignature = signature == 0 ? kSheets : signature;
            const auto expect = [&](const std::vector<PhysicalSheet>& stack, bool right) {
                const auto read = ReadCopies(stack, copies, perSignature, c.columns, c.rows);
                EXPECT_EQ(read == std::vector<std::vector<int>>(copies, inOrder), right);
            };
            for (const bool reverses : {false, true}) {
                for (const bool turns : {false, true}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "signature " << signature << ", copies " << copies
                                 << ", printer reverses " << reverses << ", turns " << turns);
                    options.paper = {reverses, turns};
                    expect(Print({reverses, turns}, sheetsOf(options, runfiles::Run::Front),
                                 sheetsOf(options, runfiles::Run::Back), c.columns, c.rows),
                           true);
                }
            }
            // Both sides at once: the booklet comes out right over the edge named, and only
            // over that one.
            options.paper = {};
            const auto sides = sheetsOf(options, runfiles::Run::Duplex);
            const Edge named =
                runfiles::DuplexEdgeOf(document, options) == runfiles::DuplexEdge::Long
                    ? Edge::Long
                    : Edge::Short;
            for (const Edge edge : {Edge::Long, Edge::Short}) {
                SCOPED_TRACE(::testing::Message()
                             << "signature " << signature << ", copies " << copies
                             << ", duplex over the " << (edge == Edge::Long ? "long" : "short")
                             << " edge");
                expect(PrintBothSides(edge, sides, c.columns, c.rows), edge == named);
            }
        }
    }
}

const StackCase kStacks[] = {
    {"Portrait_TwoPerSide", {595, 842, 0}, 2, Paper::FirstPage, 2, 1},
    {"Portrait_FourPerSide", {595, 842, 0}, 4, Paper::FirstPage, 2, 2},
    {"Portrait_EightPerSide", {595, 842, 0}, 8, Paper::FirstPage, 4, 2},
    {"Landscape_TwoPerSide", {842, 595, 0}, 2, Paper::FirstPage, 1, 2},
    {"Landscape_FourPerSide", {842, 595, 0}, 4, Paper::FirstPage, 2, 2},
    {"Landscape_EightPerSide", {842, 595, 0}, 8, Paper::FirstPage, 4, 2},
    {"Portrait_FourPerSide_OnLetter", {420, 595, 0}, 4, Paper::Letter, 2, 2},
    {"Landscape_TwoPerSide_OnA3", {842, 595, 0}, 2, Paper::A3, 1, 2},
};
INSTANTIATE_TEST_SUITE_P(Stacks, StackFold, ::testing::ValuesIn(kStacks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
