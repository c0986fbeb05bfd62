// The lock of a family of files: NAME.LCK beside them.
#include "platform/file_lock.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/line_reader.hpp"
#include "platform/number_text.hpp"

namespace filelock {

namespace {

// Creates, judges, takes over, restores and removes the lock file that reserves a file family for
// one program. claim tries to create the file exclusively; when the name exists, judge reads it
// and tells a live holder from one that is gone, and takeOver repeats that judgement before
// replacing a stale file. A Lock won this way becomes the program's own through exchange, which
// also refreshes the plain copies the signal handler works from. The write checks compare a path's
// family with that held lock, by folder identity and capitalised stem, and by process id.
constexpr std::string_view MARK = "TALMEDOR";
constexpr std::string_view LOCK_EXTENSION = ".LCK";
// A record with a four-digit year takes at most 108 bytes: 8 + 32 + 10 + 32 + 16 of text and five
// CR LF. One read of this size therefore gets it whole.
constexpr std::size_t RECORD_MAX = 512;
// A lock file that is no record (cut short while it was written, say) is
// given this long before it counts as left behind.
constexpr long long UNREADABLE_GRACE_SECONDS = 60;

Lock held;   // the program's

// What a signal handler needs to remove the lock file: no allocation there.
char signalPath[4096];
// Cleared before the copies below change and set last, so the handler does not act on a
// half-copied path.
volatile std::sig_atomic_t signalArmed = 0;
// Device and inode of the file taken, so the handler can leave alone another file that now bears
// the name.
dev_t signalDevice = 0;
ino_t signalInode = 0;
pid_t signalOwner = 0;

std::string capitals(std::string_view s) { return numtext::upperCase(s); }

// The host path of a file, from the root: the lock is found again after the
// working folder changed.
std::string absoluteHost(std::string_view path) {
    // A relative result is joined to the current folder with no separator added, so that folder
    // has to come with its trailing one: "./DATA/X.FIC" under "/w/" becomes "/w/DATA/X.FIC".
    std::string host = dosfs::hostPath(path);
    if (!host.empty() && host[0] == '/') return host;
    std::string cwd = dosfs::currentDirectory();
    if (host.rfind("./", 0) == 0) host.erase(0, 2);
    return cwd + host;
}

// The folder and the name (without extension) a file belongs to.
struct Family {
    std::string dir;    // host path, no trailing separator
    std::string stem;   // as spelled in the path
    dev_t device = 0;
    ino_t inode = 0;
    bool ok = false;
};

// Splits at the last slash and cuts the name at its first dot: "/data/JOB.A.LIS" gives "/data" and
// "JOB". ok stays false when the stem is empty (a name that starts with a dot) or the folder
// cannot be examined.
Family familyOf(const std::string& host) {
    Family f;
    const std::size_t slash = host.rfind('/');
    f.dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    f.stem = name.substr(0, name.find('.'));
    struct stat st;
    if (f.stem.empty() || ::stat(f.dir.c_str(), &st) != 0) return f;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.ok = true;
    return f;
}

// The folder is compared by device and inode, so two spellings of its path, or a link to it, still
// match. Stems are compared in capitals: job.lis and JOB.FIC are one family.
bool sameFamily(const Lock& lock, const Family& f) {
    return f.ok && lock.any() && lock.dirDevice == f.device && lock.dirInode == f.inode && lock.stem == capitals(f.stem);
}

// A forked child inherits a copy of the Lock and its descriptor. The process id keeps it from
// removing its parent's file.
bool ownedHere(const Lock& lock) { return lock.any() && lock.owner == ::getpid(); }

std::string lockPathOf(const Family& f) {
    // For the root, "/" becomes an empty prefix, so the path starts with one slash and not two.
    return dosfs::hostPath((f.dir == "/" ? std::string() : f.dir) + "/" + f.stem + std::string(LOCK_EXTENSION));
}

bool stillInPlace(const Lock& lock) {
    struct stat st;
    // lstat does not follow links: a link put under the lock's name has its own inode and counts
    // as a replacement.
    return ::lstat(lock.path.c_str(), &st) == 0 && st.st_dev == lock.device && st.st_ino == lock.inode;
}

void armSignalPath() {
    signalArmed = 0;
    // With a read-only claim (fd -1), or a path of 4096 bytes or more, which leaves no room for
    // the final NUL, the handler stays disarmed.
    if (held.fd < 0 || held.path.size() >= sizeof signalPath) return;
    std::memcpy(signalPath, held.path.c_str(), held.path.size() + 1);
    signalDevice = held.device;
    signalInode = held.inode;
    signalOwner = held.owner;
    signalArmed = 1;
}

// The lock file's time is its holder's last write, on the program's clock.
void touch(int fd) {
    // The program's clock, not the system's, because judge measures a lock's age against the same
    // clock.
    const timespec when{static_cast<std::time_t>(sysclock::epochSeconds()), 0};
    const timespec times[2] = {when, when};
    ::futimens(fd, times);
}

// A new lock file of ours at path, whole, flocked; -1 with errno when the
// name is taken (EEXIST) or the folder takes no file.
int createLockFile(const std::string& path) {
    // O_EXCL decides between programs: of several creating the name at once, one succeeds.
    // O_CLOEXEC keeps a program started by this one from inheriting the descriptor and with it the
    // flock.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    ::flock(fd, LOCK_EX | LOCK_NB);
    // Another program can open the file before these bytes are in it. It then finds no valid
    // record, and judge falls back on the flock and the grace period.
    const std::string bytes = formatLockRecord(ourRecord());
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
        // Saved first because unlink and close may change errno, which claim inspects. A short
        // write need not set it, hence EIO.
        const int err = errno != 0 ? errno : EIO;
        ::unlink(path.c_str());
        ::close(fd);
        errno = err;
        return -1;
    }
    // Comes after the write, which stamps the file with the system's own time.
    touch(fd);
    return fd;
}

// The lock becomes the owner of fd. Its identity is read from the descriptor, not the path, so it
// is that of the file created even if the name has changed hands since.
void fillTaken(Lock& lock, int fd, const std::string& path, const Family& f) {
    drop(lock);
    struct stat st {};
    ::fstat(fd, &st);
    lock.fd = fd;
    lock.path = path;
    lock.dirDevice = f.device;
    lock.dirInode = f.inode;
    lock.stem = capitals(f.stem);
    lock.device = st.st_dev;
    lock.inode = st.st_ino;
    lock.owner = ::getpid();
    lock.readOnly = false;
}

// The program's lock file, removed under it (a folder emptied by hand, a
// second program's mistake): made again when the name is free.
bool putBack(Lock& lock) {
    // Created before the old descriptor is closed: on failure the lock is left exactly as it was,
    // and refusesWrite still has a descriptor to close.
    const int fd = createLockFile(lock.path);
    if (fd < 0) return false;
    ::close(lock.fd);
    struct stat st {};
    ::fstat(fd, &st);
    lock.fd = fd;
    lock.device = st.st_dev;
    lock.inode = st.st_ino;
    // The new file has another inode. Without this the handler would compare with the old one and
    // leave the file behind.
    if (&lock == &held) armSignalPath();
    return true;
}

// EPERM means the process exists but belongs to another user. Zero and negative ids are excluded
// because kill would address process groups.
bool processAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

enum class Verdict : std::uint8_t { Vanished, Held, Stale };

// Stands in for a record that cannot be read, dated by the file's last modification. tm counts
// months from 0 and years from 1900, so 5 and 100 become 6 and 2000.
LockRecord unknownHolder(const struct stat& st) {
    LockRecord r;
    r.host = "?";
    r.user = "?";
    std::tm tm{};
    const std::time_t t = st.st_mtime;
    if (::localtime_r(&t, &tm) != nullptr) {
        r.day = tm.tm_mday;
        r.month = tm.tm_mon + 1;
        r.year = tm.tm_year + 1900;
        r.hour = tm.tm_hour;
        r.minute = tm.tm_min;
    }
    return r;
}

// Who holds the lock file at path, and whether that program is gone.  With
// keepFd, the descriptor stays open (and flocked, when it is not held) for
// a takeover.
Verdict judge(const std::string& path, LockRecord& holder, std::optional<LockRecord>* read = nullptr,
              int* keepFd = nullptr) {
    // O_NONBLOCK keeps a pipe under this name from blocking the open, and O_NOFOLLOW makes a link
    // fail here, which is then answered as Held.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Verdict::Vanished;
        holder = LockRecord{};
        holder.host = "?";
        holder.user = "?";
        return Verdict::Held;   // a link or something we may not read where the lock is
    }
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(RECORD_MAX);
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    // Only EWOULDBLOCK proves a living holder; another error, as from a file system without flock,
    // proves nothing. When the call succeeds the flock is ours until fd is closed.
    const bool alive = S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const std::optional<LockRecord> record = parseLockRecord(bytes);
    if (read != nullptr) *read = record;
    const long long age = sysclock::epochSeconds() - static_cast<long long>(st.st_mtime);
    bool stale = false;
    if (record) {
        holder = *record;
        const bool here = record->host == ourRecord().host;
        // On this machine the process id decides; our own id in a record without a live flock
        // comes from an earlier process with the same number. For another machine only the age
        // counts: 86400 seconds is still held, 86401 is stale.
        stale = here ? !processAlive(record->pid) || record->pid == ::getpid() : age > STALE_ELSEWHERE_SECONDS;
    } else {
        holder = unknownHolder(st);
        stale = age > UNREADABLE_GRACE_SECONDS;
    }
    // A live flock overrules both the record and the age, and anything but a regular file is never
    // stale.
    stale = stale && !alive && S_ISREG(st.st_mode);
    // From here the caller has to close the descriptor; until then its flock keeps others from
    // judging the file stale.
    if (keepFd != nullptr && !alive) *keepFd = fd;
    else ::close(fd);
    return stale ? Verdict::Stale : Verdict::Held;
}

// Uses calls allowed in a signal handler. The signal is blocked while this runs, so the raise
// takes effect on return, and the process ends by the signal's default action.
void onSignal(int sig) {
    if (signalArmed != 0 && ::getpid() == signalOwner) {
        struct stat st;
        if (::lstat(signalPath, &st) == 0 && st.st_dev == signalDevice && st.st_ino == signalInode)
            ::unlink(signalPath);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::string twoDigits(int n) {
    const std::string digits = numtext::decimal(n);
    return digits.size() < 2 ? "0" + digits : digits;
}

bool readDate(std::string_view s, LockRecord& r) {
    // JJ/MM/AAAA HH:MM
    if (s.size() != 16 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':') return false;
    auto number = [&](std::size_t at, std::size_t n, int& out) {
        const auto v = numtext::parseDigits(s.substr(at, n));
        if (!v) return false;
        out = *v;
        return true;
    };
    // Fields are stored as they are read, so a refused date leaves r partly filled;
    // parseLockRecord then discards the whole record.
    return number(0, 2, r.day) && number(3, 2, r.month) && number(6, 4, r.year) && number(11, 2, r.hour) &&
           number(14, 2, r.minute) && r.day >= 1 && r.day <= 31 && r.month >= 1 && r.month <= 12 &&
           r.year >= 1980 && r.hour <= 23 && r.minute <= 59;
}

}  // namespace

// --- the record -----------------------------------------------------------------------

std::string takenAt(const LockRecord& r) {
    // Day 5, month 3, 2000 at 9:07 gives "05/03/2000 09:07", the sixteen characters readDate
    // insists on.
    return twoDigits(r.day) + "/" + twoDigits(r.month) + "/" + numtext::decimal(r.year) + " " + twoDigits(r.hour) +
           ":" + twoDigits(r.minute);
}

std::string formatLockRecord(const LockRecord& r) {
    std::string out(MARK);
    // Each piece brings the line end of the one before it, and the last line end follows the loop.
    // The order must stay that of parseLockRecord.
    for (const std::string& line : {std::string("\r\n") + r.host.str(), "\r\n" + numtext::decimal(r.pid),
                                    "\r\n" + r.user.str(), "\r\n" + takenAt(r)})
        out += line;
    out += "\r\n";
    return out;
}

std::optional<LockRecord> parseLockRecord(std::string_view bytes) {
    textlines::LineReader lines(bytes);
    // The first line tells our files from others. Whatever follows the fifth line is not looked
    // at.
    if (lines.readLine() != MARK) return std::nullopt;
    LockRecord r;
    r.host = lines.readLine(32);
    std::int32_t pid = 0;
    if (lines.readNumber(pid) != dosfs::OK || pid <= 0) return std::nullopt;
    r.pid = pid;
    r.user = lines.readLine(32);
    if (r.host.empty() || r.user.empty() || !readDate(lines.readLine(), r)) return std::nullopt;
    return r;
}

LockRecord ourRecord() {
    LockRecord r;
    // Zeroed and filled to one byte less than its size, since gethostname need not terminate a
    // name it cuts.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') std::strcpy(host, "localhost");
    r.host = cp437::fromUtf8(host);
    std::string user;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[1024];
    // The account name, then USER, then the numeric id: the user must not end up empty, as
    // parseLockRecord refuses such a record.
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &found) == 0 && found != nullptr && found->pw_name[0] != '\0')
        user = found->pw_name;
    else if (const char* env = std::getenv("USER"); env != nullptr && *env != '\0')
        user = env;
    else
        user = numtext::decimal(static_cast<long long>(::geteuid()));
    r.user = cp437::fromUtf8(user);
    r.pid = static_cast<long>(::getpid());
    const sysclock::DateTime t = sysclock::now();
    r.day = t.day;
    r.month = t.month;
    r.year = t.year;
    r.hour = t.hour;
    r.minute = t.minute;
    return r;
}

// --- the locks ------------------------------------------------------------------------

Lock::Lock(Lock&& other) noexcept { *this = std::move(other); }

// Gives up the lock held so far before taking the other's. The source keeps no descriptor and no
// stem, so its destructor removes nothing.
Lock& Lock::operator=(Lock&& other) noexcept {
    if (this == &other) return *this;
    drop(*this);
    fd = other.fd;
    path = std::move(other.path);
    dirDevice = other.dirDevice;
    dirInode = other.dirInode;
    stem = std::move(other.stem);
    device = other.device;
    inode = other.inode;
    owner = other.owner;
    readOnly = other.readOnly;
    other.fd = -1;
    other.path.clear();
    other.stem.clear();
    other.readOnly = false;
    return *this;
}

Lock::~Lock() { drop(*this); }

void drop(Lock& lock) {
    if (lock.fd >= 0) {
        // Removed while the descriptor still holds the flock, so no other program can judge the
        // file stale in between. A child, or a lock whose file was replaced, only closes its
        // descriptor.
        if (ownedHere(lock) && stillInPlace(lock)) ::unlink(lock.path.c_str());
        ::close(lock.fd);
    }
    lock.fd = -1;
    lock.path.clear();
    lock.stem.clear();
    lock.readOnly = false;
    if (&lock == &held) signalArmed = 0;
}

Claim claim(std::string_view path, Lock& taken, LockRecord& holder) {
    drop(taken);
    const Family f = familyOf(absoluteHost(path));
    if (!f.ok) return Claim::Unlockable;
    // A family already under the program's lock is not locked twice; if its file has gone it is
    // put back, and if that fails the ordinary claim goes on.
    if (ownedHere(held) && !held.readOnly && sameFamily(held, f) && (stillInPlace(held) || putBack(held)))
        return Claim::Taken;
    const std::string lockPath = lockPathOf(f);
    // The file may vanish between the failed creation and judge, so creation is tried again; after
    // three rounds the answer is Held.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = createLockFile(lockPath);
        if (fd >= 0) {
            fillTaken(taken, fd, lockPath, f);
            return Claim::Taken;
        }
        if (errno != EEXIST) return Claim::Unlockable;
        switch (judge(lockPath, holder)) {
            case Verdict::Vanished: continue;   // let go meanwhile: try again
            case Verdict::Held: return Claim::Held;
            case Verdict::Stale: return Claim::Stale;
        }
    }
    return Claim::Held;
}

Claim takeOver(std::string_view path, const LockRecord& judged, Lock& taken, LockRecord& holder) {
    drop(taken);
    const Family f = familyOf(absoluteHost(path));
    if (!f.ok) return Claim::Unlockable;
    const std::string lockPath = lockPathOf(f);
    int fd = -1;
    std::optional<LockRecord> read;
    const Verdict verdict = judge(lockPath, holder, &read, &fd);
    struct stat opened {}, there {};
    // The user agreed to replace one particular lock. The record must still equal that one, and
    // the file opened must still be the one under the name.
    const bool same = verdict == Verdict::Stale && fd >= 0 && holder == judged && ::fstat(fd, &opened) == 0 &&
                      ::lstat(lockPath.c_str(), &there) == 0 && opened.st_ino == there.st_ino &&
                      opened.st_dev == there.st_dev;
    if (!same) {
        // Must come before claim, whose judge opens the file anew and would take our own flock for
        // a living holder.
        if (fd >= 0) ::close(fd);
        return claim(path, taken, holder);
    }
    // Still flocked by us: another program taking it over at the same time
    // finds it held, or finds ours in its place.
    ::unlink(lockPath.c_str());
    const int mine = createLockFile(lockPath);
    ::close(fd);
    // Another program created its file between the unlink and our attempt, so claim judges that
    // one.
    if (mine < 0) return claim(path, taken, holder);
    fillTaken(taken, mine, lockPath, f);
    return Claim::Taken;
}

// Creates no file. The stem alone makes any() true, and with fd at -1 drop has nothing to remove.
Lock readOnly(std::string_view path) {
    Lock lock;
    const Family f = familyOf(absoluteHost(path));
    if (!f.ok) return lock;
    lock.dirDevice = f.device;
    lock.dirInode = f.inode;
    lock.stem = capitals(f.stem);
    lock.owner = ::getpid();
    lock.readOnly = true;
    return lock;
}

// The previous lock keeps its file until the caller drops it. The handler is disarmed during the
// change and armed again for next, if that has a file.
Lock exchange(Lock&& next) {
    Lock previous = std::move(held);
    signalArmed = 0;
    held = std::move(next);
    armSignalPath();
    return previous;
}

void release() {
    Lock previous = exchange(Lock{});
    drop(previous);
}

bool holds(std::string_view path) {
    return ownedHere(held) && !held.readOnly && sameFamily(held, familyOf(absoluteHost(path)));
}

// A stale or vanished lock counts as not in use, and so does the program's own.
bool inUse(std::string_view path) {
    const Family f = familyOf(absoluteHost(path));
    if (!f.ok || (ownedHere(held) && !held.readOnly && sameFamily(held, f))) return false;
    LockRecord holder;
    return judge(lockPathOf(f), holder) == Verdict::Held;
}

bool heldReadOnly(std::string_view path) {
    return ownedHere(held) && held.readOnly && sameFamily(held, familyOf(absoluteHost(path)));
}

bool anyReadOnly() { return ownedHere(held) && held.readOnly; }

bool refusesWrite(const std::string& hostPath) {
    if (!ownedHere(held) || !sameFamily(held, familyOf(hostPath))) return false;
    if (held.readOnly) return true;
    if (!stillInPlace(held) && !putBack(held)) {
        // Another program took the family over: from now on we only read it.
        ::close(held.fd);
        // With no descriptor left, a later drop does not touch the other program's file.
        held.fd = -1;
        held.readOnly = true;
        signalArmed = 0;
        return true;
    }
    // Every permitted write renews the time, which keeps programs on other machines from finding
    // the lock a day old.
    touch(held.fd);
    return false;
}

bool covers(const std::string& hostPath) {
    // Looks without repairing: a lock file gone from its place gives false.
    return ownedHere(held) && !held.readOnly && sameFamily(held, familyOf(hostPath)) && stillInPlace(held);
}

void releaseAtSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A kill that cannot be caught leaves the file behind; the flock is freed with the process,
    // and judge then finds the holder gone.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) ::sigaction(sig, &action, nullptr);
}

}  // namespace filelock
