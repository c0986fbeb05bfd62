// The printer port on the host: a file, a printer device or a command, and a
// PDF of every job beside it.
#include "platform/printer_port.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    std::FILE* pipe = nullptr;
    bool regularFile = false;   // synced at the end of the job (a FIFO cannot be)
};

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

std::string destinationSetting() {
    const char* env = std::getenv("TALMEDOR_PRINTER");
    return (env != nullptr && *env != '\0') ? env : DEFAULT_DESTINATION;
}

bool isPdfOnlySetting(const std::string& setting) {
    std::string v = setting;
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v == PDF_ONLY_SETTING;
}

bool isDevicePath(const std::string& path) {
    if (path.rfind("/dev/", 0) == 0) return true;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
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

bool openDestination() {
    const std::string setting = destinationSetting();
    const Kind kind = kindOf(setting);
    if (kind == Kind::Pipe) {
        // A command that ends early must not take the program down with it.
        std::signal(SIGPIPE, SIG_IGN);
        std::FILE* p = ::popen(setting.c_str() + 1, "we");
        if (p == nullptr) {
            fail(Step::Open, errno != 0 ? errno : ENOMEM);
            return false;
        }
        dest = Destination{Kind::Pipe, ::fileno(p), p, false};
        return true;
    }
    int fd = -1;
    do {
        if (dosfs::injectedFailure(dosfs::FileOperation::Open)) break;
        fd = kind == Kind::Device ? ::open(setting.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)
                                  : ::open(setting.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail(Step::Open, errno);
        return false;
    }
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (kind == Kind::Device && known && S_ISCHR(st.st_mode) && ::major(st.st_rdev) == LP_MAJOR) {
        // A parallel printer that goes off line fails the write instead of holding it for ever.
        ::ioctl(fd, LPABORT, 1);
    }
    dest = Destination{kind, fd, nullptr, known && S_ISREG(st.st_mode)};
    return true;
}

// Closes the destination; false (with the failure) when the bytes may not all
// have arrived.
bool closeDestination(bool report) {
    bool ok = true;
    if (dest.kind == Kind::Pipe) {
        const int status = ::pclose(dest.pipe);
        if (status == -1) {
            if (report) fail(Step::Close, errno);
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
        const bool closed = ::close(dest.fd) == 0 && !dosfs::injectedFailure(dosfs::FileOperation::Close);
        if (!closed && errno != EINTR && ok) {
            if (report) fail(Step::Close, errno);
            ok = false;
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

// One PDF per document of the job, in the folder the job named.
PdfResult writePartPdfs(const escp::Document& doc, const printpdf::Metadata& meta) {
    PdfResult result;
    std::vector<bool> drawn(parts.size() + 1, false);
    for (const escp::Sheet& sheet : doc.sheets)
        if (!sheet.runs.empty() && sheet.part >= 0 && static_cast<std::size_t>(sheet.part) < drawn.size())
            drawn[static_cast<std::size_t>(sheet.part)] = true;
    for (std::size_t part = 0; part < drawn.size(); ++part) {
        if (!drawn[part]) continue;
        const std::string stem = part == 0 ? jobStem() : fileNamePart(parts[part - 1].fileName);
        const printpdf::Rendered pdf = printpdf::render(doc, meta, {static_cast<int>(part), static_cast<int>(part)});
        if (pdf.pdf.empty()) {
            result.error = pdf.error != 0 ? pdf.error : EIO;
            return result;
        }
        const std::string path = job.partsFolder + "/" + (stem.empty() ? std::to_string(part) : stem) + PDF_SUFFIX;
        if (const int error = printpdf::writeFileSafely(path, pdf.pdf, false); error != 0) {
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
    return job.partsFolder.empty() ? writeJobPdf(doc, std::move(meta)) : writePartPdfs(doc, meta);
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
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = dosfs::injectedFailure(dosfs::FileOperation::Write)
                              ? -1
                              : ::write(dest.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(Step::Write, n < 0 ? errno : EIO);
            closeDestination(false);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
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
    jobBytes.clear();
    jobBytes.shrink_to_fit();
    return result;
}

int nextPdfNumber(const std::string& directory) {
    int highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t suffix = std::strlen(PDF_SUFFIX);
        if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, PDF_SUFFIX) != 0) continue;
        const std::string stem = name.substr(0, name.size() - suffix);
        const std::size_t dash = stem.rfind('-');
        if (dash == std::string::npos) continue;
        const std::string digits = stem.substr(dash + 1);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        highest = std::max(highest, std::atoi(digits.c_str()));
    }
    return highest + 1;
}

bool jobOpen() { return inJob; }

void close() { endJob(); }

}  // namespace printerport
