// The printer port on the host: a file, a printer device or a command, and a
// PDF of every job beside it.
#include "platform/printer_port.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/escp.hpp"
#include "platform/print_pdf.hpp"

namespace printerport {

namespace {

constexpr const char* DEFAULT_DESTINATION = "LPT1.PRN";
constexpr const char* PDF_ONLY_SETTING = "pdf";
constexpr const char* BARE_PDF_NAME = "LPT1";
constexpr const char* EARLIER_PDF_PREFIX = "LPT1-";   // the only names PDFs had before they named their document
constexpr const char* PDF_SUFFIX = ".pdf";
constexpr unsigned LP_MAJOR = 6;        // parallel printers
constexpr unsigned USBLP_MAJOR = 180;   // USB printers
constexpr char FORM_FEED = '\x0c';
// Beyond this a job is still printed, but not kept for its PDF.
constexpr std::size_t PDF_JOB_LIMIT = 64u << 20;

enum class Kind : std::uint8_t { None, File, Device, Pipe, PdfOnly };

struct Destination {
    Kind kind = Kind::None;
    int fd = -1;
    pid_t command = 0;          // the print command, leader of its own process group
    bool regularFile = false;   // synced at the end of the job, cut back on failure
    dev_t device = 0;           // that file
    ino_t inode = 0;
};

// A print command that keeps the program waiting: the short while it may
// take at once, the tick of the wait after it, and how long a command that
// does not end is given to end once asked.
constexpr long long COMMAND_GRACE_MS = 1000;
constexpr int COMMAND_TICK_MS = 50;
constexpr int COMMAND_END_MS = 500;
constexpr int REAP_STEP_MS = 5;

long long realMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const CommandWait* commandWait = nullptr;
std::optional<std::uint8_t> statusOverride;
Destination dest;
bool inJob = false;
Failure latest;
std::string jobBytes;      // what reached the destination, with a form feed at each new sheet
bool jobTooLarge = false;
JobInfo job;
escp::Marks marks;
std::vector<JobPart> parts;
std::string creator = "TALMEDOR";
bool pdfOnlySet = false;
// The printer file's length before the job, for a job that did not reach it
// whole to be taken out again.
off_t jobStart = -1;
std::size_t jobWritten = 0;   // of this job, in the file

std::string destinationSetting() {
    const char* env = std::getenv("TALMEDOR_PRINTER");
    return (env != nullptr && *env != '\0') ? env : DEFAULT_DESTINATION;
}

bool isPdfOnlySetting(const std::string& setting) {
    std::string v = setting;
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v == PDF_ONLY_SETTING;
}

// A path under /dev/ may be a link to the printer (udev makes some); any
// other name must itself be the device to be taken for one.
bool isDevicePath(const std::string& path) {
    if (path.rfind("/dev/", 0) == 0) return true;
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

Kind kindOf(const std::string& setting) {
    if (pdfOnlySet || isPdfOnlySetting(setting)) return Kind::PdfOnly;
    if (setting[0] == '|') return Kind::Pipe;
    return isDevicePath(setting) ? Kind::Device : Kind::File;
}

// The device's status through the printer drivers' LPGETSTATUS; READY for a
// device that has none.
std::uint8_t deviceStatus(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return READY;
    const unsigned major = ::major(st.st_rdev);
    if (major != LP_MAJOR && major != USBLP_MAJOR) return READY;
    int portStatus = 0;
    if (::ioctl(fd, LPGETSTATUS, &portStatus) != 0) return UNREACHABLE;
    return major == LP_MAJOR ? biosStatusFromParallel(portStatus) : biosStatusFromUsb(portStatus);
}

void fail(Step step, int error, int exitStatus = 0) { latest = Failure{step, error, exitStatus}; }

// The print command, run by /bin/sh in a process group of its own (so that
// ending it ends what it started), its standard input a pipe whose other end
// the program writes without ever blocking.  0 or an errno value.
int startCommand(const char* command, pid_t& child, int& fd) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char sh[] = "/bin/sh", dashC[] = "-c";
    std::string text(command);
    char* argv[] = {sh, dashC, text.data(), nullptr};
    const int err = ::posix_spawn(&child, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(ends[0]);
    if (err != 0) {
        ::close(ends[1]);
        return err;
    }
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    fd = ends[1];
    return 0;
}

// True once the command has ended (its status in st), waiting at most ms of real time.
bool reaped(pid_t child, int& st, int ms) {
    const long long until = realMs() + ms;
    for (;;) {
        const pid_t r = ::waitpid(child, &st, WNOHANG);
        if (r == child || (r < 0 && errno != EINTR)) return true;
        const long long left = until - realMs();
        if (left <= 0) return false;
        ::poll(nullptr, 0, static_cast<int>(std::min<long long>(left, REAP_STEP_MS)));
    }
}

// True once the pipe takes bytes again, waiting at most ms of real time.
bool writable(int fd, int ms) {
    pollfd p{fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, ms);
    return r > 0 || (r < 0 && errno != EINTR);
}

// A short while of real time first, then, with the printing screens' box,
// up to COMMAND_WAIT_MS on the program's clock (which moves with each tick
// in scripted runs, where delays take no time).  False when it ended
// without ready() (the time was up, or the user chose to give up).
template <typename Ready>
bool waitForCommand(Ready&& ready) {
    const long long graceEnd = realMs() + COMMAND_GRACE_MS;
    for (long long left = COMMAND_GRACE_MS; left > 0; left = graceEnd - realMs())
        if (ready(static_cast<int>(std::min<long long>(left, COMMAND_TICK_MS)))) return true;
    if (commandWait != nullptr && commandWait->begin != nullptr) commandWait->begin();
    const long long start = sysclock::steadyMs();
    bool done = false;
    for (;;) {
        if (ready(sysclock::isVirtual() ? 0 : COMMAND_TICK_MS)) {
            done = true;
            break;
        }
        if (commandWait != nullptr && commandWait->keepWaiting != nullptr && !commandWait->keepWaiting()) break;
        if (sysclock::isVirtual()) sysclock::delayMs(COMMAND_TICK_MS);
        if (sysclock::steadyMs() - start >= COMMAND_WAIT_MS) break;
    }
    if (commandWait != nullptr && commandWait->end != nullptr) commandWait->end();
    return done;
}

// The command and what it started, asked to end, then made to.
void endCommand(pid_t child) {
    if (child <= 0) return;
    ::kill(-child, SIGTERM);
    int st = 0;
    if (!reaped(child, st, COMMAND_END_MS)) {
        ::kill(-child, SIGKILL);
        while (::waitpid(child, &st, 0) < 0 && errno == EINTR) {
        }
    }
}

bool openDestination() {
    const std::string setting = destinationSetting();
    const Kind kind = kindOf(setting);
    if (kind == Kind::Pipe) {
        // A command that ends early must not take the program down with it.
        std::signal(SIGPIPE, SIG_IGN);
        pid_t child = 0;
        int fd = -1;
        const int err = startCommand(setting.c_str() + 1, child, fd);
        if (err != 0) {
            fail(Step::Open, err);
            return false;
        }
        dest = Destination{Kind::Pipe, fd, child, false, 0, 0};
        return true;
    }
    // Never waiting at the open (a FIFO with no reader), and never through a
    // link to a file: a printer file is a plain file at its own name.
    int fd = -1;
    do {
        if (dosfs::injectedFailure(dosfs::FileOperation::Open)) break;
        fd = kind == Kind::Device
                 ? ::open(setting.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)
                 : ::open(setting.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail(Step::Open, errno == ELOOP || errno == ENXIO || errno == EISDIR ? EACCES : errno);
        return false;
    }
    struct stat st {};
    const int err = ::fstat(fd, &st) != 0 ? errno : 0;
    // A character device or a plain file; a plain file nobody may write is
    // never written, whoever runs the program.
    const bool fits = err == 0 && (kind == Kind::Device ? S_ISCHR(st.st_mode) || S_ISREG(st.st_mode)
                                                        : S_ISREG(st.st_mode)) &&
                      (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0);
    if (!fits) {
        ::close(fd);
        fail(Step::Open, err != 0 ? err : EACCES);
        return false;
    }
    if (kind == Kind::Device) {
        // Writes to a printer wait for it as they always did.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (::major(st.st_rdev) == LP_MAJOR && S_ISCHR(st.st_mode)) {
            // A parallel printer that goes off line fails the write instead of holding it for ever.
            ::ioctl(fd, LPABORT, 1);
        }
    }
    dest = Destination{kind, fd, 0, S_ISREG(st.st_mode), st.st_dev, st.st_ino};
    if (dest.regularFile && jobStart < 0) jobStart = st.st_size;
    return true;
}

// What a failed write may have left of its bytes in a printer file goes:
// the file gets back the length it had before that write.
void cutBack(off_t length) {
    if (!dest.regularFile || length < 0) return;
    if (::ftruncate(dest.fd, length) == 0) ::fsync(dest.fd);
}

// The same for a whole job that was written but could not be confirmed (its
// sync or close failed), checked by the length: when the file holds exactly
// what it held before plus the job, the job is taken out; when it holds more
// (another program added to it meanwhile), it is left as it is.
void cutBackJob(int fd) {
    struct stat st {};
    if (!dest.regularFile || jobStart < 0 || ::fstat(fd, &st) != 0 ||
        st.st_size != jobStart + static_cast<off_t>(jobWritten))
        return;
    if (::ftruncate(fd, jobStart) == 0) ::fsync(fd);
}

// Closes the destination; false (with the failure) when the bytes may not all
// have arrived.
bool closeDestination(bool report) {
    bool ok = true;
    if (dest.kind == Kind::Pipe) {
        ::close(dest.fd);   // the command's end of file
        int status = 0;
        const pid_t child = dest.command;
        const bool ended = child > 0 && waitForCommand([child, &status](int ms) { return reaped(child, status, ms); });
        if (child <= 0) {
            ok = false;   // ended already, for taking too long
        } else if (!ended) {
            endCommand(child);
            if (report) fail(Step::Close, ETIMEDOUT);
            ok = false;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            if (report) fail(Step::Close, 0, WEXITSTATUS(status));
            ok = false;
        } else if (WIFSIGNALED(status)) {
            if (report) fail(Step::Close, 0, 128 + WTERMSIG(status));
            ok = false;
        }
    } else if (dest.kind != Kind::None) {
        if (dest.regularFile && (dosfs::injectedFailure(dosfs::FileOperation::Sync) || ::fsync(dest.fd) != 0)) {
            if (report) fail(Step::Flush, errno);
            ok = false;
        }
        // A job the file may not hold whole is taken out (it is sent again
        // whole), when the file holds nothing after it.
        if (!ok && report) cutBackJob(dest.fd);
        const bool closed = ::close(dest.fd) == 0 && !dosfs::injectedFailure(dosfs::FileOperation::Close);
        if (!closed && errno != EINTR && ok) {
            if (report) fail(Step::Close, errno);
            ok = false;
            if (report && dest.regularFile) {
                // The descriptor is gone: the same file, opened again.
                const int again = ::open(destinationSetting().c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                struct stat st {};
                if (again >= 0 && ::fstat(again, &st) == 0 && st.st_dev == dest.device && st.st_ino == dest.inode)
                    cutBackJob(again);
                if (again >= 0) ::close(again);
            }
        }
    }
    dest = Destination{};
    return ok;
}

bool isTurnedOff(const char* value) {
    if (value == nullptr) return false;
    std::string v(value);
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v == "0" || v == "off" || v == "no" || v == "false";
}

// The number a PDF's name ends with ("PLATANES-etiquettes-0002.pdf": 2), 0 for none.
int pdfNumberOf(std::string_view name) {
    const std::size_t suffix = std::strlen(PDF_SUFFIX);
    if (name.size() <= suffix || name.substr(name.size() - suffix) != PDF_SUFFIX) return 0;
    const std::string_view stem = name.substr(0, name.size() - suffix);
    const std::size_t dash = stem.rfind('-');
    if (dash == std::string_view::npos) return 0;
    const std::string digits(stem.substr(dash + 1));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::atoi(digits.c_str());
}

// A name part of a PDF's file name: letters, digits, "-" and "_" of ASCII.
std::string fileNamePart(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) && u < 0x80) out += c;
        else if (c == '-' || c == '_') out += c;
        else if (c == ' ' && !out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// The clock's time, with the host's offset from UTC unless the clock is a scripted one.
std::string creationDate() {
    const sysclock::DateTime t = sysclock::now();
    char created[40];
    const int n = std::snprintf(created, sizeof created, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                                t.hour, t.minute, t.second);
    if (!sysclock::isVirtual() && n > 0 && n < 24) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (::localtime_r(&now, &local) != nullptr) {
            const long minutes = local.tm_gmtoff / 60;
            const long a = minutes < 0 ? -minutes : minutes;
            std::snprintf(created + n, sizeof created - static_cast<std::size_t>(n), "%c%02ld:%02ld",
                          minutes < 0 ? '-' : '+', a / 60, a % 60);
        }
    }
    return created;
}

// The co-ownership's file and the document: "PLATANES-etiquettes"; "LPT1" for a bare job.
std::string jobStem() {
    const std::string prefix = fileNamePart(job.filePrefix), kind = fileNamePart(job.kind);
    if (kind.empty()) return BARE_PDF_NAME;
    return prefix.empty() ? kind : prefix + "-" + kind;
}

// The whole job in the working directory, numbered above every PDF there.
PdfResult writeJobPdf(const escp::Document& doc, printpdf::Metadata meta) {
    PdfResult result;
    const std::string stem = jobStem();
    const bool bare = fileNamePart(job.kind).empty();
    for (int number = nextPdfNumber(), tries = 0; tries < 100; ++number, ++tries) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "-%04d", number);
        const std::string name = stem + digits;
        if (bare) meta.title = name;   // a bare listing is titled by its file, as ever
        const printpdf::Rendered pdf = printpdf::render(doc, meta);
        if (pdf.pdf.empty()) {
            result.error = pdf.error != 0 ? pdf.error : EIO;
            return result;
        }
        const std::string path = name + PDF_SUFFIX;
        const int error = printpdf::writeFileSafely(path, pdf.pdf, false);
        if (error == EEXIST) continue;   // taken meanwhile: the next number
        if (error != 0) {
            result.error = error;
            return result;
        }
        result.written = true;
        result.path = path;
        result.pages = pdf.pages;
        result.labelsScaled = pdf.labelsScaled;
        result.files = 1;
        return result;
    }
    result.error = EEXIST;
    return result;
}

// One PDF per document of the job, in the folder the job named; documents
// one after the other that give the same file name (a letter and the form
// that goes with it) share it.  A letter printed again replaces its PDF.
PdfResult writePartPdfs(const escp::Document& doc, const printpdf::Metadata& meta) {
    PdfResult result;
    std::vector<bool> drawn(parts.size() + 1, false);
    for (const escp::Sheet& sheet : doc.sheets)
        if (!sheet.runs.empty() && sheet.part >= 0 && static_cast<std::size_t>(sheet.part) < drawn.size())
            drawn[static_cast<std::size_t>(sheet.part)] = true;
    for (std::size_t part = 0, last = 0; part < drawn.size(); part = last + 1) {
        last = part;
        const std::string stem = part == 0 ? jobStem() : fileNamePart(parts[part - 1].fileName);
        if (part > 0 && !stem.empty())
            while (last + 1 < drawn.size() && fileNamePart(parts[last].fileName) == stem) ++last;
        if (std::find(drawn.begin() + static_cast<std::ptrdiff_t>(part),
                      drawn.begin() + static_cast<std::ptrdiff_t>(last) + 1, true) ==
            drawn.begin() + static_cast<std::ptrdiff_t>(last) + 1)
            continue;
        printpdf::Metadata own = meta;
        if (part > 0 && !parts[part - 1].title.empty()) own.title = parts[part - 1].title;
        const printpdf::Rendered pdf =
            printpdf::render(doc, own, {static_cast<int>(part), static_cast<int>(last)});
        if (pdf.pdf.empty()) {
            result.error = pdf.error != 0 ? pdf.error : EIO;
            return result;
        }
        const std::string path = job.partsFolder + "/" + (stem.empty() ? std::to_string(part) : stem) + PDF_SUFFIX;
        if (const int error = printpdf::writeFileSafely(path, pdf.pdf, true); error != 0) {
            result.error = error;
            return result;
        }
        if (result.files++ == 0) result.path = path;
        result.written = true;
        result.pages += pdf.pages;
        result.labelsScaled = result.labelsScaled || pdf.labelsScaled;
    }
    return result;
}

PdfResult writePdf() {
    PdfResult result;
    if (jobBytes.empty() || (!pdfOnly() && isTurnedOff(std::getenv("TALMEDOR_PDF")))) return result;
    if (jobTooLarge) {
        result.error = EFBIG;
        return result;
    }
    printpdf::Metadata meta = job.pdf;
    meta.createdAt = creationDate();
    meta.creator = creator;
    meta.partTitles.assign(1, std::string());
    for (const JobPart& p : parts) meta.partTitles.push_back(p.title);
    escp::Marks layout = marks;
    layout.endlessLines = meta.labels.has_value();
    const escp::Document doc = escp::interpret(jobBytes, layout);
    if (job.partsFolder.empty()) return writeJobPdf(doc, std::move(meta));
    // The whole job first, as every job: the documents' own PDFs come besides.
    result = writeJobPdf(doc, meta);
    if (!result.written) return result;
    const PdfResult own = writePartPdfs(doc, meta);
    result.files += own.files;
    result.partFiles = own.files;
    result.error = own.error;
    return result;
}

}  // namespace

std::uint8_t biosStatusFromParallel(int portStatus) {
    // The port's error and acknowledge lines are active low; the BIOS sets its bits when they are active.
    return static_cast<std::uint8_t>((portStatus & 0xF8) ^ (LP_PERRORP | LP_PACK));
}

std::uint8_t biosStatusFromUsb(int portStatus) {
    // The class's status has paper empty (5), selected (4) and not error (3); USB has no busy line.
    std::uint8_t s = 0x80;
    s |= static_cast<std::uint8_t>(portStatus & 0x30);
    if ((portStatus & 0x08) == 0) s |= 0x08;
    return s;
}

std::uint8_t status() {
    const std::string setting = destinationSetting();
    if (kindOf(setting) == Kind::PdfOnly) return READY;   // no printer, no status
    if (statusOverride) return *statusOverride;
    if (kindOf(setting) != Kind::Device) return READY;
    if (dest.kind == Kind::Device) return deviceStatus(dest.fd);
    const int fd = ::open(setting.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return UNREACHABLE;
    const std::uint8_t s = deviceStatus(fd);
    ::close(fd);
    return s;
}

void setStatus(std::uint8_t s) { statusOverride = s; }

void setCommandWait(const CommandWait* wait) { commandWait = wait; }

void clearStatus() { statusOverride.reset(); }

void setCreator(std::string_view name) { creator = name; }

void setPdfOnly(bool on) { pdfOnlySet = on; }

bool pdfOnly() { return kindOf(destinationSetting()) == Kind::PdfOnly; }

void beginJob(const JobInfo& info) {
    if (inJob) endJob();
    job = info;
    marks = {};
    parts.clear();
    restartJob();
}

void restartJob() {
    inJob = true;
    latest = Failure{};
    jobBytes.clear();
    jobTooLarge = false;
    jobStart = -1;
    jobWritten = 0;
}

void markForm(std::size_t bytesAhead) {
    if (!inJob) return;
    const std::size_t at = jobBytes.size() + bytesAhead;
    if (marks.forms.empty() || marks.forms.back() <= at) marks.forms.push_back(at);
}

void markPart(const JobPart& part, std::size_t bytesAhead) {
    if (!inJob) return;
    const std::size_t at = jobBytes.size() + bytesAhead;
    if (!marks.parts.empty() && marks.parts.back() > at) return;
    marks.parts.push_back(at);
    parts.push_back(part);
}

bool write(std::string_view bytes) {
    if (!inJob) beginJob();
    if (bytes.empty()) return true;
    if (kindOf(destinationSetting()) == Kind::PdfOnly) {
        if (jobBytes.size() + bytes.size() > PDF_JOB_LIMIT) jobTooLarge = true;
        else jobBytes.append(bytes);
        return true;
    }
    if (dest.kind == Kind::None && !openDestination()) return false;
    struct stat now {};
    const off_t before = dest.regularFile && ::fstat(dest.fd, &now) == 0 ? now.st_size : -1;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = dosfs::injectedFailure(dosfs::FileOperation::Write)
                              ? -1
                              : ::write(dest.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN && dest.kind == Kind::Pipe) {
            // A command that does not take its bytes is waited for as one that does not end.
            const int fd = dest.fd;
            if (waitForCommand([fd](int ms) { return writable(fd, ms); })) continue;
            endCommand(dest.command);
            dest.command = 0;
            errno = ETIMEDOUT;
        }
        if (n <= 0) {
            fail(Step::Write, n < 0 ? errno : EIO);
            // These bytes count as not printed: none of them stays in a file.
            cutBack(before);
            closeDestination(false);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    jobWritten += bytes.size();
    if (jobBytes.size() + bytes.size() > PDF_JOB_LIMIT) jobTooLarge = true;
    else jobBytes.append(bytes);
    return true;
}

Failure lastFailure() { return latest; }

void newSheet() {
    if (!inJob) return;
    if (!jobTooLarge) jobBytes.push_back(FORM_FEED);
}

JobResult endJob(Pdf pdf) {
    JobResult result;
    if (!inJob) return result;
    if (!closeDestination(true)) result.end = latest;
    // A job that did not reach its destination whole is no document yet.
    if (pdf == Pdf::Write && result.end.step == Step::None) result.pdf = writePdf();
    inJob = false;
    jobStart = -1;
    jobWritten = 0;
    jobBytes.clear();
    jobBytes.shrink_to_fit();
    return result;
}

int nextPdfNumber(const std::string& directory) {
    int highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        highest = std::max(highest, pdfNumberOf(it->path().filename().string()));
    return highest + 1;
}

bool jobOpen() { return inJob; }

void close() {
    // At the program's exit no screen is left to show a wait on.
    commandWait = nullptr;
    endJob();
}

void removeLeftTemporaries() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string made = dosfs::finalNameOfTemporary(name);
        // Ours: the temporaries of a PDF's name (NAME-NNNN.pdf); an earlier
        // writer's: .LPT1-NNNN.pdf-XXXXXX.
        const bool ours = pdfNumberOf(made) > 0;
        const std::string_view hidden = std::string_view(name).substr(0, name.size() >= 7 ? name.size() - 7 : 0);
        const bool earlier = name[0] == '.' && name.size() > 7 && name[name.size() - 7] == '-' &&
                             hidden.substr(1).starts_with(EARLIER_PDF_PREFIX) && hidden.ends_with(PDF_SUFFIX);
        if (!ours && !earlier) continue;
        const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A live writer holds its temporary flocked.
        const bool left = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                          (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
        if (left) ::unlink(name.c_str());
        ::close(fd);
    }
}

}  // namespace printerport
