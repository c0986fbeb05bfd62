// Writes that cannot be redirected or cut short: the temporary is a new file
// of our own, a read-only target stays, the mode is kept, a file-size limit
// fails the write instead of ending the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/fic_file.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

const std::string OLD = "previous version\r\n";
const std::string OLDER = "older version\r\n";
const std::string NEW = "new version\r\n";

class SafeWrites : public ::testing::Test {
protected:
    fs::path dir, outside;
    void SetUp() override {
        dir = testdirs::ownDir("safe");
        outside = testdirs::ownDir("safe-outside");
        writeWholeFile(dir / "X.FIC", OLD);
        writeWholeFile(dir / "X.BAK", OLDER);
    }
    void TearDown() override {
        for (const fs::path& d : {dir, outside}) {
            std::error_code ignored;
            for (auto& e : fs::recursive_directory_iterator(d, ignored))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            testdirs::removeIfPassed(d);
        }
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    bool save() { return data::writeFileSafely(path("X.FIC"), path("X.BAK"), std::string_view(NEW)); }
    std::vector<std::string> names(const fs::path& d) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(d)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static unsigned modeOf(const fs::path& p) {
        struct stat st;
        return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    }
};

// Whatever sits at the temporary's name and is not a plain file is never
// written through nor removed; the save is refused and loses nothing.
TEST_F(SafeWrites, NothingButAFileOfOursIsTakenForTheTemporary) {
    const fs::path temp = dir / "X.FIC.$$$";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { fs::create_symlink(outside / "PRECIOUS.TXT", temp); }},
        {"a link to a name outside that does not exist", [&] { fs::create_symlink(outside / "CREATED.TXT", temp); }},
        {"a link to a directory outside", [&] { fs::create_directory_symlink(outside, temp); }},
        {"a directory", [&] { fs::create_directory(temp); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeWholeFile(outside / "PRECIOUS.TXT", "precious\r\n");
        fs::permissions(outside / "PRECIOUS.TXT", fs::perms(0600));
        c.plant();
        const auto before = names(dir);
        EXPECT_FALSE(save());
        EXPECT_EQ(dosfs::ioResult(), dosfs::ACCESS_DENIED);
        EXPECT_EQ(readWholeFile(outside / "PRECIOUS.TXT"), "precious\r\n");
        EXPECT_EQ(modeOf(outside / "PRECIOUS.TXT"), 0600u);
        EXPECT_EQ(names(outside), std::vector<std::string>{"PRECIOUS.TXT"});
        EXPECT_EQ(readWholeFile(dir / "X.FIC"), OLD);
        EXPECT_EQ(readWholeFile(dir / "X.BAK"), OLDER);
        EXPECT_EQ(names(dir), before);   // what was planted stays where it was
        fs::remove(temp);
    }
}

// A temporary left by a run that was killed is ours when the file is under
// our lock: the next save of the same file removes it, even when it has a
// second name outside.  Without the lock it may be another program's live
// one: it stays, and the save goes through a temporary of its own.
TEST_F(SafeWrites, AStaleTemporaryIsRemovedByTheNextSaveUnderTheLock) {
    struct Case {
        const char* what;
        bool hardLink;
        bool locked;
    };
    for (const Case& c : {Case{"a half-written file", false, true}, Case{"a file with a second name outside", true, true},
                          Case{"a half-written file, no lock", false, false}}) {
        SCOPED_TRACE(c.what);
        filelock::Lock lock;
        filelock::LockRecord holder;
        if (c.locked) {
            ASSERT_EQ(filelock::claim(path("X.FIC"), lock, holder), filelock::Claim::Taken);
            filelock::Lock none = filelock::exchange(std::move(lock));
        }
        writeWholeFile(dir / "X.FIC", OLD);
        writeWholeFile(outside / "OTHER.TXT", "other\r\n");
        if (c.hardLink) fs::create_hard_link(outside / "OTHER.TXT", dir / "X.FIC.$$$");
        else writeWholeFile(dir / "X.FIC.$$$", "half a fi");
        EXPECT_TRUE(save());
        EXPECT_EQ(dosfs::ioResult(), 0);
        EXPECT_EQ(readWholeFile(dir / "X.FIC"), NEW);
        EXPECT_EQ(readWholeFile(dir / "X.BAK"), OLD);
        EXPECT_EQ(readWholeFile(outside / "OTHER.TXT"), "other\r\n");
        if (c.locked) {
            EXPECT_EQ(names(dir), (std::vector<std::string>{"X.BAK", "X.FIC", "X.LCK"}));
        } else {
            EXPECT_EQ(names(dir), (std::vector<std::string>{"X.BAK", "X.FIC", "X.FIC.$$$"}));
            EXPECT_EQ(readWholeFile(dir / "X.FIC.$$$"), "half a fi");
            fs::remove(dir / "X.FIC.$$$");
        }
        filelock::release();
        EXPECT_FALSE(fs::exists(dir / "X.LCK"));
    }
}

// Where the old file cannot be given a second name by a link, the backup is
// a copy through a temporary of its own, and the new file still takes the
// old one's place in one rename: a failure of that rename leaves both old
// files, a failure of the backup's leaves the new file saved and says so.
TEST_F(SafeWrites, WithoutHardLinksTheBackupIsACopyAndTheFileIsReplacedInOneStep) {
    dosfs::injectFailure(dosfs::FileOperation::Link, 1, EPERM);
    dosfs::injectFailure(dosfs::FileOperation::Rename, 0);
    EXPECT_TRUE(save());
    EXPECT_EQ(dosfs::ioResult(), 0);
    EXPECT_EQ(readWholeFile(dir / "X.FIC"), NEW);
    EXPECT_EQ(readWholeFile(dir / "X.BAK"), OLD);
    EXPECT_EQ(names(dir), (std::vector<std::string>{"X.BAK", "X.FIC"}));
    const long long renames = dosfs::operationsSeen(dosfs::FileOperation::Rename);
    ASSERT_EQ(renames, 2);   // the new file in place, the copy to the backup
    for (int n = 1; n <= renames; ++n) {
        SCOPED_TRACE("rename " + std::to_string(n));
        writeWholeFile(dir / "X.FIC", OLD);
        writeWholeFile(dir / "X.BAK", OLDER);
        dosfs::injectFailure(dosfs::FileOperation::Link, 1, EPERM);
        dosfs::injectFailure(dosfs::FileOperation::Rename, n);
        const bool saved = save();
        EXPECT_EQ(dosfs::ioResult(), dosfs::DISK_WRITE_ERROR);
        EXPECT_EQ(saved, n == 2);
        EXPECT_EQ(readWholeFile(dir / "X.FIC"), n == 2 ? NEW : OLD);
        EXPECT_EQ(readWholeFile(dir / "X.BAK"), OLDER);
        EXPECT_EQ(names(dir), (std::vector<std::string>{"X.BAK", "X.FIC"}));
    }
    dosfs::clearInjectedFailures();
}

// The read-only attribute holds whoever runs the program (root included):
// the save is refused before anything is touched.
TEST_F(SafeWrites, AFileNobodyMayWriteIsNotReplaced) {
    for (unsigned mode : {0444u, 0400u, 0000u}) {
        SCOPED_TRACE(mode);
        fs::permissions(dir / "X.FIC", fs::perms(mode));
        EXPECT_FALSE(save());
        EXPECT_EQ(dosfs::ioResult(), dosfs::ACCESS_DENIED);
        fs::permissions(dir / "X.FIC", fs::perms(0644));
        EXPECT_EQ(readWholeFile(dir / "X.FIC"), OLD);
        EXPECT_EQ(readWholeFile(dir / "X.BAK"), OLDER);
        EXPECT_EQ(names(dir), (std::vector<std::string>{"X.BAK", "X.FIC"}));
    }
}

// The new file takes the mode of the one it replaces, whatever the umask.
TEST_F(SafeWrites, TheReplacedFilesModeIsKept) {
    const mode_t umaskBefore = ::umask(077);
    for (unsigned mode : {0664u, 0604u, 0640u}) {
        SCOPED_TRACE(mode);
        fs::permissions(dir / "X.FIC", fs::perms(mode));
        EXPECT_TRUE(save());
        EXPECT_EQ(modeOf(dir / "X.FIC"), mode);
    }
    ::umask(umaskBefore);
    EXPECT_EQ(dosfs::ioResult(), 0);
}

// In a child process under a file-size limit: once the start-up step has
// ignored the signal, the write fails with a disk error, the temporary goes
// and the old file stays; without it, the signal ends the process.
TEST_F(SafeWrites, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
    const std::string big(256 * 1024, 'L');
    enum ChildResult { ALL_KEPT = 0, SAVED = 1, WRONG_CODE = 2, TEMPORARY_LEFT = 3, OLD_FILE_LOST = 4 };
    auto saveUnderLimit = [&](bool ignoreSignal) {
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (ignoreSignal) dosfs::ignoreFileSizeLimitSignal();
            int result = ALL_KEPT;
            if (data::writeFileSafely(path("X.FIC"), path("X.BAK"), std::string_view(big))) result = SAVED;
            else if (dosfs::ioResult() != dosfs::DISK_WRITE_ERROR) result = WRONG_CODE;
            else if (fs::exists(dir / "X.FIC.$$$")) result = TEMPORARY_LEFT;
            else if (readWholeFile(dir / "X.FIC") != OLD || readWholeFile(dir / "X.BAK") != OLDER) result = OLD_FILE_LOST;
            ::_exit(result);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    };
    const int ignored = saveUnderLimit(true);
    ASSERT_TRUE(WIFEXITED(ignored)) << "ended by signal " << (WIFSIGNALED(ignored) ? WTERMSIG(ignored) : 0);
    EXPECT_EQ(WEXITSTATUS(ignored), ALL_KEPT);

    const int notIgnored = saveUnderLimit(false);
    ASSERT_TRUE(WIFSIGNALED(notIgnored));
    EXPECT_EQ(WTERMSIG(notIgnored), SIGXFSZ);
    fs::remove(dir / "X.FIC.$$$");   // what the killed write left
    EXPECT_EQ(readWholeFile(dir / "X.FIC"), OLD);
}

}  // namespace
