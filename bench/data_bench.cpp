// Loading and saving the capacity file (1500 lots, 700 co-owners with their
// addresses and correspondents, every field at its full length: 401 KB), as
// the load and save screens do it on the disk, each beside its floor; the
// codec alone; and listing a directory of 500 files as the file selector does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bench/bench_support.hpp"
#include "data/fic_codec.hpp"
#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "platform/dos_files.hpp"

namespace {

namespace fs = std::filesystem;
using benchsupport::CapacityFile;


// The disk steps of the load screen once a file is chosen: the ".FIC" read
// and parsed, the side file ".TMP" written, the ".DFT" read.
void BM_LoadFullFic(benchmark::State& state) {
    const CapacityFile& f = benchsupport::capacityFile();
    std::vector<std::string_view> lines;
    bool loaded = true;
    benchsupport::timeInPairs(
        state,
        [&] {
            loaded = data::readFic(f.fic(), f.side()) == data::ReadOutcome::Ok && loaded;
            data::readPrinterSettings(f.settings());
        },
        [&] { benchmark::DoNotOptimize(benchsupport::readAndSplit(f.fic(), lines)); });
    if (!loaded || data::store.lotCount != data::MAX_LOTS || data::store.coownerCount != data::MAX_COOWNERS)
        state.SkipWithError("the capacity file did not load");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.ficBytes.size()));
}
BENCHMARK(BM_LoadFullFic)->UseManualTime()->MinTime(1)->Unit(benchmark::kMillisecond);

// The disk steps of the save screen over the file's earlier save: the ".FIC"
// written beside its place and synced, the earlier one kept as ".BAK", then
// the ".DFT" read and, holding the same settings, left as it is (a changed
// one is written and synced as the ".FIC").
void BM_SaveFullFic(benchmark::State& state) {
    const CapacityFile& f = benchsupport::capacityFile();
    if (!benchsupport::loadCapacityFile()) {
        state.SkipWithError("the capacity file did not load");
        return;
    }
    const fs::path dir = benchsupport::freshDir("save");
    const std::string base = (dir / "CAPA").string(), plain = (dir / "PLAIN.FIC").string();
    data::writeFic(base + ".FIC", base + ".BAK");
    bool saved = true, written = true;
    benchsupport::timeInPairs(
        state,
        [&] {
            saved = data::writeFic(base + ".FIC", base + ".BAK") && saved;
            data::writePrinterSettings(base + ".DFT");
        },
        [&] { written = benchsupport::writeAndSync(plain, f.ficBytes) && written; });
    std::string again;
    if (!saved || !written || dosfs::ioResult() != 0 || !dosfs::readWholeFile(base + ".FIC", again) ||
        again != f.ficBytes || !fs::exists(base + ".DFT"))
        state.SkipWithError("the save did not give the capacity file back");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.ficBytes.size()));
}
BENCHMARK(BM_SaveFullFic)->UseManualTime()->MinTime(1)->Unit(benchmark::kMillisecond);

// The codec alone, on bytes in memory: what the disk steps add is the rest.
void BM_ParseFullFic(benchmark::State& state) {
    const CapacityFile& f = benchsupport::capacityFile();
    static data::CoownershipStore store;
    static data::FicSideLines side;
    for (auto _ : state) {
        auto result = data::parseFic(f.ficBytes, store, side);
        benchmark::DoNotOptimize(result);
    }
    if (store.lotCount != data::MAX_LOTS) state.SkipWithError("the capacity file did not parse");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.ficBytes.size()));
}
BENCHMARK(BM_ParseFullFic)->Unit(benchmark::kMillisecond);

void BM_FormatFullFic(benchmark::State& state) {
    const CapacityFile& f = benchsupport::capacityFile();
    static data::CoownershipStore store;
    static data::FicSideLines side;
    data::parseFic(f.ficBytes, store, side);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = data::formatFic(store, side);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    if (size != f.ficBytes.size()) state.SkipWithError("the capacity file did not format back");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.ficBytes.size()));
}
BENCHMARK(BM_FormatFullFic)->Unit(benchmark::kMillisecond);

// The file selector's listing: subdirectories, then files matching the mask.
void BM_ListDirectoryOf500Files(benchmark::State& state) {
    static const fs::path dir = [] {
        fs::path d = benchsupport::freshDir("list");
        for (int i = 0; i < 500; ++i)
            benchsupport::writeBytes(d / ("F" + std::to_string(i) + (i % 5 == 0 ? ".FIC" : ".LIS")), "x");
        for (int i = 0; i < 10; ++i) fs::create_directory(d / ("SUB" + std::to_string(i)));
        return d;
    }();
    const std::string path = dir.string() + "/";
    for (auto _ : state) {
        auto subdirs = dosfs::listSubdirectories(path);
        auto files = dosfs::listFiles(path, "*.FIC");
        benchmark::DoNotOptimize(subdirs.size() + files.size());
    }
}
BENCHMARK(BM_ListDirectoryOf500Files)->Unit(benchmark::kMillisecond);

}  // namespace
