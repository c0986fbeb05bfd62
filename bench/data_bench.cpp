// Loading and saving the largest co-ownership file the store holds (1500 lots,
// 700 co-owners with their addresses and correspondents), beside a plain
// buffered read and write of the same bytes; and listing a directory of 500
// files as the file selector does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/fic_codec.hpp"
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "platform/dos_files.hpp"

namespace {

namespace fs = std::filesystem;

fs::path benchDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string("talmedor-bench-") + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string tagged(std::string_view prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

void fillFullStore() {
    auto& s = data::store;
    data::resetToNoCoownership();
    s.coownershipName = "RESIDENCE DU PARC";
    s.coownershipAddress = "12 AVENUE DES TILLEULS";
    s.coownershipCity = "LYON";
    s.coownershipPostalCode = "69003";
    for (int k = 1; k <= data::MAX_COOWNERS; ++k) {
        data::findOrAddCoowner(tagged("COPROPRIETAIRE NUMERO ", k), tagged("B", k % 80),
                               tagged("RUE DE LA REPUBLIQUE ", k), "VILLEURBANNE", 69100 + k % 10, tagged("CABINET ", k));
    }
    s.lotCount = data::MAX_LOTS;
    for (int i = 1; i <= data::MAX_LOTS; ++i) {
        data::Lot& lot = s.lots[static_cast<std::size_t>(i)];
        lot.number = std::to_string(i);
        lot.building = tagged("B", i % 80);
        for (int key = 1; key <= data::KEY_COUNT; ++key)
            lot.quoteParts[static_cast<std::size_t>(key)] = (i * 37 + key * 101) % 997 - 50;
        lot.owner = static_cast<std::int16_t>(1 + i % data::MAX_COOWNERS);
    }
}

struct FullFile {
    fs::path dir;
    std::string fic, side;
    std::string bytes;
    FullFile() : dir(benchDir("fic")), fic((dir / "FULL.FIC").string()), side((dir / "FULL.TMP").string()) {
        fillFullStore();
        data::writeFic(fic, "");
        std::FILE* f = std::fopen(fic.c_str(), "rb");
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
};

FullFile& fullFile() {
    static FullFile f;
    return f;
}

void BM_LoadFullFic(benchmark::State& state) {
    FullFile& f = fullFile();
    for (auto _ : state) {
        auto outcome = data::readFic(f.fic, f.side);
        benchmark::DoNotOptimize(outcome);
    }
    if (data::store.lotCount != data::MAX_LOTS || data::store.coownerCount != data::MAX_COOWNERS)
        state.SkipWithError("the full file did not load");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_LoadFullFic)->Unit(benchmark::kMillisecond);

// The codec alone, on bytes in memory: what the disk steps add is the rest.
void BM_ParseFullFic(benchmark::State& state) {
    FullFile& f = fullFile();
    static data::CoownershipStore store;
    static data::FicSideLines side;
    for (auto _ : state) {
        auto result = data::parseFic(f.bytes, store, side);
        benchmark::DoNotOptimize(result);
    }
    if (store.lotCount != data::MAX_LOTS) state.SkipWithError("the full file did not parse");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ParseFullFic)->Unit(benchmark::kMillisecond);

void BM_FormatFullFic(benchmark::State& state) {
    FullFile& f = fullFile();
    fillFullStore();
    static const data::FicSideLines side;
    for (auto _ : state) {
        std::string bytes = data::formatFic(data::store, side);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_FormatFullFic)->Unit(benchmark::kMillisecond);

// The same lines read one by one through a plain buffered stream: the least
// any reader of a line-per-field file does.
void BM_PlainBufferedRead(benchmark::State& state) {
    FullFile& f = fullFile();
    std::string line;
    for (auto _ : state) {
        std::ifstream in(f.fic, std::ios::binary);
        std::size_t lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_PlainBufferedRead)->Unit(benchmark::kMillisecond);

// A save replaces an existing file and keeps its backup, as the program does.
void BM_SaveFullFic(benchmark::State& state) {
    FullFile& f = fullFile();
    fillFullStore();
    const std::string target = (f.dir / "SAVED.FIC").string();
    const std::string backup = (f.dir / "SAVED.BAK").string();
    for (auto _ : state) {
        bool ok = data::writeFic(target, backup);
        benchmark::DoNotOptimize(ok);
    }
    if (dosfs::ioResult() != 0) state.SkipWithError("the save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_SaveFullFic)->Unit(benchmark::kMillisecond);

// The same bytes written in one go, and written in one go then synced: a save
// that must survive a power cut cannot be cheaper than the second.
void plainWrite(benchmark::State& state, bool synced) {
    FullFile& f = fullFile();
    const std::string target = (f.dir / "PLAIN.FIC").string();
    for (auto _ : state) {
        std::FILE* file = std::fopen(target.c_str(), "wb");
        std::fwrite(f.bytes.data(), 1, f.bytes.size(), file);
        std::fflush(file);
        if (synced) ::fsync(::fileno(file));
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
void BM_PlainBufferedWrite(benchmark::State& state) { plainWrite(state, false); }
void BM_PlainBufferedWriteSynced(benchmark::State& state) { plainWrite(state, true); }
BENCHMARK(BM_PlainBufferedWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBufferedWriteSynced)->Unit(benchmark::kMillisecond);

// The file selector's listing: subdirectories, then files matching the mask.
void BM_ListDirectoryOf500Files(benchmark::State& state) {
    static const fs::path dir = [] {
        fs::path d = benchDir("list");
        for (int i = 0; i < 500; ++i) {
            std::string name = tagged("F", i);
            name += (i % 5 == 0 ? ".FIC" : ".LIS");
            std::FILE* f = std::fopen((d / name).c_str(), "wb");
            std::fputs("x", f);
            std::fclose(f);
        }
        for (int i = 0; i < 10; ++i) fs::create_directory(d / tagged("SUB", i));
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
