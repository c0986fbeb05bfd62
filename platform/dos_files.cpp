// DOS-like file services on the host file system.
#include "platform/dos_files.hpp"

#include "platform/clock.hpp"
#include "platform/file_lock.hpp"
#include "platform/line_reader.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <csignal>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dosfs {

namespace {

int pendingCode = OK;
long long writeBudget = -1;   // bytes the disk still takes; negative: unlimited

// The test hook of injectFailure: per kind of operation, the calls seen and
// the one to fail (0: none).
struct Injection {
    long long seen = 0;
    long long failAt = 0;
    int err = EIO;
};
std::array<Injection, FILE_OPERATION_KINDS> injections;

void (*operationHook)(FileOperation) = nullptr;

// Counts the call; true (errno set) when it is the one to fail.
bool failsNow(FileOperation op) {
    if (operationHook != nullptr) operationHook(op);
    Injection& i = injections[static_cast<std::size_t>(op)];
    ++i.seen;
    if (i.failAt == 0 || i.seen != i.failAt) return false;
    i.failAt = 0;
    errno = i.err;
    return true;
}

// The operations of every file written or read, each of which a test can fail.
int sysOpen(const char* path, int flags, mode_t mode = 0) {
    if (failsNow(FileOperation::Open)) return -1;
    return ::open(path, flags, mode);
}
ssize_t sysWrite(int fd, const void* data, std::size_t n) {
    if (failsNow(FileOperation::Write)) return -1;
    return ::write(fd, data, n);
}
int sysFsync(int fd) {
    if (failsNow(FileOperation::Sync)) return -1;
    return ::fsync(fd);
}
int sysRename(const char* from, const char* to) {
    if (failsNow(FileOperation::Rename)) return -1;
    return ::rename(from, to);
}
int sysLink(const char* from, const char* to) {
    if (failsNow(FileOperation::Link)) return -1;
    return ::link(from, to);
}
// The descriptor is gone whatever close answers.
int sysClose(int fd) {
    const int r = ::close(fd);
    if (failsNow(FileOperation::Close)) return -1;
    return r;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::string_view trimRightBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A leading drive ("C:") has no meaning on the host: the rest of the path is
// taken from the current directory, or from the root when it starts with a
// separator.
std::string_view withoutDrive(std::string_view p) {
    if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')))
        p.remove_prefix(2);
    return p;
}

struct Components {
    bool absolute = false;
    bool trailingSeparator = false;
    std::vector<std::string_view> parts;
};

Components splitComponents(std::string_view p) {
    Components c;
    c.absolute = !p.empty() && isSeparator(p.front());
    c.trailingSeparator = !p.empty() && isSeparator(p.back());
    std::size_t i = 0;
    while (i < p.size()) {
        while (i < p.size() && isSeparator(p[i])) ++i;
        std::size_t start = i;
        while (i < p.size() && !isSeparator(p[i])) ++i;
        if (i > start) c.parts.push_back(p.substr(start, i - start));
    }
    return c;
}

std::string joinHost(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

bool pathExists(const std::string& host) {
    struct stat st;
    return ::lstat(host.c_str(), &st) == 0;
}

// The spelling on disk of name inside dir: the exact name when it exists,
// else the first entry equal to it ignoring case, else name itself.
std::string spellingOnDisk(const std::string& dir, const std::string& name, bool& found) {
    found = true;
    if (name == "." || name == "..") return name;
    if (pathExists(joinHost(dir.empty() ? "." : dir, name))) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d) {
        while (dirent* e = ::readdir(d)) {
            if (equalNoCase(e->d_name, name)) {
                std::string real = e->d_name;
                ::closedir(d);
                return real;
            }
        }
        ::closedir(d);
    }
    found = false;
    return name;
}

std::string parentOf(const std::string& host) {
    auto slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return host.substr(0, slash);
}

bool isHostDirectory(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT means "file not found" when the directory exists, "path not found"
// when it does not.
int codeForHostError(int err, const std::string& host, bool forWriting) {
    if (err == ENOENT && !isHostDirectory(parentOf(host))) return PATH_NOT_FOUND;
    return errorFromErrno(err, forWriting);
}

std::uint32_t dosTimeOf(std::time_t t) {
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return 0;
    DosDate d{tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec};
    if (d.year < 1980) d = DosDate{1, 1, 1980, 0, 0, 0};
    if (d.year > 2107) d = DosDate{31, 12, 2107, 23, 59, 58};
    return packTime(d);
}

std::uint32_t clampSize(off_t size) {
    if (size < 0) return 0;
    if (static_cast<unsigned long long>(size) > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(size);
}

bool isRootDirectory(const std::string& host) {
    struct stat a, b;
    return ::stat(host.c_str(), &a) == 0 && ::stat("/", &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads the directory; wanted(name, type) turns entries away before they are
// examined, keep(entry, stat) decides on the rest.
template <typename Wanted, typename Keep>
std::vector<DirEntry> searchDirectory(std::string_view dir, Wanted&& wanted, Keep&& keep) {
    std::vector<DirEntry> out;
    if (errorPending()) return out;
    std::string host = dir.empty() ? std::string(".") : hostPath(dir);
    DIR* d = ::opendir(host.c_str());
    if (!d) {
        int err = errno;
        setError(err == ENOENT ? PATH_NOT_FOUND : errorFromErrno(err, false));
        return out;
    }
    int dfd = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        if (!wanted(std::string_view(e->d_name), e->d_type)) continue;
        struct stat st;
        if (::fstatat(dfd, e->d_name, &st, 0) != 0) continue;
        DirEntry entry{e->d_name, S_ISDIR(st.st_mode), S_ISDIR(st.st_mode) ? 0u : clampSize(st.st_size),
                       dosTimeOf(st.st_mtime)};
        if (keep(entry, st)) out.push_back(std::move(entry));
    }
    ::closedir(d);
    return out;
}

// One part (name or extension) against its pattern: '*' any run, '?' any one
// character or nothing at the end of the part.
bool matchPart(std::string_view s, std::string_view p) {
    std::size_t si = 0, pi = 0, starP = std::string_view::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && (p[pi] == '?' || lowerAscii(p[pi]) == lowerAscii(s[si]))) {
            ++pi;
            ++si;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) ++pi;
    return pi == p.size();
}

void splitNameExt(std::string_view s, std::string_view& name, std::string_view& ext) {
    auto dot = s.rfind('.');
    if (dot == std::string_view::npos) {
        name = s;
        ext = {};
    } else {
        name = s.substr(0, dot);
        ext = s.substr(dot + 1);
    }
}

}  // namespace

// --- error code -------------------------------------------------------------------

int ioResult() {
    int code = pendingCode;
    pendingCode = OK;
    return code;
}

bool errorPending() { return pendingCode != OK; }

void setError(int code) {
    if (pendingCode == OK) pendingCode = code;
}

int errorFromErrno(int err, bool forWriting) {
    switch (err) {
    case 0: return OK;
    case ENOENT: return FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
    case EXDEV: return ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DISK_WRITE_ERROR;
    default: return forWriting ? DISK_WRITE_ERROR : DISK_READ_ERROR;
    }
}

// --- paths ----------------------------------------------------------------------

// The file selector pads names with blanks ("DUPONT  .FIC"); the file is "DUPONT.FIC".
std::string withoutFillBlanks(std::string_view component) {
    if (component == "." || component == "..") return std::string(component);
    auto dot = component.rfind('.');
    if (dot == std::string_view::npos) return std::string(trimRightBlanks(component));
    std::string out(trimRightBlanks(component.substr(0, dot)));
    std::string_view ext = trimRightBlanks(component.substr(dot + 1));
    if (!ext.empty()) {
        out += '.';
        out += ext;
    }
    return out;
}

std::string hostPath(std::string_view dosPath) {
    Components c = splitComponents(withoutDrive(dosPath));
    std::string out = c.absolute ? "/" : "";
    bool lookUp = true;   // once a component is missing, nothing below it exists
    for (std::string_view part : c.parts) {
        std::string name = withoutFillBlanks(part);
        if (lookUp) {
            bool found = false;
            name = spellingOnDisk(out, name, found);
            lookUp = found;
        }
        out = out.empty() ? name : joinHost(out, name);
    }
    if (out.empty()) return ".";
    if (c.trailingSeparator && out.back() != '/') out += '/';
    return out;
}

std::string currentDirectory() {
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return "/";
    std::string cwd = buf;
    if (cwd.empty() || cwd.back() != '/') cwd += '/';
    return cwd;
}

std::string expandPath(std::string_view path) {
    std::string_view p = withoutDrive(path);
    std::string full = (!p.empty() && isSeparator(p.front())) ? std::string(p) : currentDirectory() + std::string(p);
    Components c = splitComponents(full);
    if (p.empty()) c.trailingSeparator = true;

    std::vector<std::string_view> kept;
    for (std::string_view part : c.parts) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }

    std::string out = "/";
    bool lookUp = true;
    for (std::string_view part : kept) {
        std::string shown(part);
        if (lookUp) {
            bool found = false;
            std::string disk = spellingOnDisk(out, withoutFillBlanks(part), found);
            if (found && isHostDirectory(joinHost(out, disk))) shown = disk;
            else lookUp = false;
        }
        out = joinHost(out, shown);
    }
    if (c.trailingSeparator && out.back() != '/') out += '/';
    return out;
}

PathParts splitPath(std::string_view path) {
    PathParts parts;
    auto sep = path.find_last_of("/\\:");
    std::string_view rest = path;
    if (sep != std::string_view::npos) {
        parts.dir = std::string(path.substr(0, sep + 1));
        rest = path.substr(sep + 1);
    }
    if (rest == "." || rest == "..") {
        parts.name = std::string(rest);
        return parts;
    }
    auto dot = rest.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = std::string(rest);
    } else {
        parts.name = std::string(rest.substr(0, dot));
        parts.ext = std::string(rest.substr(dot));
    }
    return parts;
}

bool matchesMask(std::string_view fileName, std::string_view mask) {
    std::string_view fn, fe, mn, me;
    splitNameExt(fileName, fn, fe);
    splitNameExt(mask, mn, me);
    return matchPart(fn, trimRightBlanks(mn)) && matchPart(fe, trimRightBlanks(me));
}

// --- directory search -----------------------------------------------------------

std::vector<DirEntry> listSubdirectories(std::string_view dir) {
    const bool atRoot = isRootDirectory(dir.empty() ? std::string(".") : hostPath(dir));
    auto list = searchDirectory(
        dir,
        [&](std::string_view name, unsigned char type) {
            if (type != DT_DIR && type != DT_UNKNOWN && type != DT_LNK) return false;
            if (name == "." || name == "..") return !atRoot;
            return name[0] != '.';   // hidden on the host
        },
        [](const DirEntry& e, const struct stat&) { return e.isDirectory; });
    // DOS gives "." and ".." first; the rest keeps the file system's order.
    std::vector<DirEntry> out;
    out.reserve(list.size());
    for (std::string_view first : {".", ".."})
        for (auto& e : list)
            if (e.name == first) out.push_back(e);
    for (auto& e : list)
        if (e.name != "." && e.name != "..") out.push_back(std::move(e));
    return out;
}

std::vector<DirEntry> listFiles(std::string_view dir, std::string_view mask) {
    return searchDirectory(
        dir,
        [&](std::string_view name, unsigned char type) {
            return (type == DT_REG || type == DT_UNKNOWN || type == DT_LNK) && name[0] != '.' && matchesMask(name, mask);
        },
        [](const DirEntry&, const struct stat& st) { return S_ISREG(st.st_mode); });
}

// --- whole-file operations ------------------------------------------------------

bool exists(std::string_view path) {
    std::string host = hostPath(path);
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // A link or a special file at the name is there: reading it is refused with its box.
    if (!S_ISREG(st.st_mode)) return true;
    return ::access(host.c_str(), R_OK) == 0;
}

bool isDirectory(std::string_view path) { return isHostDirectory(hostPath(path)); }

bool makeDirectory(std::string_view path) {
    if (errorPending()) return false;
    const std::string host = hostPath(path);
    struct stat st;
    if (::lstat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        setError(ACCESS_DENIED);
        return false;
    }
    if (::mkdir(host.c_str(), 0777) != 0) {
        // Made meanwhile by another program: a folder all the same.
        if (errno == EEXIST && ::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
        setError(codeForHostError(errno, host, true));
        return false;
    }
    return true;
}

bool removeFile(std::string_view path) {
    if (errorPending()) return false;
    std::string host = hostPath(path);
    if (isHostDirectory(host)) {
        setError(ACCESS_DENIED);
        return false;
    }
    if (::unlink(host.c_str()) != 0) {
        setError(codeForHostError(errno, host, true));
        return false;
    }
    return true;
}

bool renameFile(std::string_view from, std::string_view to) {
    if (errorPending()) return false;
    std::string fromHost = hostPath(from);
    std::string toHost = hostPath(to);
    struct stat a, b;
    if (::lstat(fromHost.c_str(), &a) != 0) {
        setError(codeForHostError(errno, fromHost, false));
        return false;
    }
    // DOS never renames over an existing file; only a change of case of the same file goes through.
    if (::lstat(toHost.c_str(), &b) == 0 && !(a.st_dev == b.st_dev && a.st_ino == b.st_ino)) {
        setError(ACCESS_DENIED);
        return false;
    }
    if (sysRename(fromHost.c_str(), toHost.c_str()) != 0) {
        setError(codeForHostError(errno, toHost, true));
        return false;
    }
    return true;
}

bool sizeAndTime(std::string_view path, std::uint32_t& size, std::uint32_t& dosTime) {
    if (errorPending()) return false;
    std::string host = hostPath(path);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) {
        setError(codeForHostError(errno, host, false));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(S_ISDIR(st.st_mode) ? ACCESS_DENIED : FILE_NOT_FOUND);
        return false;
    }
    size = clampSize(st.st_size);
    dosTime = dosTimeOf(st.st_mtime);
    return true;
}

DosDate unpackTime(std::uint32_t dosTime) {
    std::uint32_t date = dosTime >> 16, time = dosTime & 0xFFFFu;
    return DosDate{static_cast<int>(date & 0x1F), static_cast<int>((date >> 5) & 0x0F),
                   static_cast<int>(1980 + (date >> 9)), static_cast<int>(time >> 11),
                   static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2)};
}

std::uint32_t packTime(const DosDate& d) {
    std::uint32_t date = (static_cast<std::uint32_t>(d.year - 1980) << 9) | (static_cast<std::uint32_t>(d.month) << 5) |
                         static_cast<std::uint32_t>(d.day);
    std::uint32_t time = (static_cast<std::uint32_t>(d.hour) << 11) | (static_cast<std::uint32_t>(d.minute) << 5) |
                         static_cast<std::uint32_t>(d.second / 2);
    return (date << 16) | (time & 0xFFFFu);
}

void injectWriteFailureAfter(long long bytes) { writeBudget = bytes; }

void injectFailure(FileOperation op, int nth, int err) {
    Injection& i = injections[static_cast<std::size_t>(op)];
    i.seen = 0;
    i.failAt = nth > 0 ? nth : 0;
    i.err = err;
}

long long operationsSeen(FileOperation op) { return injections[static_cast<std::size_t>(op)].seen; }

bool injectedFailure(FileOperation op) { return failsNow(op); }

void setOperationHook(void (*hook)(FileOperation op)) { operationHook = hook; }

void clearInjectedFailures() {
    for (Injection& i : injections) i = Injection{};
    writeBudget = -1;
}

void ignoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

// --- text files -------------------------------------------------------------------

namespace {

constexpr std::size_t BUFFER_SIZE = 64 * 1024;

// Every file the program reads is taken whole.  Far beyond the largest file
// of ours, a file is refused rather than allowed to exhaust memory.
constexpr std::uint64_t MAX_READ_BYTES = 256ull << 20;

// The bytes of an open file into data; false with a pending code when they
// could not all be read.
// The bytes of an open file.  With `cut` given, a file longer than limit
// gives its first limit bytes and says so; without it, a file longer than
// the program takes is refused.
bool readAllOf(int fd, const struct stat& st, std::string& data, std::size_t limit = MAX_READ_BYTES,
               bool* cut = nullptr) {
    data.clear();
    if (cut != nullptr) *cut = false;
    limit = std::min<std::size_t>(limit, MAX_READ_BYTES);
    const auto expected = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    if (expected > limit && cut == nullptr) {
        setError(NOT_ENOUGH_MEMORY);
        return false;
    }
    // One byte more than the size told (or the limit), so that the end, or
    // the file going on past the limit, shows in one read.
    data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(expected, limit)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > limit) {
                if (cut == nullptr) {
                    setError(NOT_ENOUGH_MEMORY);
                    data.clear();
                    return false;
                }
                *cut = true;
                break;
            }
            data.resize(std::min(used + BUFFER_SIZE, limit + 1));
        }
        ssize_t n = ::read(fd, data.data() + used, data.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            setError(errorFromErrno(errno, false));
            data.clear();
            return false;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    data.resize(std::min(used, limit));
    return true;
}

}  // namespace

namespace {

// Scripted runs keep their own clock: the files they write carry its time,
// so a run gives the same dates (the summary shows the file's) on any day.
void stampWithVirtualClock(int fd) {
    if (!sysclock::isVirtual()) return;
    const timespec when{static_cast<std::time_t>(sysclock::epochSeconds()), 0};
    const timespec times[2] = {when, when};
    ::futimens(fd, times);
}

// Every file read or added to: opened at its own name (a link there is
// refused, never followed), without waiting (a FIFO with nobody at its other
// end would hold the program for ever), and kept only when it is a plain
// file.  One to be written must also carry a write bit: the read-only
// attribute holds whoever runs the program.  The descriptor, or -1 with the
// pending code (ACCESS_DENIED for anything but a plain file).
int openPlainFile(const std::string& host, int flags, bool forWriting) {
    // Emptied only once it is known to be ours to write.
    const bool truncate = (flags & O_TRUNC) != 0;
    flags &= ~O_TRUNC;
    const int f = sysOpen(host.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (f < 0) {
        // ELOOP: the name is a link; ENXIO: a FIFO nobody reads.
        const int err = errno;
        setError(err == ELOOP || err == ENXIO ? ACCESS_DENIED : codeForHostError(err, host, forWriting));
        return -1;
    }
    auto refuse = [f](int code) {
        ::close(f);
        setError(code);
        return -1;
    };
    struct stat st {};
    if (::fstat(f, &st) != 0) return refuse(errorFromErrno(errno, forWriting));
    if (!S_ISREG(st.st_mode)) return refuse(ACCESS_DENIED);
    if (forWriting && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return refuse(ACCESS_DENIED);
    if (truncate && ::ftruncate(f, 0) != 0) return refuse(errorFromErrno(errno, true));
    return f;
}

}  // namespace

struct TextFile::Impl {
    enum class Mode { Closed, Reading, Writing };
    int fd = -1;
    Mode mode = Mode::Closed;
    std::unique_ptr<char[]> buf;   // what waits to be written
    std::size_t pos = 0;
    std::string data;              // the whole file being read
    textlines::LineReader lines;

    // All the bytes to the disk; false (and a pending code) when they did not all go.
    bool writeOut(const char* bytes, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = sysWrite(fd, bytes + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                setError(n < 0 ? errorFromErrno(errno, true) : DISK_WRITE_ERROR);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool flushBuffer() {
        const bool ok = writeOut(buf.get(), pos);
        pos = 0;
        return ok;
    }

    bool open(std::string_view path, int flags, Mode m) {
        if (errorPending()) return false;
        closeFd();
        const int f = openPlainFile(hostPath(path), flags, m == Mode::Writing);
        return f >= 0 && take(f, m);
    }

    bool take(int f, Mode m) {
        struct stat st {};
        if (::fstat(f, &st) != 0) {
            setError(errorFromErrno(errno, m == Mode::Writing));
            ::close(f);
            return false;
        }
        fd = f;
        mode = m;
        pos = 0;
        if (m == Mode::Writing) {
            if (!buf) buf = std::make_unique<char[]>(BUFFER_SIZE);
        } else {
            // The lines are taken from the whole file, so their rules live in
            // the line reader alone.
            if (!readAllOf(fd, st, data)) {
                closeFd();
                return false;
            }
            lines = textlines::LineReader(data);
        }
        return true;
    }

    void closeFd() {
        if (fd < 0) return;
        if (mode == Mode::Writing && !errorPending()) flushBuffer();
        if (mode == Mode::Writing) stampWithVirtualClock(fd);
        if (sysClose(fd) != 0 && mode == Mode::Writing) setError(errorFromErrno(errno, true));
        fd = -1;
        mode = Mode::Closed;
        pos = 0;
        data.clear();
        lines = textlines::LineReader();
    }

    bool usableFor(Mode wanted) {
        if (errorPending()) return false;
        if (mode == wanted) return true;
        if (mode == Mode::Closed) setError(FILE_NOT_OPEN);
        else setError(wanted == Mode::Reading ? NOT_OPEN_FOR_INPUT : NOT_OPEN_FOR_OUTPUT);
        return false;
    }
};

namespace {

bool readFileWith(std::string_view path, std::string& bytes, std::size_t limit, bool* cut) {
    bytes.clear();
    if (cut != nullptr) *cut = false;
    if (errorPending()) return false;
    const int fd = openPlainFile(hostPath(path), O_RDONLY, false);
    if (fd < 0) return false;
    struct stat st;
    bool ok = false;
    if (::fstat(fd, &st) != 0) setError(errorFromErrno(errno, false));
    else ok = readAllOf(fd, st, bytes, limit, cut);
    sysClose(fd);
    return ok;
}

}  // namespace

bool readWholeFile(std::string_view path, std::string& bytes) {
    return readFileWith(path, bytes, MAX_READ_BYTES, nullptr);
}

bool readWholeFile(std::string_view path, std::string& bytes, std::size_t maxBytes, bool& cut) {
    return readFileWith(path, bytes, maxBytes, &cut);
}

TextFile::TextFile() : impl_(std::make_unique<Impl>()) {}
TextFile::~TextFile() { impl_->closeFd(); }

bool TextFile::openRead(std::string_view path) { return impl_->open(path, O_RDONLY, Impl::Mode::Reading); }
bool TextFile::create(std::string_view path) {
    return impl_->open(path, O_WRONLY | O_CREAT | O_TRUNC, Impl::Mode::Writing);
}
bool TextFile::openAppend(std::string_view path) {
    return impl_->open(path, O_WRONLY | O_CREAT | O_APPEND, Impl::Mode::Writing);
}
bool TextFile::isOpen() const { return impl_->fd >= 0; }

std::string TextFile::readLine(std::size_t maxChars) {
    if (!impl_->usableFor(Impl::Mode::Reading)) return {};
    return std::string(impl_->lines.readLine(maxChars));
}

std::int32_t TextFile::readNumber() {
    if (!impl_->usableFor(Impl::Mode::Reading)) return 0;
    std::int32_t value = 0;
    const DosError code = impl_->lines.readNumber(value);
    if (code != OK) setError(code);
    return value;
}

bool TextFile::endOfFile() {
    Impl& f = *impl_;
    if (errorPending() || f.mode != Impl::Mode::Reading) return true;
    return f.lines.atEnd();
}

void TextFile::write(std::string_view bytes) {
    Impl& f = *impl_;
    if (pendingCode == OK && f.mode == Impl::Mode::Writing && writeBudget < 0 && bytes.size() <= BUFFER_SIZE - f.pos) {
        if (!bytes.empty()) std::memcpy(f.buf.get() + f.pos, bytes.data(), bytes.size());
        f.pos += bytes.size();
        return;
    }
    if (!f.usableFor(Impl::Mode::Writing)) return;
    bool diskFull = false;
    if (writeBudget >= 0 && static_cast<long long>(bytes.size()) > writeBudget) {
        bytes = bytes.substr(0, static_cast<std::size_t>(writeBudget));
        diskFull = true;
    }
    if (writeBudget >= 0) writeBudget -= static_cast<long long>(bytes.size());
    while (!bytes.empty()) {
        if (f.pos == BUFFER_SIZE && !f.flushBuffer()) return;
        if (f.pos == 0 && bytes.size() >= BUFFER_SIZE) {
            // A whole file from a codec goes out as it is, without the copy.
            if (!f.writeOut(bytes.data(), bytes.size())) return;
            break;
        }
        std::size_t n = std::min(bytes.size(), BUFFER_SIZE - f.pos);
        std::memcpy(f.buf.get() + f.pos, bytes.data(), n);
        f.pos += n;
        bytes.remove_prefix(n);
    }
    if (diskFull) {
        f.flushBuffer();
        setError(DISK_WRITE_ERROR);
    }
}

void TextFile::writeLine(std::string_view line) {
    Impl& f = *impl_;
    if (pendingCode == OK && f.mode == Impl::Mode::Writing && writeBudget < 0 && line.size() + 2 <= BUFFER_SIZE - f.pos) {
        char* out = f.buf.get() + f.pos;
        if (!line.empty()) std::memcpy(out, line.data(), line.size());
        out[line.size()] = '\r';
        out[line.size() + 1] = '\n';
        f.pos += line.size() + 2;
        return;
    }
    write(line);
    write("\r\n");
}

bool TextFile::flushAndSync() {
    Impl& f = *impl_;
    if (!f.usableFor(Impl::Mode::Writing)) return false;
    if (!f.flushBuffer()) return false;
    if (sysFsync(f.fd) != 0) {
        setError(errorFromErrno(errno, true));
        return false;
    }
    return true;
}

void TextFile::close() { impl_->closeFd(); }

// --- safe replacement ------------------------------------------------------------------

SafeWriter::SafeWriter() = default;
SafeWriter::~SafeWriter() { abandon(); }

namespace {

constexpr std::string_view TEMPORARY_SUFFIX = ".$$$";
constexpr int TEMPORARY_NAMES = 16;

bool hasWriteBit(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// DOS refuses to rewrite a read-only file or a directory.  The mode bits
// decide as well as access(), which answers yes to root for any file; a link
// at the name is refused, never followed nor replaced.
bool mayReplace(const std::string& host, const struct stat& st) {
    return S_ISREG(st.st_mode) && hasWriteBit(st) && ::access(host.c_str(), W_OK) == 0;
}

// A name for a new file beside target, made by make(name) (an exclusive
// open, or a link, answering 0 or an errno): "<target>.$$$" while it is
// free, else one carrying the process id, so two programs never share one.
// A plain file left at "<target>.$$$" is removed first only when the target
// is under this program's lock: nobody else may be writing it then.
// Anything but a plain file there is refused (EACCES).  The name, or empty
// with err set.
template <typename Make>
std::string makeTemporary(const std::string& target, bool ours, int& err, Make&& make) {
    const std::string first = target + std::string(TEMPORARY_SUFFIX);
    err = make(first);
    if (err == 0) return first;
    if (err != EEXIST) return {};
    struct stat st;
    if (::lstat(first.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        err = EACCES;
        return {};
    }
    if (ours && ::unlink(first.c_str()) == 0) {
        err = make(first);
        if (err == 0) return first;
        if (err != EEXIST) return {};
    }
    const std::string pid = std::to_string(static_cast<long>(::getpid()));
    for (int n = 1; n <= TEMPORARY_NAMES; ++n) {
        const std::string name =
            target + "." + pid + (n > 1 ? "-" + std::to_string(n) : std::string()) + std::string(TEMPORARY_SUFFIX);
        err = make(name);
        if (err == 0) return name;
        if (err != EEXIST) return {};
    }
    return {};
}

int createExclusively(const std::string& name, int& fd) {
    fd = sysOpen(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return fd < 0 ? errno : 0;
}

// After a rename into place: the folder's own entry on the disk, so that a
// power cut cannot bring the old file back.  The new file is in place
// whatever this answers.
void syncFolderOf(const std::string& host) {
    const int fd = ::open(parentOf(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (!failsNow(FileOperation::SyncFolder)) ::fsync(fd);
    ::close(fd);
}

// Where a file system takes no hard links (FAT, exFAT, some shares).
bool withoutLinks(int err) { return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS; }

}  // namespace

bool SafeWriter::begin(std::string_view finalPath, bool durable) {
    abandon();
    durable_ = durable;
    error_ = 0;
    if (errorPending()) return false;
    finalHost_ = hostPath(finalPath);
    auto refuse = [&](int code, int err) {
        error_ = err;
        setError(code);
        return false;
    };
    if (!isHostDirectory(parentOf(finalHost_))) return refuse(PATH_NOT_FOUND, ENOENT);
    if (filelock::refusesWrite(finalHost_)) return refuse(WRITE_PROTECTED, EROFS);
    struct stat st;
    const bool finalExists = ::lstat(finalHost_.c_str(), &st) == 0;
    if (finalExists && !mayReplace(finalHost_, st)) return refuse(ACCESS_DENIED, EACCES);
    ours_ = filelock::covers(finalHost_);
    int fd = -1, err = 0;
    tempHost_ = makeTemporary(finalHost_, ours_, err, [&fd](const std::string& name) { return createExclusively(name, fd); });
    if (tempHost_.empty()) return refuse(codeForHostError(err, finalHost_, true), err);
    // Held while it is written: a program looking for what a killed one left
    // sees that this one is alive.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (finalExists) ::fchmod(fd, st.st_mode & 07777);
    if (!file_.impl_->take(fd, TextFile::Impl::Mode::Writing)) {
        ::unlink(tempHost_.c_str());
        error_ = EIO;
        return false;
    }
    active_ = true;
    return true;
}

TextFile& SafeWriter::file() { return file_; }

bool SafeWriter::finishTemporary() {
    if (!active_) return false;
    bool written = !errorPending() && (durable_ ? file_.flushAndSync() : true);
    file_.close();
    if (!written || errorPending()) {
        if (error_ == 0) error_ = EIO;
        abandon();
        return false;
    }
    active_ = false;
    return true;
}

bool SafeWriter::failAfterClose(int err) {
    ::unlink(tempHost_.c_str());
    error_ = err;
    setError(errorFromErrno(err, true));
    return false;
}

// The old file's second name, for the backup: a hard link, or where the
// file system has none, a copy through a temporary of its own.  Empty when
// none could be made (err tells why).
std::string SafeWriter::keepOldFile(const std::string& backupHost, int& err) {
    std::string keep = makeTemporary(backupHost, ours_, err, [&](const std::string& name) {
        return sysLink(finalHost_.c_str(), name.c_str()) == 0 ? 0 : errno;
    });
    if (!keep.empty()) return keep;
    // A copy: the old bytes, read at the final name, written whole and synced.
    std::string old;
    const int in = ::open(finalHost_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0 || !readAllOf(in, st, old)) {
        err = in < 0 ? errno : EIO;
        if (in >= 0) ::close(in);
        ioResult();   // the copy's own trouble is told by err
        return {};
    }
    ::close(in);
    int fd = -1;
    keep = makeTemporary(backupHost, ours_, err, [&fd](const std::string& name) { return createExclusively(name, fd); });
    if (keep.empty()) return {};
    ::fchmod(fd, st.st_mode & 07777);
    bool ok = true;
    for (std::size_t done = 0; ok && done < old.size();) {
        const ssize_t n = sysWrite(fd, old.data() + done, old.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && durable_ && sysFsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (sysClose(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(keep.c_str());
        return {};
    }
    return keep;
}

bool SafeWriter::commit(std::string_view backupPath) {
    if (!finishTemporary()) return false;
    const bool finalExists = pathExists(finalHost_);
    // The old file gets its second name first; the new one then takes its
    // place in one rename, so the folder always holds a whole file.
    std::string keep, backupHost;
    int backupError = 0;
    if (!backupPath.empty() && finalExists) {
        backupHost = hostPath(backupPath);
        struct stat st;
        if (::lstat(backupHost.c_str(), &st) == 0 && !mayReplace(backupHost, st)) backupError = EACCES;
        else keep = keepOldFile(backupHost, backupError);
    }
    if (sysRename(tempHost_.c_str(), finalHost_.c_str()) != 0) {
        const int err = errno;
        if (!keep.empty()) ::unlink(keep.c_str());
        return failAfterClose(err);
    }
    if (!keep.empty() && sysRename(keep.c_str(), backupHost.c_str()) != 0) {
        backupError = errno;
        ::unlink(keep.c_str());
    }
    if (durable_) syncFolderOf(finalHost_);
    if (backupError != 0) {
        // Saved, but the previous version is not kept.
        error_ = backupError;
        setError(errorFromErrno(backupError, true));
    }
    return true;
}

bool SafeWriter::commitAsNew() {
    if (!finishTemporary()) return false;
    // A hard link never replaces a name, whoever took it meanwhile; where the
    // file system has no links, a look just before the rename has to do.
    if (sysLink(tempHost_.c_str(), finalHost_.c_str()) == 0) {
        ::unlink(tempHost_.c_str());
    } else {
        const int err = errno;
        if (err == EEXIST || !withoutLinks(err)) return failAfterClose(err);
        if (pathExists(finalHost_)) return failAfterClose(EEXIST);
        if (sysRename(tempHost_.c_str(), finalHost_.c_str()) != 0) return failAfterClose(errno);
    }
    if (durable_) syncFolderOf(finalHost_);
    return true;
}

void SafeWriter::abandon() {
    if (!active_) return;
    file_.close();
    ::unlink(tempHost_.c_str());
    active_ = false;
}

// --- saves that never ended ------------------------------------------------------------

std::string finalNameOfTemporary(std::string_view temporary) {
    if (temporary.size() <= TEMPORARY_SUFFIX.size() || !temporary.ends_with(TEMPORARY_SUFFIX)) return {};
    std::string_view name = temporary.substr(0, temporary.size() - TEMPORARY_SUFFIX.size());
    // ".<pid>" or ".<pid>-<n>" after the final name
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < name.size()) {
        const std::string_view tag = name.substr(dot + 1);
        const std::size_t dash = tag.find('-');
        const std::string_view pid = tag.substr(0, dash);
        const std::string_view count = dash == std::string_view::npos ? std::string_view() : tag.substr(dash + 1);
        auto digits = [](std::string_view d) {
            return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
        };
        if (digits(pid) && (dash == std::string_view::npos || digits(count)) && dot > 0 &&
            name.substr(0, dot).find('.') != std::string_view::npos)
            name = name.substr(0, dot);
    }
    return std::string(name);
}

namespace {

// Nobody is writing the temporary: no flock on it (a live writer holds one).
bool nobodyHolds(int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool free = plain && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
    ::close(fd);
    return free;
}

bool isPdfName(std::string_view name) {
    return name.size() > 9 && (name.starts_with("LPT1-") || name.starts_with("lpt1-")) &&
           (name.ends_with(".pdf") || name.ends_with(".PDF"));
}

}  // namespace

std::vector<InterruptedSave> interruptedSaves(std::string_view dir) {
    std::vector<InterruptedSave> out;
    const std::string host = dir.empty() ? std::string(".") : hostPath(dir);
    DIR* d = ::opendir(host.c_str());
    if (d == nullptr) return out;
    const int dirFd = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        const std::string name = finalNameOfTemporary(e->d_name);
        if (name.empty() || name[0] == '.' || isPdfName(name)) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        struct stat other {};
        if (::fstatat(dirFd, name.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) continue;
        // A program that holds the co-ownership may be making the file.
        const std::string inDir = host == "." ? name : joinHost(host, name);
        if (filelock::inUse(inDir) || !nobodyHolds(dirFd, e->d_name)) continue;
        out.push_back({e->d_name, name, clampSize(st.st_size), dosTimeOf(st.st_mtime)});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const InterruptedSave& a, const InterruptedSave& b) {
        return a.temporary < b.temporary;
    });
    return out;
}

bool recoverInterruptedSave(std::string_view dir, const InterruptedSave& save) {
    if (errorPending()) return false;
    const std::string base = dir.empty() ? std::string() : hostPath(dir);
    auto inDir = [&](const std::string& name) { return base.empty() ? name : joinHost(base, name); };
    const std::string from = inDir(save.temporary), to = inDir(save.name);
    // A link gives the name only when it is free; a file system without
    // links has a look just before the rename.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
    } else {
        int err = errno;
        if (withoutLinks(err)) err = pathExists(to) ? EEXIST : (::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno);
        if (err != 0) {
            setError(errorFromErrno(err, true));
            return false;
        }
    }
    syncFolderOf(to);
    return true;
}

}  // namespace dosfs
