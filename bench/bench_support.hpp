#pragma once
// What the benchmarks share: a folder of this run's own for the files they
// write, the capacity file of the tests on disk and in the store, and the
// timing of an operation in pairs with its floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "tests/capacity_fixture.hpp"

namespace benchsupport {

namespace fs = std::filesystem;

// <temp>/talmedor-bench-<pid>: runs side by side never share a file, and the
// run removes its own folder and no other at its end (removeRunDir).
inline const fs::path& runDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("talmedor-bench-" + std::to_string(static_cast<long>(::getpid())));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// An empty folder of this run's own.
inline fs::path freshDir(std::string_view name) {
    const fs::path dir = runDir() / name;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir;
}

// A file's bytes by one read().
inline bool readBytes(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    ::fstat(fd, &st);
    bytes.assign(static_cast<std::size_t>(st.st_size), '\0');
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    return got == static_cast<ssize_t>(bytes.size());
}

// The least any reader of a text file does: one read() of the bytes, then
// the lines found in them.
inline std::size_t readAndSplit(const std::string& path, std::vector<std::string_view>& lines) {
    std::string bytes;
    if (!readBytes(path, bytes)) return 0;
    lines.clear();
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.emplace_back(bytes.data() + start, end - start);
    benchmark::DoNotOptimize(lines.data());
    return lines.size();
}

inline void removeRunDir() {
    std::error_code ignored;
    fs::remove_all(runDir(), ignored);
}

// The least a save that survives a power cut does: the bytes written and
// synced once.
inline bool writeAndSync(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

inline bool writeBytes(const fs::path& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The capacity file (every capacity reached, every field at full length) and
// its printer settings (continuous paper), in a folder of its own, as the
// program keeps them: CAPA.FIC, CAPA.DFT and, once it was loaded, the side
// file CAPA.TMP.
struct CapacityFile {
    fs::path dir;
    std::string base;        // the path without extension, as the screens make it
    std::string ficBytes;
    std::string fic() const { return base + ".FIC"; }
    std::string side() const { return base + ".TMP"; }
    std::string settings() const { return base + ".DFT"; }
};

// Written once per run.
inline const CapacityFile& capacityFile() {
    static const CapacityFile file = [] {
        CapacityFile f;
        f.dir = freshDir("capacity");
        f.base = (f.dir / "CAPA").string();
        f.ficBytes = capacity::ficBytes();
        writeBytes(f.fic(), f.ficBytes);
        // Continuous paper: on sheets a print job waits for each sheet to be put in.
        data::printerSettings = data::PrinterSettings{};
        data::printerSettings.setupString = "27,64";
        data::printerSettings.paperMode = 1;
        data::writePrinterSettings(f.settings());
        return f;
    }();
    return file;
}

// The capacity file read into the store with its settings, as the load screen
// reads it; false when it did not load whole.
inline bool loadCapacityFile() {
    const CapacityFile& f = capacityFile();
    if (data::readFic(f.fic(), f.side()) != data::ReadOutcome::Ok) return false;
    data::readPrinterSettings(f.settings());
    return data::store.lotCount == data::MAX_LOTS && data::store.coownerCount == data::MAX_COOWNERS;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The operation and its floor timed one after the other, pair after pair, in
// the same run: whatever the machine does meanwhile (other work, the disk
// writing back) falls on both alike, so the ratio holds from one run to the
// next.  The time reported is the operation's (register with
// UseManualTime()); the counters give the floor's median time ("floor_ms")
// and the median of the pairs' ratios ("ratio").
template <typename Operation, typename Floor>
void timeInPairs(benchmark::State& state, Operation&& operation, Floor&& floor) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> floors, ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        operation();
        const auto between = Clock::now();
        floor();
        const auto end = Clock::now();
        const double op = std::chrono::duration<double>(between - start).count();
        const double least = std::chrono::duration<double>(end - between).count();
        state.SetIterationTime(op);
        floors.push_back(least);
        if (least > 0) ratios.push_back(op / least);
    }
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["ratio"] = median(ratios);
}

}  // namespace benchsupport
