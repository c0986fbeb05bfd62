// The documents of the largest co-ownership the store holds (1500 lots, 700
// co-owners, half of them living at the co-ownership): the attendance sheet
// as sent to the printer, and the mail-merge as ".PUB" and ".CSV".  And the
// sheet of the capacity file as its PDF, beside its floor: the same pages'
// drawing compressed and written once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/fic_codec.hpp"
#include "data/settings.hpp"
#include "platform/escp.hpp"
#include "platform/print_pdf.hpp"
#include "data/store.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/mail_merge.hpp"
#include "printing/printer_output.hpp"
#include "tests/capacity_fixture.hpp"

namespace {

std::string tagged(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

void fillFullStore() {
    auto& s = data::store;
    data::resetToNoCoownership();
    s.coownershipName = "RESIDENCE DU PARC";
    s.coownershipAddress = "12 AVENUE DES TILLEULS";
    s.coownershipCity = "LYON";
    s.coownershipPostalCode = "69003";
    for (int k = 1; k <= data::MAX_COOWNERS; ++k) {
        const bool resident = k % 2 == 0;
        data::findOrAddCoowner(tagged("COPROPRIETAIRE NUMERO ", k), tagged("B", k % 80),
                               resident ? std::string("RESIDENCE DU PARC") : tagged("RUE DE LA REPUBLIQUE ", k),
                               resident ? "LYON" : "VILLEURBANNE", resident ? 69003 : 69100 + k % 10,
                               k % 3 == 0 ? tagged("CABINET ", k) : std::string());
    }
    s.lotCount = data::MAX_LOTS;
    for (int i = 1; i <= data::MAX_LOTS; ++i) {
        data::Lot& lot = s.lots[static_cast<std::size_t>(i)];
        lot.number = std::to_string(i);
        lot.building = tagged("B", i % 80);
        for (int key = 1; key <= data::KEY_COUNT; ++key)
            lot.quoteParts[static_cast<std::size_t>(key)] = (i * 37 + key * 101) % 997;
        lot.owner = static_cast<std::int16_t>(1 + i % data::MAX_COOWNERS);
    }
    s.currentFileFullName = "FULL.FIC";
    data::sortCoownersByName();
    data::computeTotalsAndVotes();
}

printing::SideFile fullSideFile() {
    std::string bytes;
    for (int k = 1; k <= data::MAX_COOWNERS; ++k)
        bytes += tagged("COPROPRIETAIRE NUMERO ", k) + "\r\n" + tagged("ESCALIER ", k) + "\r\n" + tagged("ID-", k) + "\r\n";
    return printing::parseSideFile(bytes);
}

void BM_AttendanceSheetOfAFullFile(benchmark::State& state) {
    fillFullStore();
    data::printerSettings.setupString = "27,64";
    data::printerSettings.linesPerPage = 66;
    data::printerSettings.paperMode = 1;   // continuous: no box between the pages
    printing::MeetingInfo info;
    info.meetingKind = "ANNUELLE";
    info.meetingDate = "5/3/1995";
    printing::captureOutput(true);
    std::size_t bytes = 0;
    for (auto _ : state) {
        printing::startPrintJob();
        printing::writeAttendanceSheet(info);
        printing::finishPrintJob();
        const std::string sent = printing::takeCaptured();
        bytes = sent.size();
        benchmark::DoNotOptimize(sent.data());
    }
    printing::captureOutput(false);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AttendanceSheetOfAFullFile)->Unit(benchmark::kMillisecond);

// The capacity file's attendance sheet as its job gives it: the bytes and where each block begins.
struct SheetJob {
    std::string bytes;
    escp::Marks marks;
    printpdf::Metadata meta;
};

const SheetJob& capacitySheetJob() {
    static const SheetJob job = [] {
        SheetJob j;
        auto side = std::make_unique<data::FicSideLines>();
        data::resetToNoCoownership();
        data::parseFic(capacity::ficBytes(), data::store, *side);
        data::store.currentFileFullName = "CAPA.FIC";
        data::computeTotalsAndVotes();
        data::printerSettings.setupString = "27,64";
        data::printerSettings.linesPerPage = 66;
        data::printerSettings.paperMode = 1;
        printing::MeetingInfo info;
        info.meetingKind = "ANNUELLE";
        info.meetingDate = "5/3/1995";
        printing::captureOutput(true);
        printing::startPrintJob();
        printing::writeAttendanceSheet(info);
        printing::finishPrintJob();
        j.marks.forms = printing::takeCapturedForms();
        j.bytes = printing::takeCaptured();
        printing::captureOutput(false);
        j.meta.title = "Feuille de pr\xC3\xA9sence";
        j.meta.coownership = std::string(capacity::NAME);
        j.meta.createdAt = "1995-03-05T09:00:00";
        return j;
    }();
    return job;
}

// Written once, without a sync: the floor and the measure alike.
void writeOnce(const std::filesystem::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::filesystem::path benchFile(const char* name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "talmedor-bench-pdf";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// From the printer's bytes to the PDF in its file.
void BM_CapacitySheetPdf(benchmark::State& state) {
    const SheetJob& job = capacitySheetJob();
    const std::filesystem::path path = benchFile("sheet.pdf");
    int pages = 0;
    std::size_t size = 0;
    for (auto _ : state) {
        const printpdf::Rendered r = printpdf::render(escp::interpret(job.bytes, job.marks), job.meta);
        if (r.pdf.empty()) state.SkipWithError("the PDF could not be drawn");
        writeOnce(path, r.pdf);
        pages = r.pages;
        size = r.pdf.size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(size) / 1024;
}
BENCHMARK(BM_CapacitySheetPdf)->Unit(benchmark::kMillisecond);

// The floor: the same pages' drawing, compressed as the PDF compresses it
// (zlib's default level), and written once.
void BM_CapacitySheetPdfFloor(benchmark::State& state) {
    const SheetJob& job = capacitySheetJob();
    const std::vector<std::string> pages = printpdf::pageContents(escp::interpret(job.bytes, job.marks), job.meta);
    const std::filesystem::path path = benchFile("floor.bin");
    std::string packed;
    for (auto _ : state) {
        packed.clear();
        for (const std::string& page : pages) {
            uLongf n = compressBound(static_cast<uLong>(page.size()));
            const std::size_t at = packed.size();
            packed.resize(at + n);
            compress2(reinterpret_cast<Bytef*>(packed.data() + at), &n, reinterpret_cast<const Bytef*>(page.data()),
                      static_cast<uLong>(page.size()), Z_DEFAULT_COMPRESSION);
            packed.resize(at + n);
        }
        writeOnce(path, packed);
    }
    state.counters["pages"] = static_cast<double>(pages.size());
}
BENCHMARK(BM_CapacitySheetPdfFloor)->Unit(benchmark::kMillisecond);

void BM_MailMergeOf700(benchmark::State& state) {
    fillFullStore();
    const printing::SideFile side = fullSideFile();
    for (auto _ : state) {
        const std::string pub = printing::formatMailMerge(data::store, side);
        benchmark::DoNotOptimize(pub.data());
    }
}
BENCHMARK(BM_MailMergeOf700)->Unit(benchmark::kMillisecond);

void BM_CsvOf700(benchmark::State& state) {
    fillFullStore();
    const printing::SideFile side = fullSideFile();
    for (auto _ : state) {
        const std::string csv = printing::formatMailMergeCsv(data::store, side);
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_CsvOf700)->Unit(benchmark::kMillisecond);

}  // namespace
