#pragma once
// One program at a time on a family of files: NAME.FIC and every file named
// after it in its folder (NAME.LIS, NAME.P_V, NAME.DFT...).  The lock is the
// file NAME.LCK beside them, created exclusively and holding who took it;
// while the program holds it the file also carries an advisory flock where
// the file system has one, so a program that died leaves a lock anybody can
// flock.  The lock's modification time is its holder's last write.
//
// A second program that finds the lock may work on the family read-only:
// the file services then refuse every write of it (WRITE_PROTECTED).  A
// lock whose holder is gone (this machine and no such process; another
// machine and no write for a day) may be taken over.
//
// The lock held is the program's one at a time: exchange() puts another in
// its place and gives the previous one back, for the caller to drop or to
// put back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/short_text.hpp"

namespace filelock {

// --- the lock file ------------------------------------------------------------------
// Five CP437 lines ended by CR LF: "TALMEDOR", the machine's name, the
// process id, the user, and the day and time it was taken as JJ/MM/AAAA
// HH:MM.  The reader takes at most the capacity of each field.
struct LockRecord {
    ShortText<32> host;
    long pid = 0;               // 1 to 2147483647
    ShortText<32> user;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0;
    friend bool operator==(const LockRecord&, const LockRecord&) = default;
};
std::string formatLockRecord(const LockRecord& record);
// Nothing when the bytes are not a lock record (a lock being written, or
// somebody else's file).
std::optional<LockRecord> parseLockRecord(std::string_view bytes);
// "JJ/MM/AAAA HH:MM"
std::string takenAt(const LockRecord& record);

// --- taking and holding -----------------------------------------------------------------
// A lock taken, a read-only claim on a family, or nothing.
struct Lock {
    int fd = -1;               // the lock file, open and flocked; -1 for a read-only claim
    std::string path;          // host path of NAME.LCK
    dev_t dirDevice = 0;       // the folder of the family
    ino_t dirInode = 0;
    std::string stem;          // NAME in capitals
    dev_t device = 0;          // the lock file taken, to see it replaced
    ino_t inode = 0;
    pid_t owner = 0;           // the process that took it: a forked child holds nothing
    bool readOnly = false;
    bool any() const { return !stem.empty(); }
    Lock() = default;
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();                   // drops a lock not handed on
};

enum class Claim : std::uint8_t {
    Taken,        // `taken` holds it, or the program holds it already (taken left empty)
    Held,         // another program holds it: holder tells who
    Stale,        // its holder is gone: holder tells who it was; takeOver may take it
    Unlockable,   // the folder takes no lock (a read-only medium): worked on without one
};

// The lock of the family of path (the .FIC or any file of the family).
Claim claim(std::string_view path, Lock& taken, LockRecord& holder);
// After the user's yes to a stale lock: replaced by ours, unless it is no
// longer the one judged (another program took it meanwhile): the answer is
// then what claim gives now.
Claim takeOver(std::string_view path, const LockRecord& judged, Lock& taken, LockRecord& holder);
// A claim to read the family without a lock: every write of it refused.
Lock readOnly(std::string_view path);

Lock exchange(Lock&& next);     // next becomes the program's lock; the previous comes back
void drop(Lock& lock);          // its file removed (when still ours), its descriptor closed
void release();                 // the program's lock dropped

bool holds(std::string_view path);            // the family of path is under the program's lock
bool inUse(std::string_view path);            // another program holds it, and is not gone
bool heldReadOnly(std::string_view path);     // the family of path is claimed read-only
bool anyReadOnly();

// For the file services, given a host path: a write of it is refused
// (its family is read-only, or the program's lock on it was taken by
// another program); a write of it is under the program's lock, so what is
// left at its temporaries' names is stale.  Both notice a lock file that
// was removed under the program and put it back.
bool refusesWrite(const std::string& hostPath);
bool covers(const std::string& hostPath);

// The exits: at a signal that ends the program, the lock file goes.
void releaseAtSignals();

// The machine and the user as the lock records them.
LockRecord ourRecord();
inline constexpr long long STALE_ELSEWHERE_SECONDS = 24 * 60 * 60;

}  // namespace filelock
