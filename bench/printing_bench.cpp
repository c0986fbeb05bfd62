// The documents of the largest co-ownership the store holds (1500 lots, 700
// co-owners, half of them living at the co-ownership): the attendance sheet
// as sent to the printer, and the mail-merge as ".PUB" and ".CSV".
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "data/settings.hpp"
#include "platform/escp.hpp"
#include "platform/print_pdf.hpp"
#include "data/store.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/mail_merge.hpp"
#include "printing/printer_output.hpp"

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

// The same sheet drawn as the PDF its job gives.
void BM_AttendanceSheetOfAFullFileToPdf(benchmark::State& state) {
    fillFullStore();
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
    const std::string job = printing::takeCaptured();
    printing::captureOutput(false);
    std::size_t size = 0;
    for (auto _ : state) {
        int error = 0;
        const std::string pdf = printpdf::render(escp::interpret(job), {"FULL", "1995-03-05T09:00:00"}, error);
        size = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pdf bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_AttendanceSheetOfAFullFileToPdf)->Unit(benchmark::kMillisecond);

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
