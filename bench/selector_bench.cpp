// Listing a directory of 500 co-ownership files (and a few subdirectories)
// for the file selector: the search, the mask and the texts of the list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.hpp"
#include "ui/file_selector.hpp"

namespace {

namespace fs = std::filesystem;

fs::path makeDirectory() {
    const fs::path dir = benchsupport::freshDir("selector");
    for (int i = 0; i < 5; ++i) fs::create_directory(dir / ("DIR" + std::to_string(i)));
    for (int i = 0; i < 500; ++i) {
        // Mixed case and a few long names, as a Linux directory holds them.
        const std::string n = std::to_string(1000 + i).substr(1);
        const std::string name = i % 10 == 0 ? "copropriete-" + n + ".fic" : (i % 2 ? "LOT" + n + ".FIC" : "lot" + n + ".fic");
        std::ofstream(dir / name) << "x";
    }
    for (int i = 0; i < 50; ++i) std::ofstream(dir / ("other" + std::to_string(i) + ".txt")) << "y";
    return dir;
}

void BM_ListFiveHundredFiles(benchmark::State& state) {
    const fs::path dir = makeDirectory();
    const std::string d = dir.string() + "/";
    const std::string path = d + "*.FIC";
    int count = 0;
    for (auto _ : state) {
        count = ui::listEntries(path, d);
        benchmark::DoNotOptimize(count);
    }
    state.counters["entries"] = count;
}
BENCHMARK(BM_ListFiveHundredFiles)->Unit(benchmark::kMillisecond);

}  // namespace
