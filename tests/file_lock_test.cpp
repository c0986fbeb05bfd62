// One program per co-ownership, at the file layer: the lock file and its
// record, who holds it and whether that program is gone, what a read-only
// claim refuses, and a lock that goes however the program ends.  The second
// program is a child process of the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "platform/whole_files.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/other_program.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using filelock::Claim;
using filelock::LockRecord;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

LockRecord record(std::string_view host, long pid, std::string_view user) {
    LockRecord r;
    r.host = host;
    r.pid = pid;
    r.user = user;
    r.day = 2;
    r.month = 1;
    r.year = 2000;
    r.hour = 17;
    r.minute = 45;
    return r;
}

TEST(LockRecords, WriteAndReadBackAndRefuseWhatIsNoRecord) {
    const LockRecord r = record("POSTE-2", 4242, "MARTIN");
    const std::string bytes = filelock::formatLockRecord(r);
    EXPECT_EQ(bytes, "TALMEDOR\r\nPOSTE-2\r\n4242\r\nMARTIN\r\n02/01/2000 17:45\r\n");
    ASSERT_TRUE(filelock::parseLockRecord(bytes).has_value());
    EXPECT_EQ(*filelock::parseLockRecord(bytes), r);
    EXPECT_EQ(filelock::takenAt(r), "02/01/2000 17:45");

    // Fields longer than their place are cut; LF alone ends a line too.
    const auto cut = filelock::parseLockRecord("TALMEDOR\n" + std::string(40, 'H') + "\n 7 \n" + std::string(35, 'U') +
                                               "\n31/12/2107 23:59");
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->host.view(), std::string(32, 'H'));
    EXPECT_EQ(cut->user.view(), std::string(32, 'U'));
    EXPECT_EQ(cut->pid, 7);

    const char* refused[] = {
        "",
        "TALMEDOR\r\nPOSTE-2\r\n",                                        // cut short while written
        "TALMEDOX\r\nPOSTE-2\r\n4242\r\nMARTIN\r\n02/01/2000 17:45\r\n",  // somebody else's file
        "TALMEDOR\r\n\r\n4242\r\nMARTIN\r\n02/01/2000 17:45\r\n",         // no machine
        "TALMEDOR\r\nPOSTE-2\r\n0\r\nMARTIN\r\n02/01/2000 17:45\r\n",     // no process
        "TALMEDOR\r\nPOSTE-2\r\n-5\r\nMARTIN\r\n02/01/2000 17:45\r\n",
        "TALMEDOR\r\nPOSTE-2\r\n42x\r\nMARTIN\r\n02/01/2000 17:45\r\n",
        "TALMEDOR\r\nPOSTE-2\r\n4242\r\n\r\n02/01/2000 17:45\r\n",         // no user
        "TALMEDOR\r\nPOSTE-2\r\n4242\r\nMARTIN\r\n32/01/2000 17:45\r\n",   // no such day
        "TALMEDOR\r\nPOSTE-2\r\n4242\r\nMARTIN\r\n02/13/2000 17:45\r\n",
        "TALMEDOR\r\nPOSTE-2\r\n4242\r\nMARTIN\r\n02/01/1979 17:45\r\n",
        "TALMEDOR\r\nPOSTE-2\r\n4242\r\nMARTIN\r\n02/01/2000 24:00\r\n",
        "TALMEDOR\r\nPOSTE-2\r\n4242\r\nMARTIN\r\n2/01/2000 17:45\r\n",
    };
    for (const char* bytes : refused) EXPECT_FALSE(filelock::parseLockRecord(bytes).has_value()) << bytes;
}

class Locks : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dosfs::ioResult();
        dosfs::clearInjectedFailures();
        filelock::release();
        sysclock::setVirtual(false);   // the ages below are the host's
        dir = testdirs::ownDir("locks");
        writeWholeFile(dir / "ROSES.FIC", "the file\r\n");
    }
    void TearDown() override {
        filelock::release();
        dosfs::ioResult();
        testdirs::removeIfPassed(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The program takes the lock of path's family and keeps it.
    Claim hold(const std::string& name) {
        filelock::Lock lock;
        LockRecord holder;
        const Claim c = filelock::claim(path(name), lock, holder);
        if (lock.any()) {
            filelock::Lock previous = filelock::exchange(std::move(lock));
        }
        return c;
    }
    void plant(const std::string& bytes, long long ageSeconds) {
        writeWholeFile(dir / "ROSES.LCK", bytes);
        const std::time_t when = std::time(nullptr) - ageSeconds;
        const timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, (dir / "ROSES.LCK").c_str(), times, 0);
    }
    bool safeWrite(const std::string& name, const std::string& bytes) {
        return data::writeFileSafely(path(name), "", std::string_view(bytes));
    }
};

TEST_F(Locks, TheLockIsAFileBesideTheFamilyHeldUntilItIsLetGo) {
    EXPECT_EQ(hold("ROSES.FIC"), Claim::Taken);
    const auto mine = filelock::parseLockRecord(readWholeFile(dir / "ROSES.LCK"));
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(mine->pid, ::getpid());
    EXPECT_EQ(mine->host, filelock::ourRecord().host);
    EXPECT_EQ(mine->user, filelock::ourRecord().user);
    // Every file named after the co-ownership is of its family, whatever the case.
    for (const char* name : {"ROSES.FIC", "ROSES.LIS", "roses.p_v", "ROSES"}) EXPECT_TRUE(filelock::holds(path(name))) << name;
    for (const char* name : {"ROSES_05.SCR", "TALMEDOR.DFT", "LPT1-0001.pdf"}) EXPECT_FALSE(filelock::holds(path(name))) << name;
    // Asking again for the same family changes nothing.
    EXPECT_EQ(hold("ROSES.LIS"), Claim::Taken);
    EXPECT_EQ(readWholeFile(dir / "ROSES.LCK"), filelock::formatLockRecord(*mine));

    // Another co-ownership: the first is let go when the second is kept.
    writeWholeFile(dir / "LILAS.FIC", "other\r\n");
    EXPECT_EQ(hold("LILAS.FIC"), Claim::Taken);
    EXPECT_FALSE(fs::exists(dir / "ROSES.LCK"));
    EXPECT_TRUE(fs::exists(dir / "LILAS.LCK"));
    filelock::release();
    EXPECT_FALSE(fs::exists(dir / "LILAS.LCK"));
    EXPECT_FALSE(filelock::holds(path("LILAS.FIC")));
}

TEST_F(Locks, AnotherProgramsLockIsHeldUntilItsProgramIsGone) {
    testsupport::OtherProgram other;
    ASSERT_TRUE(other.holdLockOf(path("ROSES.FIC")));
    filelock::Lock lock;
    LockRecord holder;
    EXPECT_EQ(filelock::claim(path("ROSES.FIC"), lock, holder), Claim::Held);
    EXPECT_FALSE(lock.any());
    EXPECT_EQ(holder.pid, other.pid());
    EXPECT_EQ(holder.host, filelock::ourRecord().host);

    // Killed: its lock stays, but nobody runs under its number on this machine.
    other.kill();
    ASSERT_TRUE(fs::exists(dir / "ROSES.LCK"));
    EXPECT_EQ(filelock::claim(path("ROSES.FIC"), lock, holder), Claim::Stale);
    const LockRecord judged = holder;
    EXPECT_EQ(filelock::takeOver(path("ROSES.FIC"), judged, lock, holder), Claim::Taken);
    ASSERT_TRUE(lock.any());
    EXPECT_EQ(filelock::parseLockRecord(readWholeFile(dir / "ROSES.LCK"))->pid, ::getpid());
    filelock::drop(lock);
    EXPECT_FALSE(fs::exists(dir / "ROSES.LCK"));
}

TEST_F(Locks, WhoseLockIsGoneIsJudgedByMachineProcessAgeAndFlock) {
    const long dead = 2147483000;   // no such process here
    struct Case {
        const char* what;
        std::string bytes;
        long long age;
        Claim expected;
    };
    const std::string here = filelock::ourRecord().host.str();
    const Case cases[] = {
        {"this machine, a live process", filelock::formatLockRecord(record(here, ::getppid(), "MARTIN")), 0, Claim::Held},
        {"this machine, no such process", filelock::formatLockRecord(record(here, dead, "MARTIN")), 0, Claim::Stale},
        {"another machine, written an hour ago", filelock::formatLockRecord(record("POSTE-2", 42, "MARTIN")), 3600,
         Claim::Held},
        {"another machine, nothing written for a day", filelock::formatLockRecord(record("POSTE-2", 42, "MARTIN")),
         filelock::STALE_ELSEWHERE_SECONDS + 60, Claim::Stale},
        {"no record, just made", "TALMEDOR\r\nPOS", 5, Claim::Held},
        {"no record, left for two minutes", "TALMEDOR\r\nPOS", 120, Claim::Stale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(c.bytes, c.age);
        filelock::Lock lock;
        LockRecord holder;
        EXPECT_EQ(filelock::claim(path("ROSES.FIC"), lock, holder), c.expected);
        EXPECT_FALSE(lock.any());
        EXPECT_EQ(readWholeFile(dir / "ROSES.LCK"), c.bytes) << "a lock judged is never touched";
    }
    // Whatever the record says, a lock somebody has flocked is alive.
    plant(filelock::formatLockRecord(record(here, dead, "MARTIN")), 0);
    const int fd = ::open((dir / "ROSES.LCK").c_str(), O_RDONLY);
    const int holding = testsupport::inChild([&] { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1; });
    ASSERT_EQ(holding, 0);   // the child's flock is on the open file, which the test keeps
    filelock::Lock lock;
    LockRecord holder;
    EXPECT_EQ(filelock::claim(path("ROSES.FIC"), lock, holder), Claim::Held);
    ::close(fd);
    EXPECT_EQ(filelock::claim(path("ROSES.FIC"), lock, holder), Claim::Stale);
}

TEST_F(Locks, AStaleLockTakenMeanwhileIsNotTakenOver) {
    plant(filelock::formatLockRecord(record("POSTE-2", 42, "MARTIN")), filelock::STALE_ELSEWHERE_SECONDS + 60);
    filelock::Lock lock;
    LockRecord holder;
    ASSERT_EQ(filelock::claim(path("ROSES.FIC"), lock, holder), Claim::Stale);
    const LockRecord judged = holder;
    // Between the question and the answer, a third program took it over.
    fs::remove(dir / "ROSES.LCK");
    testsupport::OtherProgram third;
    ASSERT_TRUE(third.holdLockOf(path("ROSES.FIC")));
    EXPECT_EQ(filelock::takeOver(path("ROSES.FIC"), judged, lock, holder), Claim::Held);
    EXPECT_FALSE(lock.any());
    EXPECT_EQ(holder.pid, third.pid());
}

TEST_F(Locks, ReadingWithoutTheLockRefusesEveryWriteOfTheFamilyAndNoOther) {
    const std::string fic = readWholeFile(fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "data_data" / "dupont.fic");
    writeWholeFile(dir / "ROSES.FIC", fic);
    writeWholeFile(dir / "ROSES.P_V", "minutes\r\n");
    filelock::Lock previous = filelock::exchange(filelock::readOnly(path("ROSES.FIC")));
    EXPECT_TRUE(filelock::heldReadOnly(path("ROSES.LIS")));
    for (const char* name : {"ROSES.FIC", "ROSES.LIS", "ROSES.PRO", "ROSES.DFT", "ROSES.TMP"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(safeWrite(name, "new\r\n"));
        EXPECT_EQ(dosfs::ioResult(), dosfs::WRITE_PROTECTED);
    }
    EXPECT_FALSE(dosfs::appendDurably(path("ROSES.P_V"), "more\r\n"));
    EXPECT_EQ(dosfs::ioResult(), dosfs::WRITE_PROTECTED);
    EXPECT_EQ(readWholeFile(dir / "ROSES.FIC"), fic);
    EXPECT_EQ(readWholeFile(dir / "ROSES.P_V"), "minutes\r\n");
    // The reading writes no side file of the family.
    EXPECT_EQ(data::readFic(path("ROSES.FIC"), path("ROSES.TMP")), data::ReadOutcome::Ok);
    EXPECT_EQ(dosfs::ioResult(), 0);
    EXPECT_FALSE(fs::exists(dir / "ROSES.TMP"));
    data::resetToNoCoownership();
    data::forgetSideLines();
    // Files of no family of ours are written as ever.
    EXPECT_TRUE(safeWrite("TALMEDOR.DFT", "\r\n66\r\n0\r\n"));
    EXPECT_TRUE(safeWrite("LILAS.LIS", "x\r\n"));
    EXPECT_EQ(dosfs::ioResult(), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LILAS.LIS", "ROSES.FIC", "ROSES.P_V", "TALMEDOR.DFT"}));
}

TEST_F(Locks, ALockRemovedUnderTheProgramIsPutBackAndOneTakenFromItEndsItsWrites) {
    ASSERT_EQ(hold("ROSES.FIC"), Claim::Taken);
    fs::remove(dir / "ROSES.LCK");   // a folder emptied by hand
    EXPECT_TRUE(safeWrite("ROSES.LIS", "list\r\n"));
    EXPECT_EQ(filelock::parseLockRecord(readWholeFile(dir / "ROSES.LCK"))->pid, ::getpid());

    // Another program found it stale and took it over: ours is lost, we only read.
    fs::remove(dir / "ROSES.LCK");
    testsupport::OtherProgram other;
    ASSERT_TRUE(other.holdLockOf(path("ROSES.FIC")));
    EXPECT_FALSE(safeWrite("ROSES.LIS", "mine again\r\n"));
    EXPECT_EQ(dosfs::ioResult(), dosfs::WRITE_PROTECTED);
    EXPECT_EQ(readWholeFile(dir / "ROSES.LIS"), "list\r\n");
    EXPECT_TRUE(filelock::heldReadOnly(path("ROSES.FIC")));
    filelock::release();
    EXPECT_EQ(filelock::parseLockRecord(readWholeFile(dir / "ROSES.LCK"))->pid, other.pid()) << "never removed by us";
}

TEST_F(Locks, AChildProcessHoldsNothingOfItsParentsLock) {
    ASSERT_EQ(hold("ROSES.FIC"), Claim::Taken);
    const int code = testsupport::inChild([&] {
        if (filelock::holds(path("ROSES.FIC")) || filelock::covers(dosfs::hostPath(path("ROSES.LIS")))) return 1;
        filelock::release();   // lets go of nothing of the parent's
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(dir / "ROSES.LCK"));
    EXPECT_TRUE(filelock::holds(path("ROSES.FIC")));
}

TEST_F(Locks, ASignalThatEndsTheProgramTakesItsLockWithIt) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const int code = testsupport::inChild([&] {
            filelock::releaseAtSignals();
            filelock::Lock lock;
            LockRecord holder;
            if (filelock::claim(path("ROSES.FIC"), lock, holder) != Claim::Taken) return 1;
            filelock::Lock none = filelock::exchange(std::move(lock));
            ::raise(sig);
            return 2;
        });
        EXPECT_EQ(code, -sig);
        EXPECT_FALSE(fs::exists(dir / "ROSES.LCK"));
    }
}

// A folder where no lock can be made (a read-only medium, a share without
// the right to create) is worked in without one.
TEST_F(Locks, AFolderThatTakesNoLockFileIsWorkedInWithoutOne) {
    fs::permissions(dir, fs::perms(0555));
    const int code = testsupport::inChild([&] {
        // Not root, for the folder's missing write bit to hold.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
        filelock::Lock lock;
        LockRecord holder;
        return filelock::claim(path("ROSES.FIC"), lock, holder) == Claim::Unlockable && !lock.any() ? 0 : 1;
    });
    fs::permissions(dir, fs::perms(0755));
    if (code == 3) GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(dir / "ROSES.LCK"));
}

}  // namespace
