// The spreadsheet of the largest co-ownership the store holds (1500 lots,
// 700 co-owners, every field at its full length): imported from its file and
// exported to bytes, each timed in pairs with the least a reader of the same
// file does (one read() and its cells); and the export written to the disk,
// synced, as the screen does it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "data/fic_codec.hpp"
#include "data/fic_file.hpp"
#include "data/sheet_codec.hpp"
#include "data/store.hpp"
#include "platform/dos_files.hpp"
#include "tests/capacity_fixture.hpp"

namespace {

namespace fs = std::filesystem;

struct FullSheet {
    fs::path dir;
    std::string path;
    std::unique_ptr<data::CoownershipStore> store = std::make_unique<data::CoownershipStore>();
    std::unique_ptr<data::FicSideLines> side = std::make_unique<data::FicSideLines>();
    std::string bytes;
    FullSheet() {
        dir = benchsupport::freshDir("sheet");
        path = (dir / "FULL.CSV").string();
        if (data::parseFic(capacity::ficBytes(), *store, *side).outcome != data::ReadOutcome::Ok) std::abort();
        bytes = data::formatSheet(*store, *side);
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// The least any reader of a sheet does: one read() of the bytes, then its
// cells found between the separators and line ends.
std::size_t readAndSplitCells(const std::string& path, std::vector<std::string_view>& cells) {
    static std::string bytes;
    if (!benchsupport::readBytes(path, bytes)) return 0;
    cells.clear();
    // Through pointers held in registers: no bound checked at each byte.
    const char* const end = bytes.data() + bytes.size();
    const char* start = bytes.data();
    for (const char* p = start; p != end; ++p) {
        if (*p == ',' || *p == '\n') {
            cells.emplace_back(start, static_cast<std::size_t>(p - start));
            start = p + 1;
        }
    }
    benchmark::DoNotOptimize(cells.data());
    return cells.size();
}

FullSheet& fullSheet() {
    static FullSheet s;
    return s;
}

// Read from the disk and checked row by row into a store of its own, as the import does.
void BM_ImportFullSheet(benchmark::State& state) {
    FullSheet& f = fullSheet();
    static data::CoownershipStore store;
    static data::FicSideLines side;
    bool accepted = true;
    std::vector<std::string_view> cells;
    benchsupport::timeInPairs(
        state,
        [&] {
            std::string bytes;
            bool cut = false;
            dosfs::readWholeFile(f.path, bytes, data::SHEET_MAX_BYTES, cut);
            const data::SheetResult r = data::parseSheet(bytes, store, side);
            accepted = accepted && r.accepted();
            benchmark::DoNotOptimize(store.lotCount);
        },
        [&] { benchmark::DoNotOptimize(readAndSplitCells(f.path, cells)); });
    if (!accepted || store.lotCount != data::MAX_LOTS || store.coownerCount != data::MAX_COOWNERS)
        state.SkipWithError("the full sheet was not taken");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ImportFullSheet)->UseManualTime()->MinTime(1)->Unit(benchmark::kMillisecond);

// The sheet's bytes of the full store.
void BM_ExportFullSheet(benchmark::State& state) {
    FullSheet& f = fullSheet();
    std::vector<std::string_view> cells;
    benchsupport::timeInPairs(
        state,
        [&] {
            std::string bytes = data::formatSheet(*f.store, *f.side);
            benchmark::DoNotOptimize(bytes);
        },
        [&] { benchmark::DoNotOptimize(readAndSplitCells(f.path, cells)); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ExportFullSheet)->UseManualTime()->MinTime(1)->Unit(benchmark::kMillisecond);

// The export as the screen makes it: the bytes, through the safe writer, synced.
void BM_ExportFullSheetToDisk(benchmark::State& state) {
    FullSheet& f = fullSheet();
    const std::string target = (f.dir / "EXPORT.CSV").string();
    for (auto _ : state) {
        const bool ok = data::writeFileSafely(target, "", data::formatSheet(*f.store, *f.side));
        benchmark::DoNotOptimize(ok);
    }
    if (dosfs::ioResult() != 0) state.SkipWithError("the export failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ExportFullSheetToDisk)->Unit(benchmark::kMillisecond);

}  // namespace
