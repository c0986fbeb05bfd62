// The analysis of a full file: 1500 lots in 80 buildings, 700 co-owners with
// addresses and correspondents.  One iteration draws the whole summary with
// freshly computed building table, totals, votes and completeness.
#include <benchmark/benchmark.h>

#include <string>

#include "data/store.hpp"
#include "maintenance/analysis.hpp"
#include "platform/graphics.hpp"
#include "ui/screen.hpp"

namespace {

// Lots, buildings and co-owners are numbered from 1 and spread by remainders, so the content is
// the same on every run. Earlier records are cleared first, because the store is shared by both
// benchmarks here.
void fillFullCoownership() {
    auto& s = data::store;
    data::clearStoreRecords();
    s.coownershipName = "RESIDENCE DU PARC";
    s.coownershipCity = "LYON";
    s.coownershipPostalCode = "69003";
    s.lotCount = data::MAX_LOTS;
    for (int i = 1; i <= data::MAX_LOTS; ++i) {
        data::Lot& lot = s.lots[static_cast<std::size_t>(i)];
        lot.number = std::to_string(i);
        // The remainder gives B0 to B79: lot 80 falls in B0, lot 81 in B1 again.
        lot.building = "B" + std::to_string(i % data::MAX_BUILDINGS);
        for (int key = 1; key <= data::KEY_COUNT; ++key)
            lot.quoteParts[static_cast<std::size_t>(key)] = (i * 37 + key * 101) % 997;
        // Lot 1 goes to co-owner 2, lot 700 to co-owner 1; over 1500 lots each co-owner owns two
        // or three.
        lot.owner = static_cast<std::int16_t>(1 + i % data::MAX_COOWNERS);
    }
    for (int k = 1; k <= data::MAX_COOWNERS; ++k) {
        data::Coowner& c = s.coowners[static_cast<std::size_t>(k)];
        c.name = "COPROPRIETAIRE " + std::to_string(k);
        // Every third co-owner asks for the same address, so the search for an existing one is
        // exercised; the others each bring a street of their own.
        c.address = k % 3 == 0 ? data::findOrAddAddress("RESIDENCE DU PARC", "LYON", 69003)
                               : data::findOrAddAddress("RUE " + std::to_string(k), "PARIS", 75000 + k % 20);
        // 140 co-owners share ten names, GERANT 0 to GERANT 45 in steps of five.
        if (k % 5 == 0) c.correspondent = data::findOrAddCorrespondent("GERANT " + std::to_string(k % 50));
    }
    s.coownerCount = data::MAX_COOWNERS;
    data::sortCoownersByName();
}

void BM_AnalysisOfAFullFile(benchmark::State& state) {
    gfx::initGraph();
    ui::applyPalette();
    fillFullCoownership();
    for (auto _ : state) {
        maintenance::drawFileInformation();
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
    state.SetLabel("summary screen, 1500 lots, 700 co-owners");
}
BENCHMARK(BM_AnalysisOfAFullFile)->Unit(benchmark::kMillisecond);

// Browsing the vote screen: one co-owner's six sums over the 1500 lots.
void BM_VoteScreenCoownerSums(benchmark::State& state) {
    fillFullCoownership();
    // Done once, outside the timing.
    data::computeTotalsAndVotes();
    int coowner = 1;
    for (auto _ : state) {
        const data::KeySums sums = data::coownerKeySums(data::store)[static_cast<std::size_t>(coowner)];
        benchmark::DoNotOptimize(maintenance::votesShownFor(coowner, sums[data::QPC_KEY]));
        // Moves to the next co-owner, 700 wrapping to 1, so index 0 is never asked for.
        coowner = coowner % data::MAX_COOWNERS + 1;
    }
}
BENCHMARK(BM_VoteScreenCoownerSums)->Unit(benchmark::kMicrosecond);

}  // namespace
