// The PDF of the largest print job: an attendance sheet of 1500 lots and 700
// co-owners as the printer receives it (a title page, one block per co-owner
// with its tab stops, lot list and votes, three blocks a page on continuous
// paper, the proxy control table).  Measured from the bytes to the PDF, and
// through the port's end of job (raw bytes to /dev/null, the PDF to disk).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/escp.hpp"
#include "platform/print_pdf.hpp"
#include "platform/printer_port.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int COOWNERS = 700, LOTS = 1500;

// Sets a single tab stop at the column (ESC D, the column, a closing NUL), then jumps to it with a
// tab. The literal is split because D is a hex digit and would be read as part of \x1b. The NUL is
// appended as a character, since a C string literal would end at it. The column must be from 1 to
// 255: a zero would close the list of stops early.
std::string tab(int column) { return std::string("\x1b" "D") + static_cast<char>(column) + '\0' + '\t'; }

// Pads on the left with spaces: 42 in width 5 gives three spaces and "42". A longer number is kept
// whole, never cut.
std::string rightAligned(long v, std::size_t width) {
    std::string s = std::to_string(v);
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

std::string attendanceSheetJob() {
    const char* keys[] = {"ASCENSEUR", "CHAUFFAGE", "ESCALIER A", "PARKING", "Libre"};
    // ESC @ resets the printer, then ESC C sets the page length to 0x42 = 66 lines.
    std::string job = "\x1b@\x1b" "C\x42";
    auto line = [&job](const std::string& s = {}) { job += s + "\r\n"; };
    job += tab(34);
    line("COPROPRIETE");
    for (int i = 0; i < 40; ++i) line("Ligne de la page de titre num\x82ro " + std::to_string(i));
    job += "\x0c\r\n";
    // Runs on across the co-owners, so each lot is listed under exactly one of them.
    int lot = 1;
    for (int c = 1; c <= COOWNERS; ++c) {
        line(std::string(80, '*'));
        job += "COPROPRIETAIRE " + tab(38) + tab(38) + "Heure d'arriv\x82" "e :" + tab(71);
        line("Signature");
        job += "COPROPRIETAIRE NUMERO " + std::to_string(c) + tab(38) + tab(38);
        line("Heure de d\x82part :");
        line("RUE DE LA REPUBLIQUE " + std::to_string(c));
        job += rightAligned(69100 + c % 10, 5) + tab(8);
        line("VILLEURBANNE");
        line("Correspondant :CABINET " + std::to_string(c));
        line("Mandataire :" + std::string(61, '_'));
        line();
        line("Repr\x82sentant les lots suivants :");
        job += ' ';
        // Shares out the remainder first: 1500 = 2 x 700 + 100, so co-owners 1 to 100 get three
        // lots and the other 600 get two, 300 + 1200 in all.
        const int count = c <= LOTS % COOWNERS ? LOTS / COOWNERS + 1 : LOTS / COOWNERS;
        for (int i = 1; i <= count; ++i, ++lot) job += rightAligned(lot, 5) + (i % 13 == 0 ? "\n\r " : ",");
        line();
        line();
        job += tab(32);
        line("- Nombre de voix -");
        line();
        job += "Vote standard" + tab(30);
        line("Vote \x85 la d\x82pense r\x82" "elle (article 24)");
        job += "COPROPRIETE";
        // Headings stand at columns 30, 40, 50, 60 and 70; the votes below use the same first four
        // stops, so they line up.
        for (int k = 0; k < 5; ++k) job += tab(30 + 10 * k) + keys[k];
        line();
        job += rightAligned(c * 3, 6);
        for (int k = 0; k < 4; ++k) job += tab(30 + 10 * k) + rightAligned(c * (k + 2), 6);
        line();
        line();
        line();
        // 700 is 3 x 233 + 1, so the last co-owner is alone on a page, which the form feed after
        // the loop ends.
        if (c % 3 == 0) job += "\x0c\r\n";
    }
    job += "\x0c\r\n";
    line("Noms et adresses des mandataires      *  Repr\x82sentant   *   Voix   *  Pouvoirs ");
    for (int i = 0; i < 120; ++i) line("                                      *                 *          * ");
    return job;
}

void BM_AttendanceSheetToPdf(benchmark::State& state) {
    // Built once, outside the timing: an iteration covers only the interpretation of the bytes and
    // the drawing of the PDF.
    const std::string job = attendanceSheetJob();
    std::size_t pages = 0, bytes = 0;
    printpdf::Metadata meta;
    meta.title = "LPT1-0001";
    // A fixed date, like the fixed title, gives every iteration the same input.
    meta.createdAt = "2024-02-29T10:30:00";
    for (auto _ : state) {
        const escp::Document doc = escp::interpret(job);
        const printpdf::Rendered pdf = printpdf::render(doc, meta);
        if (pdf.pdf.empty()) state.SkipWithError("the PDF could not be drawn");
        pages = doc.sheets.size();
        bytes = pdf.pdf.size();
        benchmark::DoNotOptimize(pdf.pdf.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_AttendanceSheetToPdf)->Unit(benchmark::kMillisecond);

// What the program does at the end of the job, file writes and sync included.
void BM_AttendanceSheetJobEnd(benchmark::State& state) {
    // Each iteration sends this same job through the port, from beginJob to endJob.
    const std::string job = attendanceSheetJob();
    const fs::path dir = fs::temp_directory_path() / "talmedor-bench-printer";
    // Clears what an interrupted run may have left, so the directory starts empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path oldCwd = fs::current_path();
    // The PDF goes to the working directory, so the process moves into the scratch one; the old
    // path is kept to return to.
    fs::current_path(dir);
    setenv("TALMEDOR_PRINTER", "/dev/null", 1);
    for (auto _ : state) {
        printerport::beginJob();
        printerport::write(job);
        const printerport::JobResult r = printerport::endJob();
        if (!r.pdf.written) state.SkipWithError("the PDF could not be written");
        // Deleting the PDF is not part of the job, so the clock is stopped around it; it also
        // keeps files from piling up over the iterations.
        state.PauseTiming();
        fs::remove(r.pdf.path);
        state.ResumeTiming();
    }
    unsetenv("TALMEDOR_PRINTER");
    // Goes back before the scratch directory is deleted, or the process would be left in a
    // directory that no longer exists.
    fs::current_path(oldCwd);
    fs::remove_all(dir);
}
BENCHMARK(BM_AttendanceSheetJobEnd)->Unit(benchmark::kMillisecond);

}  // namespace
