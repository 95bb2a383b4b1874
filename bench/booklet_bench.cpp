// SPDX-License-Identifier: GPL-3.0-or-later
// Timings for the largest booklet the count box allows: 999 pages pad to at
// most 1008.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "booklet.h"

namespace {

constexpr int kPages = 1008;

void BM_GetPages(benchmark::State& state) {
    const int pageMode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        booklet::Runs runs = booklet::GetPages(kPages, pageMode);
        benchmark::DoNotOptimize(runs);
    }
}
BENCHMARK(BM_GetPages)->ArgName("pageMode")->DenseRange(0, 2);

// Every page once, in a scattered order so that neither the branch predictor
// nor the caches see the same sheet twice in a row.
std::vector<int> ScatteredPages() {
    std::vector<int> pages;
    for (int i = 0; i < kPages; ++i) pages.push_back(i * 389 % kPages + 1);
    return pages;
}

void BM_Lookup(benchmark::State& state, std::string (*lookup)(int, int)) {
    const std::vector<int> pages = ScatteredPages();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = lookup(pages[i], kPages);
        benchmark::DoNotOptimize(text);
        if (++i == pages.size()) i = 0;
    }
}
BENCHMARK_CAPTURE(BM_Lookup, Fourpages, &booklet::Fourpages);
BENCHMARK_CAPTURE(BM_Lookup, eightpages, &booklet::eightpages);
BENCHMARK_CAPTURE(BM_Lookup, SixTeenpages, &booklet::SixTeenpages);

}  // namespace
