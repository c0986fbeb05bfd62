#pragma once
// What every printed document shares: the printer's status and its problem
// box, the start and end of a job, and the output the documents write to.
//
// A document runs as: startPrintJob(job) (or beginJob(job) for forms printed
// without set-up), then printText / printLine / tabToColumn / fitLines /
// endPage (and beginForm where each form begins), then finishPrintJob().
// Output is kept in memory and handed to the printer at each page end, each
// status check and the end of the job; a printer that refuses it shows the
// problem box, and "Terminer" stops the job: everything the document writes
// afterwards is dropped (jobStopped()), and the job leaves no PDF.
//
// Text that comes from the user (printText excepted, which sends bytes as
// they are) reaches the printer with its control characters as blanks, so
// that no name or minutes text can give the printer a command.
//
// With exportToFile set the same text is collected for a file instead
// (takeExport()): a tab character for each column, no printer command, no
// page end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printing/print_job.hpp"

namespace printing {

enum class PrinterProblem : std::uint8_t {
    None = 0,
    TimeOut = 1,
    TransmissionError = 2,
    OutOfPaper = 3,
    Acknowledge = 4,
    OffLine = 5,
};

// The first problem a BIOS status byte shows, tested in this order: bit 4
// clear (not selected), bit 0, bit 3, bit 5, bit 6.
PrinterProblem problemOf(std::uint8_t status);
std::string_view problemText(PrinterProblem problem);

inline constexpr int SETUP_BYTES_MAX = 20;
// The setup string "27,64" as bytes: one byte per comma-separated piece, its
// decimal number (leading blanks allowed) reduced to the low byte, 0 for a
// piece that is no number; at most SETUP_BYTES_MAX; an empty string gives 0.
std::string buildSetupBytes(std::string_view setupString);

// The page length a job uses: the setting, or the default when the setting
// is outside 20..127 (a printer is never told a page of 0 lines).
int jobLinesPerPage();

extern bool exportToFile;

// Whether the printer is a PDF only (TALMEDOR_PRINTER=pdf, or under today's
// law the printer setup's "PDF seulement", which this tells the port): no
// byte is sent, no status read, no sheet asked for, and each job ends with
// the box naming its PDF.
bool pdfOnlyPrinter();

// Reads the status until the printer is ready (true) or the user chooses
// "Terminer" in the problem box (false; a job under way is then given up).
bool checkPrinterReady();
// checkPrinterReady, then the job with its set-up bytes and page length.
bool startPrintJob(const PrintJob& job = {});
// A job without set-up bytes and page length (the postal forms).
void beginJob(const PrintJob& job = {});
// A form begins with what is written next: its PDF keeps it on one page.
void beginForm();
// A further document of the job begins with what is written next: a page of
// its own in the PDF, numbered on its own.  subject (CP437) names what it is
// about after the kind's name; fileName names its PDF when the job writes
// one per document.
void beginDocument(DocumentKind kind, std::string_view subject = {}, std::string_view fileName = {});
// Sends what is left and ends the job, which is also drawn as a PDF unless
// it is no document of its own (an alignment mark) or was given up.  A job
// the printer refuses at its end shows the problem box ("Reprendre" sends it
// again, and its PDF is made once it has gone through); a PDF that cannot be
// written shows the DOS error box and changes nothing of the job.  Under
// today's law, and for a PDF-only printer, a box then names the PDF.
enum class JobPdf : std::uint8_t { Write, Skip };
// How the job ended: gone through (not given up, its destination took it
// whole), and the PDFs of its documents in the job's parts folder.
struct JobEnd {
    bool through = false;
    int partFiles = 0;
    bool pdfsWritten = false;   // the job's PDF and every one of its parts'
};
JobEnd finishPrintJob(JobPdf pdf = JobPdf::Write);
// The printer refused the job and the user gave up: nothing more is sent.
bool jobStopped();

void printText(std::string_view bytes);
void printLine(std::string_view text = {});   // text (control characters as blanks), CR LF
// A line of a typed text: its control characters as blanks, but for the
// carriage returns the minutes' separator is made of.
void printTypedLine(std::string_view text);
// ESC D column NUL HT on the printer; a single HT when exporting.
void tabToColumn(int column);
std::string tabBytes(int column);
// Text (control characters as blanks) at a column, cut to room characters (room < 0: not cut).
void printAt(int column, std::string_view text, int room = -1);
void endPage();
int fitLines(int used, int needed);
// Lines a new page already holds once endPage has run: 1 on continuous paper
// (the line end after the form feed), else 0.
int linesAfterPageEnd();

inline constexpr int PAGE_WIDTH = 80;   // columns a line holds before the printer wraps it

// Lines of a document gathered before they are printed, so that the page
// break is decided on their real number.  Columns count from 0 at the left
// margin, as the printer's tab stops do; a line wider than PAGE_WIDTH is
// counted as the rows the printer wraps it into.
struct PrintBlock {
    std::vector<std::string> lines;   // each with its own end bytes
    std::vector<int> rows;
    std::string current;
    int column = 0, widest = 0;

    void text(std::string_view s);
    void at(int column, std::string_view s, int room = -1);
    void end(std::string_view ending = "\r\n");
    void empty(int count = 1);
    int rowCount() const;
};

// Prints a block on the current page when it fits, else on a new one; a
// block longer than a page is broken between its lines.  used is the rows
// used on the page.  While exporting nothing is fitted.  A block that is a
// form begins one (beginForm) once its page is chosen.
enum class Block : std::uint8_t { Lines, Form };
void printFitted(int& used, const PrintBlock& block, Block kind = Block::Lines);
// Each line of the block fitted on its own.
void printFittedLines(int& used, const PrintBlock& block);

// The text collected while exportToFile is set, emptied.
std::string takeExport();

// A recording sink in place of the printer, for checks and measurements:
// bytes that would reach the printer are kept and given back by takeCaptured,
// with where each form began among them (takeCapturedForms, before it).
void captureOutput(bool on);
std::string takeCaptured();
std::vector<std::size_t> takeCapturedForms();

}  // namespace printing
