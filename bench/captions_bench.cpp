// SPDX-License-Identifier: GPL-3.0-or-later
// A message that no caption reacts to, sent to an edit through a chain of eight linked captions:
// the time of one trip down the chain, and the heap allocations it makes, counted by this
// program's own operator new (none are expected).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Edit.h"
#include "Forms.h"
#include "PCBButton.h"

namespace {

std::atomic<long> allocations{0};

constexpr UINT Unheeded = WM_USER + 1;

// Sends the message for as long as the benchmark runs and reports the allocations per message.
void SendThrough(benchmark::State& state, HWND window) {
    const long before = allocations.load();
    // Making the form and the edit allocated; if nothing was counted, nothing would be.
    if (before == 0) state.SkipWithError("operator new is not this program's");
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(window, Unheeded, 0, 0));
    state.counters["allocations/msg"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

// The edit alone, for comparison.
void BM_MessageToABareEdit(benchmark::State& state) {
    TOwned<TForm> form(new TForm(nullptr));
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    SendThrough(state, edit->Handle());
}
BENCHMARK(BM_MessageToABareEdit);

// Labels and buttons taking turns, as both kinds share one chain.
void BM_MessageThroughEightCaptions(benchmark::State& state) {
    TOwned<TForm> form(new TForm(nullptr));
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    for (int i = 0; i < 8; ++i) {
        if (i % 2 == 0)
            (new TPCBLabel(form.get()))->SetControl(edit);
        else
            (new TPCBButton(form.get()))->SetControl(edit);
    }
    SendThrough(state, edit->Handle());
}
BENCHMARK(BM_MessageThroughEightCaptions);

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
