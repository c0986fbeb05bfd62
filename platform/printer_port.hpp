#pragma once
// The parallel printer LPT1.
//
// Where the bytes go is read from TALMEDOR_PRINTER each time a job opens its
// destination:
//   unset or empty    appended to LPT1.PRN in the working directory
//   "|command"        piped to the command, run by /bin/sh ("|lp -o raw"),
//                     waited for at most COMMAND_WAIT_MS (see setCommandWait)
//   a device          a path under /dev/ or any character device: opened for
//                     writing, never created ("/dev/lp0", "/dev/usb/lp0")
//   any other path    a file the bytes are appended to (created when missing)
//
// Call order for each document:
//   beginJob();
//   write(bytes) ...            as the document goes; false: see lastFailure()
//   newSheet();                 at each sheet-fed page end (nothing is sent)
//   JobResult r = endJob();     closes the destination, then writes the PDF
//
// The destination is opened at the job's first byte and kept until endJob,
// so a command sees one job as one stream.  A write that fails closes the
// destination, and its bytes count as not printed; the next write opens it
// again, so the caller may send the same bytes once more after the user's
// "Reprendre".  A write without beginJob begins a job.
//
// At endJob the bytes that reached the destination are rendered to an A4 PDF
// in the working directory, LPT1-0001.pdf, LPT1-0002.pdf... (one above the
// highest number there), unless TALMEDOR_PDF is 0, off, no or false.  The
// PDF is written after the raw job is closed, through a temporary file and a
// rename; its failure is reported in the result and never touches the raw job.
#include <cstdint>
#include <string>
#include <string_view>

namespace printerport {

// BIOS status byte: bit 7 not busy, 6 acknowledge, 5 out of paper, 4 selected,
// 3 I/O error, 0 time-out.
inline constexpr std::uint8_t READY = 0x90;
// A device that cannot be opened: not selected, busy, I/O error.
inline constexpr std::uint8_t UNREACHABLE = 0x08;

// The status of the destination: a set override (scripted runs), else the
// device's own status where it has one (parallel and USB printers), else
// READY (files, commands, devices without a printer status).
std::uint8_t status();
void setStatus(std::uint8_t s);   // scripted runs: printer-status HEX
void clearStatus();               // back to the destination's own status

// A print command that keeps the program waiting (it takes no more bytes,
// or it has them all and has not ended) is waited for a short while, then
// up to COMMAND_WAIT_MS on the program's clock, while a screen may show a
// box: begin when that wait starts, keepWaiting at each tick (false: the
// user gave up), end when it is over.  A command still running then is
// ended, with all it started, and the job fails (Step::Write or
// Step::Close, ETIMEDOUT).  Without a wait set, the same without a box.
inline constexpr long long COMMAND_WAIT_MS = 10000;
struct CommandWait {
    void (*begin)();
    bool (*keepWaiting)();
    void (*end)();
};
void setCommandWait(const CommandWait* wait);

// The status bits of the parallel port (lp driver) and of a USB printer
// (usblp, the USB printer class's port status), as the BIOS reports them.
std::uint8_t biosStatusFromParallel(int portStatus);
std::uint8_t biosStatusFromUsb(int portStatus);

enum class Step : std::uint8_t { None, Open, Write, Flush, Close };
struct Failure {
    Step step = Step::None;
    int error = 0;        // errno; 0 for a command that ended with a status
    int exitStatus = 0;   // a command's exit status (128 + n when killed by signal n)
};

struct PdfResult {
    bool written = false;
    std::string path;     // the file written, as named in the working directory
    int error = 0;        // errno when a PDF was due and could not be written
};

struct JobResult {
    Failure end;          // closing the destination (flush, close, a command's status)
    PdfResult pdf;
};

// Pdf::Skip ends a job that is no document of its own (an alignment mark).
enum class Pdf : std::uint8_t { Write, Skip };

void beginJob();
bool write(std::string_view bytes);
Failure lastFailure();    // the job's latest failure (Step::None when none)
void newSheet();
JobResult endJob(Pdf pdf = Pdf::Write);
bool jobOpen();
// Ends a job left open, as endJob does (at the program's exit).
void close();

// At start-up: what PDFs that were never finished left in the working
// directory (their temporaries, of this program and of earlier ones) goes,
// unless a running program still writes it.
void removeLeftTemporaries();

}  // namespace printerport
