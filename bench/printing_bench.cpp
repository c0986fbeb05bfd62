// The documents of the capacity file (1500 lots, 700 co-owners, every field
// at its full length): the attendance sheet as sent to the printer, drawn as
// its PDF, and printed as the user waits for it; the mail merge as ".PUB" and
// ".CSV", formatted, and exported to the disk beside its floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "platform/dos_files.hpp"
#include "platform/escp.hpp"
#include "platform/print_pdf.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/document_files.hpp"
#include "printing/mail_merge.hpp"
#include "printing/printer_output.hpp"

namespace {

namespace fs = std::filesystem;

// The meeting as the sheet's dialog gives it, held at the co-ownership.
printing::MeetingInfo annualMeeting() {
    printing::MeetingInfo info;
    info.meetingKind = "ANNUELLE";
    info.meetingDate = "5/3/1995";
    return info;
}

// The job the printer receives, captured.
std::string attendanceSheetJob() {
    printing::captureOutput(true);
    data::computeTotalsAndVotes();
    printing::startPrintJob();
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();
    std::string job = printing::takeCaptured();
    printing::captureOutput(false);
    return job;
}

void BM_AttendanceSheetOfAFullFile(benchmark::State& state) {
    if (!benchsupport::loadCapacityFile()) {
        state.SkipWithError("the capacity file did not load");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string job = attendanceSheetJob();
        bytes = job.size();
        benchmark::DoNotOptimize(job.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AttendanceSheetOfAFullFile)->Unit(benchmark::kMillisecond);

void BM_AttendanceSheetOfAFullFileToPdf(benchmark::State& state) {
    if (!benchsupport::loadCapacityFile()) {
        state.SkipWithError("the capacity file did not load");
        return;
    }
    const std::string job = attendanceSheetJob();
    std::size_t pages = 0, size = 0;
    for (auto _ : state) {
        int error = 0;
        const escp::Document doc = escp::interpret(job);
        const std::string pdf = printpdf::render(doc, {"CAPA", "1995-03-05T09:00:00"}, error);
        if (pdf.empty()) state.SkipWithError("the PDF could not be drawn");
        pages = doc.sheets.size();
        size = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pdf_kB"] = static_cast<double>(size) / 1024;
}
BENCHMARK(BM_AttendanceSheetOfAFullFileToPdf)->Unit(benchmark::kMillisecond);

// What the user waits for once he chose "Imprimer": the sheet made and sent
// to the printer (here /dev/null), then, at the end of the job, its PDF drawn
// and written to the working directory, synced.
void BM_AttendanceSheetPrinted(benchmark::State& state) {
    if (!benchsupport::loadCapacityFile()) {
        state.SkipWithError("the capacity file did not load");
        return;
    }
    const fs::path dir = benchsupport::freshDir("print");
    const fs::path oldCwd = fs::current_path();
    fs::current_path(dir);
    setenv("TALMEDOR_PRINTER", "/dev/null", 1);
    const printing::MeetingInfo info = annualMeeting();
    for (auto _ : state) {
        data::computeTotalsAndVotes();
        if (printing::startPrintJob()) {
            printing::writeAttendanceSheet(info);
            printing::finishPrintJob();
        }
        state.PauseTiming();
        // The next job's PDF takes the same name.
        if (!fs::remove(dir / "LPT1-0001.pdf")) state.SkipWithError("the PDF was not written");
        state.ResumeTiming();
    }
    unsetenv("TALMEDOR_PRINTER");
    fs::current_path(oldCwd);
}
BENCHMARK(BM_AttendanceSheetPrinted)->Unit(benchmark::kMillisecond);

printing::SideFile capacitySideFile() {
    return printing::parseSideFile(printing::readTextFileBytes(benchsupport::capacityFile().side()));
}

void BM_MailMergeOf700(benchmark::State& state) {
    if (!benchsupport::loadCapacityFile()) {
        state.SkipWithError("the capacity file did not load");
        return;
    }
    const printing::SideFile side = capacitySideFile();
    for (auto _ : state) {
        const std::string pub = printing::formatMailMerge(data::store, side);
        benchmark::DoNotOptimize(pub.data());
    }
}
BENCHMARK(BM_MailMergeOf700)->Unit(benchmark::kMillisecond);

void BM_CsvOf700(benchmark::State& state) {
    if (!benchsupport::loadCapacityFile()) {
        state.SkipWithError("the capacity file did not load");
        return;
    }
    const printing::SideFile side = capacitySideFile();
    for (auto _ : state) {
        const std::string csv = printing::formatMailMergeCsv(data::store, side);
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_CsvOf700)->Unit(benchmark::kMillisecond);

// "Publipostage" once its question is answered: the totals, the side file
// the load wrote, both exports formatted and each written beside its place
// and synced.  Its floor: the same two files' bytes written and synced once.
void BM_MailMergeExported(benchmark::State& state) {
    if (!benchsupport::loadCapacityFile()) {
        state.SkipWithError("the capacity file did not load");
        return;
    }
    const std::string side = benchsupport::capacityFile().side();
    const fs::path dir = benchsupport::freshDir("mail-merge");
    const std::string base = (dir / "CAPA").string();
    const printing::SideFile sideFile = capacitySideFile();
    const std::string pub = printing::formatMailMerge(data::store, sideFile);
    const std::string csv = printing::formatMailMergeCsv(data::store, sideFile);
    bool written = true;
    benchsupport::timeInPairs(
        state,
        [&] {
            data::computeTotalsAndVotes();
            const printing::SideFile entries = printing::parseSideFile(printing::readTextFileBytes(side));
            written = printing::writeDocumentFile(base + ".PUB", printing::formatMailMerge(data::store, entries)) &&
                      printing::writeDocumentFile(base + ".CSV", printing::formatMailMergeCsv(data::store, entries)) &&
                      written;
        },
        [&] {
            written = benchsupport::writeAndSync(base + "-PLAIN.PUB", pub) &&
                      benchsupport::writeAndSync(base + "-PLAIN.CSV", csv) && written;
        });
    std::string gotPub, gotCsv;
    if (!written || !dosfs::readWholeFile(base + ".PUB", gotPub) || gotPub != pub ||
        !dosfs::readWholeFile(base + ".CSV", gotCsv) || gotCsv != csv)
        state.SkipWithError("the exports were not written whole");
}
BENCHMARK(BM_MailMergeExported)->UseManualTime()->MinTime(1)->Unit(benchmark::kMillisecond);

}  // namespace
