// The printer as the documents see it: status, problem box, jobs, columns
// and pages.
#include "printing/printer_output.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "platform/printer_port.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"

namespace printing {

// While set, printText collects everything in exported and the printer sees none of it; tabs
// become a plain HT and page ends disappear.
bool exportToFile = false;

namespace {

constexpr char ESC = '\x1b', HT = '\x09', FF = '\x0c';
// Output is handed to the printer in pieces of about this size between the
// page ends, so a long continuous job never sits in memory.
constexpr std::size_t DELIVERY_CHUNK = 64 * 1024;

std::string pending;    // written, not yet at the printer
std::string exported;   // collected while exportToFile is set
std::string captured;   // the recording sink
// Offsets into captured at which a form begins.
std::vector<std::size_t> capturedForms;
bool capturing = false;
// Set once the user gives the job up. From then on printText drops its text and deliverPending
// throws away what waits, so the documents can run to their end without testing each line.
bool stopped = false;
bool jobUnderWay = false;   // from beginJob to finishPrintJob

enum Answer : int { RESUME = ui::slots::PRINTER_PROBLEM.first, GIVE_UP = ui::slots::PRINTER_PROBLEM.last };

// "Reprendre" (true) or "Terminer" (false).
bool askAboutProblem(PrinterProblem problem) {
    const ui::DialogText lines[] = {{"Probleme d'imprimante !", 225}, {problemText(problem), 245}};
    constexpr ui::DialogButton BUTTONS[] = {{"Reprendre", 380, 290, 80, RESUME}, {"Terminer", 260, 290, 80, GIVE_UP}};
    return ui::runDialog({.width = 247, .height = 135, .title = "Attention !", .texts = lines, .buttons = BUTTONS,
                          .defaultAnswer = RESUME, .firstSlot = RESUME}) == RESUME;
}

// The status loop alone, without handing over what is pending.
bool waitUntilReady() {
    for (;;) {
        const PrinterProblem problem = problemOf(printerport::status());
        if (problem == PrinterProblem::None) return true;
        if (!askAboutProblem(problem)) return false;
    }
}

// What this job has sent, kept so that a job the printer refused at its end
// can be sent again: pieces of bytes, and the sheet ends between them.
struct SentPiece {
    std::string bytes;
    bool newSheet = false;
};
std::vector<SentPiece> sentThisJob;

// The status may look fine again by the time it is read after a failed write; a transmission error
// is then reported, so the box always has a problem to name.
PrinterProblem problemOfFailure() {
    const PrinterProblem problem = problemOf(printerport::status());
    return problem == PrinterProblem::None ? PrinterProblem::TransmissionError : problem;
}

// Hands bytes to the printer.  A refusal shows the problem box; "Reprendre"
// sends the same bytes again once the printer is ready (the port opens its
// destination again), "Terminer" stops the job.
bool deliver(std::string_view bytes) {
    if (bytes.empty()) return true;
    if (capturing) {
        captured.append(bytes);
        return true;
    }
    // The same bytes go again whole after each refusal, until they are taken or the user gives up.
    while (!printerport::write(bytes)) {
        if (!askAboutProblem(problemOfFailure()) || !waitUntilReady()) {
            stopped = true;
            return false;
        }
    }
    // Recorded only once the printer has taken the bytes, and not at all for a capture, so
    // sendJobAgain replays just what went through.
    sentThisJob.push_back({std::string(bytes), false});
    return true;
}

void deliverPending() {
    // What waits must be thrown away too, or it would be sent at the start of a later job.
    if (stopped) {
        pending.clear();
        return;
    }
    deliver(pending);
    pending.clear();
}

void askNewSheet() {
    if (pdfOnlyPrinter()) return;   // a PDF turns its pages itself
    constexpr ui::DialogText LINES[] = {{"Veuillez insérer"_cp, 230}, {"une nouvelle feuille !", 250}};
    constexpr ui::DialogButton BUTTONS[] = {{"OK", 312, 287, 58, 0}};
    ui::runDialog({.width = 198, .height = 138, .title = "Imprimante", .texts = LINES, .buttons = BUTTONS,
                   .defaultAnswer = 0});
}

// Any paper mode other than 0 is continuous; with 0, endPage stops at each sheet to ask for the
// next.
bool continuousPaper() { return data::printerSettings.paperMode != 0; }

// A print command that takes its time: a box while the port waits for it,
// whose "Abandonner" ends it (the job then fails, with the problem box).
enum : int { ABANDON = ui::slots::PRINTER_WAIT.first };
constexpr ui::DialogText WAIT_LINES[] = {{"Impression en cours", 237}};
constexpr ui::DialogButton WAIT_BUTTONS[] = {{"Abandonner", 320, 272, 100, ABANDON}};
constexpr ui::DialogLayout WAIT_BOX = {.width = 220, .height = 110, .title = "Imprimante", .texts = WAIT_LINES,
                                       .buttons = WAIT_BUTTONS, .defaultAnswer = ABANDON, .escapeAnswer = ABANDON,
                                       .firstSlot = ABANDON};

void showCommandWait() {
    ui::drawDialog(WAIT_BOX);
    // Keys typed before the box appeared must not answer it, as that would abandon the command.
    ui::flushKeys();
}
bool commandMayGoOn() { return ui::pollDialog(WAIT_BOX) == ui::NO_ANSWER; }
void closeCommandWait() { ui::finishDialog(WAIT_BOX); }

constexpr printerport::CommandWait COMMAND_WAIT = {showCommandWait, commandMayGoOn, closeCommandWait};

}  // namespace

// The order of the tests decides when several bits are set: 0x20 alone gives OffLine because bit
// 0x10 is clear, while 0x30 gives OutOfPaper.
PrinterProblem problemOf(std::uint8_t status) {
    if ((status & 0x10) == 0) return PrinterProblem::OffLine;
    if ((status & 0x01) != 0) return PrinterProblem::TimeOut;
    if ((status & 0x08) != 0) return PrinterProblem::TransmissionError;
    if ((status & 0x20) != 0) return PrinterProblem::OutOfPaper;
    if ((status & 0x40) != 0) return PrinterProblem::Acknowledge;
    return PrinterProblem::None;
}

std::string_view problemText(PrinterProblem problem) {
    switch (problem) {
    case PrinterProblem::TimeOut: return "Erreur Time Out";
    case PrinterProblem::TransmissionError: return "Erreur De transmision";
    case PrinterProblem::OutOfPaper: return "Plus de papier !!";
    case PrinterProblem::Acknowledge: return "Accusé de reception"_cp;
    case PrinterProblem::OffLine: return "ON LINE";
    case PrinterProblem::None: break;
    }
    return {};
}

// Turns a list of decimal numbers between commas into one byte each, keeping the low eight bits:
// "27,300" gives 27 and 44. A piece that cannot be read as a number still takes its place, as 0,
// and pieces beyond SETUP_BYTES_MAX are dropped.
std::string buildSetupBytes(std::string_view setupString) {
    std::string bytes;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = setupString.find(',', start);
        const std::string_view piece =
            setupString.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const auto value = numtext::parseDigits(numtext::stripLeadingBlanks(piece));
        if (bytes.size() < static_cast<std::size_t>(SETUP_BYTES_MAX))
            bytes.push_back(static_cast<char>(value ? (*value & 0xFF) : 0));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return bytes;
}

// A setting out of range falls back to the default, so the page length sent to the printer and the
// line counts made here agree.
int jobLinesPerPage() {
    const int lines = data::printerSettings.linesPerPage;
    return data::linesPerPageInRange(lines) ? lines : data::DEFAULT_LINES_PER_PAGE;
}

// More than a question: each call first passes the setting to the port, then reads the port's
// answer. checkPrinterReady and beginJob call it for that effect alone. The setting counts only
// under the current law.
bool pdfOnlyPrinter() {
    printerport::setPdfOnly(data::printerSettings.pdfOnly && data::ruleSet == data::RuleSet::CurrentLaw);
    return printerport::pdfOnly();
}

bool checkPrinterReady() {
    pdfOnlyPrinter();
    // What waits goes out first, since a refusal there may already end the job.
    deliverPending();
    if (stopped) return false;
    if (waitUntilReady()) return true;
    // Outside a job there is nothing to give up, and the caller only gets false.
    if (jobUnderWay) stopped = true;   // "Terminer": the job under way is given up
    return false;
}

namespace {

// The file's name without its extension.
std::string fileStem(std::string_view fullName) { return std::string(fullName.substr(0, fullName.find('.'))); }

printerport::JobInfo jobInfoOf(const PrintJob& job) {
    const DocumentKindName& name = documentKindName(job.kind);
    printerport::JobInfo info;
    info.kind = name.fileKind;
    info.pdf.labels = job.labels;
    info.partsFolder = job.partsFolder;
    // A job of no kind keeps its labels and parts folder but gets no title, co-ownership or file
    // prefix.
    if (job.kind == DocumentKind::None) return info;
    info.pdf.title = name.title;
    const std::string coownership = job.coownership.empty() ? data::store.coownershipName.str() : job.coownership;
    // The names are CP437 in the store and in the job, while the title taken from DOCUMENT_KINDS
    // is UTF-8 already.
    info.pdf.coownership = cp437::toUtf8(coownership);
    info.filePrefix = job.fileName.empty() ? fileStem(data::store.currentFileFullName.view()) : job.fileName;
    return info;
}

}  // namespace

// Clears what an earlier job may have left, then brings the port's PDF-only mode up to date before
// the job is opened there. During a capture the port is given no job.
void beginJob(const PrintJob& job) {
    stopped = false;
    jobUnderWay = true;
    pending.clear();
    sentThisJob.clear();
    pdfOnlyPrinter();
    printerport::setCommandWait(&COMMAND_WAIT);
    if (!capturing) printerport::beginJob(jobInfoOf(job));
}

void beginForm() {
    if (exportToFile) return;
    // Bytes still in pending have not reached their destination, so they count in the position:
    // with 1000 bytes captured and 300 pending, the form begins at 1300. The port is given the 300
    // alone and adds them to what it has received.
    if (capturing) capturedForms.push_back(captured.size() + pending.size());
    else printerport::markForm(pending.size());
}

void beginDocument(DocumentKind kind, std::string_view subject, std::string_view fileName) {
    if (capturing || exportToFile) return;
    std::string title(documentKindName(kind).title);
    // The subject comes in CP437 and the title is UTF-8; the bytes between them are a dash.
    if (!subject.empty()) title += " \xE2\x80\x94 " + cp437::toUtf8(subject);
    printerport::markPart({title, std::string(fileName)}, pending.size());
}

bool startPrintJob(const PrintJob& job) {
    if (!checkPrinterReady()) return false;
    beginJob(job);
    printText(buildSetupBytes(data::printerSettings.setupString.view()));
    // ESC C n sets the page length in lines. It follows the user's setup string, so that a reset
    // in that string cannot undo it.
    const char pageLength[] = {ESC, 'C', static_cast<char>(jobLinesPerPage())};
    printText({pageLength, sizeof pageLength});
    return true;
}

namespace {

// A job the printer refused at its end (a command that failed, a device that
// could not take the last bytes) is sent again whole after "Reprendre".
bool sendJobAgain() {
    if (!askAboutProblem(problemOfFailure()) || !waitUntilReady()) return false;
    // The list is moved out first because deliver and the sheet ends below fill sentThisJob again;
    // a further refusal then finds a complete list to replay.
    const std::vector<SentPiece> pieces = std::move(sentThisJob);
    sentThisJob.clear();
    printerport::restartJob();
    for (const SentPiece& piece : pieces) {
        if (piece.newSheet) {
            printerport::newSheet();
            sentThisJob.push_back(piece);
        } else if (!deliver(piece.bytes)) {
            return false;
        }
    }
    return true;
}

// The box naming the PDF a job gave (the labels' note when they were drawn narrower).
void showPdfWritten(const printerport::PdfResult& pdf) {
    const ui::DialogText lines[] = {{"Document enregistré sous"_cp, 220},
                                    {pdf.path, 240},
                                    {"Etiquettes réduites à la largeur de la page"_cp, 260}};
    constexpr ui::DialogButton BUTTONS[] = {{"OK", 320, 287, 58, 0}};
    // The line about narrower labels is last in the array, so a shorter span is enough to leave it
    // out.
    const std::span<const ui::DialogText> texts(lines, pdf.labelsScaled ? 3 : 2);
    ui::runDialog({.width = 380, .height = 138, .title = "Document PDF", .texts = texts, .buttons = BUTTONS,
                   .defaultAnswer = 0, .firstSlot = ui::slots::PDF_WRITTEN.first});
}

}  // namespace

// Sends what is left, closes the job at the port and resets the state for the next one. When the
// port reports a failed step, the job is sent again whole and closed again, until it goes through
// or the user gives up. A capture skips the port, and its result says only whether the job was
// stopped.
JobEnd finishPrintJob(JobPdf pdf) {
    deliverPending();
    JobEnd end;
    end.through = !stopped;
    if (!capturing) {
        printerport::JobResult result;
        for (;;) {
            // Worked out on each pass, since a job that was stopped gets no PDF.
            const bool document = pdf == JobPdf::Write && !stopped;
            result = printerport::endJob(document ? printerport::Pdf::Write : printerport::Pdf::Skip);
            if (result.pdf.error != 0) ui::showDosError(dosfs::errorFromErrno(result.pdf.error, true));
            if (stopped || result.end.step == printerport::Step::None || !sendJobAgain()) break;
        }
        if (result.pdf.written && (pdfOnlyPrinter() || data::ruleSet == data::RuleSet::CurrentLaw))
            showPdfWritten(result.pdf);
        end.through = !stopped && result.end.step == printerport::Step::None;
        end.partFiles = result.pdf.partFiles;
        end.pdfsWritten = result.pdf.written && result.pdf.error == 0;
    }
    sentThisJob.clear();
    stopped = false;
    jobUnderWay = false;
    return end;
}

bool jobStopped() { return stopped; }

// Text takes one of three ways: to the export, nowhere once the job is stopped, or to pending,
// which is handed over when it reaches 65536 bytes.
void printText(std::string_view bytes) {
    if (exportToFile) {
        exported.append(bytes);
        return;
    }
    if (stopped) return;
    pending.append(bytes);
    if (pending.size() >= DELIVERY_CHUNK) deliverPending();
}

namespace {

// Text of the document: as it is in an export, printable on the printer.
void appendText(std::string& out, std::string_view text, bool keepCarriageReturns = false) {
    // Control characters in a text would act as printer commands, so they become spaces. Only the
    // part just added is treated, which leaves the tab commands already in the line intact.
    const std::size_t from = out.size();
    out.append(text);
    if (exportToFile) return;
    for (std::size_t i = from; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) < 0x20 && !(keepCarriageReturns && out[i] == '\r')) out[i] = ' ';
}

}  // namespace

void printLine(std::string_view text) {
    std::string line;
    appendText(line, text);
    // Added after the cleaning, which would turn the line end into spaces.
    line += "\r\n";
    printText(line);
}

// Unlike printLine, keeps the carriage returns within the text.
void printTypedLine(std::string_view text) {
    std::string line;
    appendText(line, text, true);
    line += "\r\n";
    printText(line);
}

std::string tabBytes(int column) {
    if (exportToFile) return std::string(1, HT);
    // A tab stop is one byte: columns beyond it are sent as the last one.
    const auto stop = static_cast<char>(std::clamp(column, 1, 255));
    // ESC D sets a list of tab stops ended by a zero byte, and HT then moves to the one stop set.
    // Column 0 would end the list at once, hence the lower bound of 1; column 300 is sent as 255.
    return {ESC, 'D', stop, '\0', HT};
}

void tabToColumn(int column) { printText(tabBytes(column)); }

void printAt(int column, std::string_view text, int room) {
    tabToColumn(column);
    // A negative room means no limit.
    if (room >= 0 && text.size() > static_cast<std::size_t>(room)) text = text.substr(0, static_cast<std::size_t>(room));
    std::string bytes;
    appendText(bytes, text);
    printText(bytes);
}

void endPage() {
    if (exportToFile) return;
    if (continuousPaper()) {
        const char formFeed[] = {FF, '\r', '\n'};
        printText({formFeed, sizeof formFeed});
        return;
    }
    // The sheet's last bytes must be out before the user is asked to change it.
    deliverPending();
    if (stopped) return;
    if (!capturing) {
        printerport::newSheet();
        // The sheet end is recorded in its place among the bytes, so that a job sent again is
        // divided into the same sheets.
        sentThisJob.push_back({{}, true});
    }
    askNewSheet();
}

// Gives the lines used before the coming ones, which the caller still has to add. On a page of 66
// lines with 60 used, 6 more fit and 60 comes back; 7 do not, so the page is ended and 0 comes
// back.
int fitLines(int used, int needed) {
    if (exportToFile) return 0;
    if (jobLinesPerPage() >= used + needed) return used;
    endPage();
    return 0;
}

// On continuous paper endPage sends a line end after the form feed, so the new page starts with
// one line used.
int linesAfterPageEnd() { return (!exportToFile && continuousPaper()) ? 1 : 0; }

std::string takeExport() {
    std::string out;
    out.swap(exported);
    return out;
}

// Switching either way empties the capture, so its text and forms must be taken before it is
// switched off.
void captureOutput(bool on) {
    capturing = on;
    captured.clear();
    capturedForms.clear();
    pending.clear();
    stopped = false;
    jobUnderWay = false;
}

std::string takeCaptured() {
    // Moves the last text into captured, which works only while capturing is still on; otherwise
    // it would go to the printer.
    deliverPending();
    std::string out;
    out.swap(captured);
    return out;
}

std::vector<std::size_t> takeCapturedForms() {
    std::vector<std::size_t> out;
    out.swap(capturedForms);
    return out;
}

// --- blocks of lines -----------------------------------------------------------------

void PrintBlock::text(std::string_view s) {
    appendText(current, s);
    column += static_cast<int>(s.size());
    widest = std::max(widest, column);
}

void PrintBlock::at(int target, std::string_view s, int room) {
    current += tabBytes(target);
    // The position never moves back: from column 30, three characters at 50 end at 53, but at 20
    // they end at 33. An export has no columns, so only its text is counted.
    if (!exportToFile) column = std::max(column, target);
    if (room >= 0 && s.size() > static_cast<std::size_t>(room)) s = s.substr(0, static_cast<std::size_t>(room));
    text(s);
}

void PrintBlock::end(std::string_view ending) {
    current.append(ending);
    lines.push_back(std::move(current));
    // Rounds up to whole printed rows: a line one character wider than PAGE_WIDTH takes two. An
    // empty line still takes one, which the division alone would count as none.
    rows.push_back(widest <= PAGE_WIDTH ? 1 : (widest + PAGE_WIDTH - 1) / PAGE_WIDTH);
    current.clear();
    column = 0;
    widest = 0;
}

void PrintBlock::empty(int count) {
    for (int i = 0; i < count; ++i) end();
}

// Counts printed rows, which exceed the number of lines when some of them wrap.
int PrintBlock::rowCount() const {
    int n = 0;
    for (int r : rows) n += r;
    return n;
}

namespace {

void printLinesOf(const PrintBlock& block) {
    for (const std::string& line : block.lines) printText(line);
}

}  // namespace

// Keeps a block on one page if it can. With 60 lines a page and 50 used, a block of 12 ends the
// page first; on continuous paper used then goes from 1 to 13. A block too long even for a fresh
// page is printed line by line.
void printFitted(int& used, const PrintBlock& block, Block kind) {
    if (exportToFile) {
        printLinesOf(block);
        return;
    }
    const int needed = block.rowCount();
    if (linesAfterPageEnd() + needed > jobLinesPerPage()) {
        if (kind == Block::Form) beginForm();
        printFittedLines(used, block);
        return;
    }
    if (used + needed > jobLinesPerPage()) {
        endPage();
        used = linesAfterPageEnd();
    }
    // Marked after the page end, so that the form begins on its own page and not at the foot of
    // the one before.
    if (kind == Block::Form) beginForm();
    printLinesOf(block);
    used += needed;
}

void printFittedLines(int& used, const PrintBlock& block) {
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const int needed = block.rows[i];
        // A page with nothing on it is not ended, even for a line that takes more rows than a page
        // has.
        if (!exportToFile && used != 0 && used + needed > jobLinesPerPage()) {
            endPage();
            used = linesAfterPageEnd();
        }
        printText(block.lines[i]);
        used += needed;
    }
}

}  // namespace printing
