// Paging through the quote-part grid of a full file: one page of ten rows
// redrawn per iteration, forward through the 1500 lots and round again.
#include <benchmark/benchmark.h>

#include <string>

#include "data/store.hpp"
#include "maintenance/quote_part_grid.hpp"
#include "platform/graphics.hpp"
#include "ui/screen.hpp"

namespace {

// Refills the shared data::store, since the grid calls take no store and the paging reads its lot
// count from there. Lots are numbered from 1, so slot 0 of the array is left alone.
void fillFullFile() {
    auto& s = data::store;
    data::clearStoreRecords();
    s.lotCount = data::MAX_LOTS;
    for (int i = 1; i <= data::MAX_LOTS; ++i) {
        data::Lot& lot = s.lots[static_cast<std::size_t>(i)];
        lot.number = std::to_string(i);
        // Letter and digit cycle separately: lot 27 gives 'A' + 1 and 27 % 10, so "B7".
        lot.building = std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i % 10);
        // Each key of a lot gets a different value, and the modulus keeps it to six digits: lot
        // 1500, key 1 gives 55500 + 101 = 55601.
        for (int key = 1; key <= data::KEY_COUNT; ++key)
            lot.quoteParts[static_cast<std::size_t>(key)] = (i * 37 + key * 101) % 999999;
    }
}

void BM_GridPageRedraw(benchmark::State& state) {
    gfx::initGraph();
    ui::applyPalette();
    fillFullFile();
    // Drawn once outside the loop, so that only the page redraw is timed.
    maintenance::grid::drawGridScreen();
    int top = 1;
    for (auto _ : state) {
        const int next = maintenance::grid::topAfterPageDown(top, data::store.lotCount);
        // An unchanged top means the last page is already shown; going back to 1 keeps every
        // iteration redrawing.
        top = next == top ? 1 : next;
        maintenance::grid::showGridPage(top);
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
    state.SetLabel("one page of 10 lots, 1500-lot file");
}
BENCHMARK(BM_GridPageRedraw)->Unit(benchmark::kMicrosecond);

void BM_GridOpening(benchmark::State& state) {
    gfx::initGraph();
    ui::applyPalette();
    fillFullFile();
    for (auto _ : state) {
        maintenance::grid::drawGridScreen();
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_GridOpening)->Unit(benchmark::kMicrosecond);

}  // namespace
