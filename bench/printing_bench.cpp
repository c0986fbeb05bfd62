// The documents of the capacity file (1500 lots, 700 co-owners, every field
// at its full length): the attendance sheet as sent to the printer, drawn as
// its PDF beside its floor, and printed as the user waits for it; the mail
// merge as ".PUB" and ".CSV", formatted, and exported to the disk beside its
// floor.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The job the printer receives, captured, with where each of its forms (a
// co-owner's block) begins.
struct SheetJob {
    std::string bytes;
    escp::Marks marks;
};
SheetJob attendanceSheetJob() {
    printing::captureOutput(true);
    data::computeTotalsAndVotes();
    printing::startPrintJob(printing::jobOf(printing::DocumentKind::AttendanceSheet));
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();
    SheetJob job;
    job.marks.forms = printing::takeCapturedForms();
    job.bytes = printing::takeCaptured();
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
        const SheetJob job = attendanceSheetJob();
        bytes = job.bytes.size();
        benchmark::DoNotOptimize(job.bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AttendanceSheetOfAFullFile)->Unit(benchmark::kMillisecond);

// From the printer's bytes to the PDF in its file, written once.  Its floor:
// the same pages' drawing compressed as the PDF compresses it (zlib's
// default level) and written once.
void BM_AttendanceSheetOfAFullFileToPdf(benchmark::State& state) {
    if (!benchsupport::loadCapacityFile()) {
        state.SkipWithError("the capacity file did not load");
        return;
    }
    const SheetJob job = attendanceSheetJob();
    printpdf::Metadata meta;
    meta.title = "Feuille de pr\xC3\xA9sence";
    meta.coownership = std::string(capacity::NAME);
    meta.createdAt = "1995-03-05T09:00:00";
    const std::vector<std::string> pages = printpdf::pageContents(escp::interpret(job.bytes, job.marks), meta);
    const fs::path dir = benchsupport::freshDir("pdf");
    int pageCount = 0;
    std::size_t size = 0;
    bool drawn = true;
    std::string packed;
    benchsupport::timeInPairs(
        state,
        [&] {
            const printpdf::Rendered r = printpdf::render(escp::interpret(job.bytes, job.marks), meta);
            drawn = !r.pdf.empty() && benchsupport::writeBytes(dir / "sheet.pdf", r.pdf) && drawn;
            pageCount = r.pages;
            size = r.pdf.size();
        },
        [&] {
            packed.clear();
            for (const std::string& page : pages) {
                uLongf n = compressBound(static_cast<uLong>(page.size()));
                const std::size_t at = packed.size();
                packed.resize(at + n);
                compress2(reinterpret_cast<Bytef*>(packed.data() + at), &n, reinterpret_cast<const Bytef*>(page.data()),
                          static_cast<uLong>(page.size()), Z_DEFAULT_COMPRESSION);
                packed.resize(at + n);
            }
            drawn = benchsupport::writeBytes(dir / "floor.bin", packed) && drawn;
        });
    if (!drawn) state.SkipWithError("the PDF could not be drawn");
    state.counters["pages"] = pageCount;
    state.counters["pdf_kB"] = static_cast<double>(size) / 1024;
}
BENCHMARK(BM_AttendanceSheetOfAFullFileToPdf)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        if (printing::startPrintJob(printing::jobOf(printing::DocumentKind::AttendanceSheet))) {
            printing::writeAttendanceSheet(info);
            printing::finishPrintJob();
        }
        state.PauseTiming();
        // The next job's PDF takes the same name.
        int removed = 0;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".pdf") removed += fs::remove(e.path()) ? 1 : 0;
        if (removed != 1) {
            state.SkipWithError("the PDF was not written");
            break;
        }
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
