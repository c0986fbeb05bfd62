// A program killed in the middle of a save or an append, at every one of
// its file operations in turn (a child process that dies there), with hard
// links and without them (FAT, exFAT): the folder always holds a whole
// file, the old or the new; the next save, under the lock taken over from
// the dead program, leaves nothing of the killed one.  A first save killed
// before its file had its name is offered back at the next start; what
// unfinished PDFs left goes then.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "data/fic_file.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "platform/graphics.hpp"
#include "platform/printer_port.hpp"
#include "platform/whole_files.hpp"
#include "shell/handlers.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/other_program.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"

namespace {

namespace fs = std::filesystem;
using dosfs::FileOperation;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Differs from the 0, 1 and 2 that asAProgram returns, so a death at the chosen operation cannot
// be taken for a finished write, a refused lock or a failed write.
constexpr int DIED = 77;
// Four distinct texts: the bytes found in a file tell which save they come from.
const std::string OLD = "previous version\r\n";
const std::string OLDER = "older version\r\n";
const std::string NEW = "new version\r\n";
const std::string NEWER = "newer version\r\n";

// The child's death at its nth file operation (0: counting them only).
int deathAt = 0;
int operationsMade = 0;
FileOperation diesBefore = FileOperation::Open;
// Chooses how dieThere picks its moment: by kind of operation (diesBefore) or by running number
// (deathAt).
bool byKind = false;

// The counter is raised before it is compared, so the first operation is number 1 and a deathAt of
// 0 matches none. With byKind set the counter stands still. _exit runs no destructors and no exit
// handlers, so temporaries and the lock file stay behind as after a real kill.
void dieThere(FileOperation op) {
    if (byKind ? op == diesBefore : ++operationsMade == deathAt) ::_exit(DIED);
}
void countThem(FileOperation) { ++operationsMade; }

class Interrupted : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Pending I/O result, injected failures and held lock belong to the whole process, not to
        // the fixture, so each test starts by dropping what an earlier one may have left.
        dosfs::ioResult();
        dosfs::clearInjectedFailures();
        filelock::release();
        dir = testdirs::ownDir("killed");
    }
    void TearDown() override {
        // The hook goes first, so that the cleanup below is neither recorded nor cut short by it.
        dosfs::setOperationHook(nullptr);
        dosfs::clearInjectedFailures();
        filelock::release();
        dosfs::ioResult();
        testdirs::removeIfPassed(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::map<std::string, std::string> folder() const {
        std::map<std::string, std::string> f;
        for (const auto& e : fs::directory_iterator(dir)) f[e.path().filename().string()] = readWholeFile(e.path());
        return f;
    }
    // The map keeps names in byte order whatever order the folder gives them, so the result can be
    // compared as one string. Each name is followed by a blank, the last one too: "X.BAK X.FIC ".
    static std::string names(const std::map<std::string, std::string>& f) {
        std::string out;
        for (const auto& [name, bytes] : f) out += name + " ";
        return out;
    }
    // What a program does to write: takes the lock as its load would, then the write.
    static int asAProgram(const std::string& fic, bool withoutLinks, const std::function<bool()>& write) {
        // Called only inside child processes here: the lock it holds and the failure it injects
        // end with the child and do not reach the test's own process.
        filelock::Lock lock;
        filelock::LockRecord holder;
        if (filelock::claim(fic, lock, holder) != filelock::Claim::Taken) return 1;
        // Hands the lock to the module, so that it is still held during the write and not dropped
        // with the local variable.
        filelock::Lock none = filelock::exchange(std::move(lock));
        // EPERM is what link() answers on a file system without hard links. It is set once the
        // claim is over, so that it strikes the write and not the taking of the lock.
        if (withoutLinks) dosfs::injectFailure(FileOperation::Link, 1, EPERM);
        return write() ? 0 : 2;
    }
    // The next program: the dead one's lock taken over, then its own write.
    void takeOverTheLock(const std::string& fic) {
        filelock::Lock lock;
        filelock::LockRecord holder;
        // Both answers are accepted: Taken when the dead program left no lock, Stale when it did.
        filelock::Claim c = filelock::claim(fic, lock, holder);
        if (c == filelock::Claim::Stale) {
            // A copy, because holder is passed again to the same call: the record judged stale
            // must stay apart from the one takeOver may fill in.
            const filelock::LockRecord judged = holder;
            c = filelock::takeOver(fic, judged, lock, holder);
        }
        ASSERT_EQ(c, filelock::Claim::Taken);
        filelock::Lock none = filelock::exchange(std::move(lock));
    }
};

TEST_F(Interrupted, AKillAtAnyStepOfASaveLeavesAWholeFileAndTheNextSaveNothingOfIt) {
    for (const bool withoutLinks : {false, true}) {
        SCOPED_TRACE(withoutLinks ? "without hard links" : "with hard links");
        auto save = [&](const std::string& bytes) {
            return data::writeFileSafely(path("X.FIC"), path("X.BAK"), std::string_view(bytes));
        };
        // Empties the folder too: a temporary or lock from the round before could change the
        // number of operations, and n would no longer mean the same step.
        auto lay = [&] {
            for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
            writeWholeFile(dir / "X.FIC", OLD);
            writeWholeFile(dir / "X.BAK", OLDER);
        };
        lay();
        // A first run that only counts. A save that fails gives 0, which the check below refuses.
        const int steps = testsupport::inChild([&] {
            operationsMade = 0;
            dosfs::setOperationHook(countThem);
            return asAProgram(path("X.FIC"), withoutLinks, [&] { return save(NEW); }) == 0 ? operationsMade : 0;
        });
        // Without this floor, a hook that saw nothing would let the loop run zero times and the
        // test pass. The refused link costs further operations, hence the higher figure.
        ASSERT_GE(steps, withoutLinks ? 8 : 5);
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE("killed before operation " + std::to_string(n) + " of " + std::to_string(steps));
            lay();
            const int code = testsupport::inChild([&] {
                deathAt = n;
                operationsMade = 0;
                byKind = false;
                dosfs::setOperationHook(dieThere);
                return asAProgram(path("X.FIC"), withoutLinks, [&] { return save(NEW); });
            });
            // Any other code means this run made fewer operations than the one counted, or did not
            // get its lock.
            EXPECT_EQ(code, DIED);
            const auto left = folder();
            // "(none)" equals neither text, so a moment at which X.FIC is missing fails as a torn
            // file does.
            const std::string fic = left.count("X.FIC") ? left.at("X.FIC") : "(none)";
            EXPECT_TRUE(fic == OLD || fic == NEW) << "X.FIC holds " << fic;
            const std::string bak = left.count("X.BAK") ? left.at("X.BAK") : "(none)";
            // The backup may still be the older one or already the previous version, but not the
            // new bytes.
            EXPECT_TRUE(bak == OLDER || bak == OLD) << "X.BAK holds " << bak;
            for (const auto& [name, bytes] : left)
                EXPECT_TRUE(name == "X.FIC" || name == "X.BAK" || name == "X.LCK" || name.ends_with(".$$$")) << name;

            takeOverTheLock(path("X.FIC"));
            // Runs in the test's own process, where neither the hook nor the refused link was set.
            EXPECT_TRUE(save(NEWER));
            EXPECT_EQ(dosfs::ioResult(), 0);
            // Before the listing, or the lock just taken over would show in it as X.LCK.
            filelock::release();
            const auto after = folder();
            EXPECT_EQ(names(after), "X.BAK X.FIC ") << "the dead program's temporaries and lock are gone";
            EXPECT_EQ(after.at("X.FIC"), NEWER);
            // The backup is whatever X.FIC held at the death: OLD if the kill came before the new
            // file was in place, NEW if after.
            EXPECT_EQ(after.at("X.BAK"), fic);
        }
    }
}

TEST_F(Interrupted, AKillInTheMiddleOfAnAppendLeavesTheMinutesOldOrWhole) {
    const std::string minutes = "\n\r**********\n\r\r\nORDRE DU JOUR\r\n";
    std::string section = "\n\r**********\n\r\r\n";
    while (section.size() < 200 * 1024) section += std::string(78, 'D') + "\r\n";   // written in several pieces
    auto append = [&] { return dosfs::appendDurably(path("X.P_V"), section); };
    writeWholeFile(dir / "X.P_V", minutes);
    const int steps = testsupport::inChild([&] {
        operationsMade = 0;
        dosfs::setOperationHook(countThem);
        // The lock is claimed under the name X.FIC although the bytes go to X.P_V, as the next
        // claim below does too.
        return asAProgram(path("X.FIC"), false, append) == 0 ? operationsMade : 0;
    });
    ASSERT_GE(steps, 6) << "the old bytes read, the writes, the sync, the rename";
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("killed before operation " + std::to_string(n) + " of " + std::to_string(steps));
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        writeWholeFile(dir / "X.P_V", minutes);
        const int code = testsupport::inChild([&] {
            deathAt = n;
            operationsMade = 0;
            byKind = false;
            dosfs::setOperationHook(dieThere);
            return asAProgram(path("X.FIC"), false, append);
        });
        EXPECT_EQ(code, DIED);
        const std::string now = readWholeFile(dir / "X.P_V");
        // Half a section would match neither text, so only the old minutes or the complete
        // addition pass.
        EXPECT_TRUE(now == minutes || now == minutes + section) << now.size() << " bytes";
        takeOverTheLock(path("X.FIC"));
        EXPECT_TRUE(dosfs::appendDurably(path("X.P_V"), "FIN\r\n"));
        filelock::release();
        EXPECT_EQ(names(folder()), "X.P_V ");
    }
}

TEST_F(Interrupted, AFirstSaveKilledBeforeItsNameIsOfferedBackAtTheNextStart) {
    const int code = testsupport::inChild([&] {
        // Death at the first rename, however many operations come before it: the bytes are all in
        // the temporary, which has not yet got its name.
        byKind = true;
        diesBefore = FileOperation::Rename;
        dosfs::setOperationHook(dieThere);
        return asAProgram(path("NEUF.FIC"), false, [&] {
            return data::writeFileSafely(path("NEUF.FIC"), path("NEUF.BAK"), std::string_view(NEW));
        });
    });
    ASSERT_EQ(code, DIED);
    ASSERT_EQ(names(folder()), "NEUF.FIC.$$$ NEUF.LCK ") << "the dead program's lock stays, stale";

    // What is not offered: a temporary whose file is there, one a running
    // program still writes, one whose co-ownership is locked, anything but a file.
    writeWholeFile(dir / "AUTRE.FIC", OLD);
    writeWholeFile(dir / "AUTRE.FIC.$$$", "half");
    writeWholeFile(dir / "PRIS.LIS.$$$", "locked");
    writeWholeFile(dir / "PRIS.LCK", "TALMEDOR\r\n");
    fs::create_directory(dir / "DOSSIER.FIC.$$$");
    writeWholeFile(dir / "LPT1-0002.pdf.$$$", "%PDF-");
    // Stays open while the folder is searched, so that its temporary counts as one being written.
    dosfs::SafeWriter live;
    ASSERT_TRUE(live.begin(path("ECRIT.LIS")));
    const auto offered = dosfs::interruptedSaves(dir.string() + "/");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].temporary, "NEUF.FIC.$$$");
    EXPECT_EQ(offered[0].name, "NEUF.FIC");
    EXPECT_EQ(offered[0].size, NEW.size());
    live.abandon();

    const ShortText<79> savedDirectory = ui::workDirectory;
    ui::workDirectory = dir.string() + "/";
    // Beside the test folder, not in it, and with the process number so that parallel runs do not
    // share a log.
    const std::string logPath = (dir.parent_path() / ("offer-" + std::to_string(::getpid()) + ".log")).string();
    // "Non" must come first: it leaves the temporary in place to be offered again, while "Oui"
    // uses it up.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Oui" : "Non");
        gfx::setTextLogPath(logPath.c_str());
        {
            scripted::Session s;
            // 0xFF stands for no default button and is tested first, so that it is not used as a
            // widget number. Enter then answers "Non", the default.
            s.until([] { return ui::defaultButton != 0xFF && ui::widget(ui::defaultButton).label.view() == "Non"; });
            if (yes) s.click(370, 308);
            else s.enter();
            shell::offerInterruptedSaves();
            EXPECT_TRUE(s.allUsed());
        }
        gfx::setTextLogPath(nullptr);
        EXPECT_TRUE(testsupport::logFollowsExcerpt(readWholeFile(logPath), "320 205 11 Une sauvegarde n'a pas abouti :\n"
                                                                             "320 225 12 NEUF.FIC est absent,\n"
                                                                             "320 245 12 NEUF.FIC.$$$ est resté.\n"
                                                                             "320 270 11 Faut il le reprendre ?\n"
                                                                             "!! AUTRE\n!! PRIS\n!! DOSSIER\n!! LPT1\n"));
        fs::remove(logPath);
        // After "Non" only the temporary exists, after "Oui" only the file: it has changed its
        // name, not been copied.
        EXPECT_EQ(fs::exists(dir / "NEUF.FIC"), yes);
        EXPECT_EQ(fs::exists(dir / "NEUF.FIC.$$$"), !yes);
    }
    ui::workDirectory = savedDirectory;
    EXPECT_EQ(readWholeFile(dir / "NEUF.FIC"), NEW);
    EXPECT_EQ(dosfs::ioResult(), 0);
    EXPECT_TRUE(dosfs::interruptedSaves(dir.string() + "/").empty());
}

// After the rename that puts a file in place, the folder is synced: a power
// cut cannot bring the old file back.  Not for the side file, which every
// read makes again.
std::vector<FileOperation> seenOperations;
void recordIt(FileOperation op) { seenOperations.push_back(op); }

TEST_F(Interrupted, EveryRenameIntoPlaceIsFollowedByTheFolderSync) {
    using Op = FileOperation;
    writeWholeFile(dir / "X.FIC", OLD);
    struct Case {
        const char* what;
        std::function<bool()> write;
        // Only the tail is compared, since the number of writes before it does not matter. In the
        // save with its backup, one folder sync at the end covers both renames.
        std::vector<Op> last;   // the file's last operations
    };
    const Case cases[] = {
        {"a save with its backup",
         [&] { return data::writeFileSafely(path("X.FIC"), path("X.BAK"), std::string_view(NEW)); },
         {Op::Link, Op::Rename, Op::Rename, Op::SyncFolder}},
        {"an addition", [&] { return dosfs::appendDurably(path("X.P_V"), NEW); }, {Op::Sync, Op::Close, Op::Rename, Op::SyncFolder}},
        {"a scratch file",
         [&] {
             dosfs::SafeWriter w;
             if (!w.begin(path("X.TMP"), false)) return false;
             w.file().write(NEW);
             return w.commit("");
         },
         {Op::Write, Op::Close, Op::Rename}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seenOperations.clear();
        dosfs::setOperationHook(recordIt);
        EXPECT_TRUE(c.write());
        dosfs::setOperationHook(nullptr);
        // Fatal, because with fewer operations than expected the subtraction below would point
        // before the start of the vector.
        ASSERT_GE(seenOperations.size(), c.last.size());
        EXPECT_EQ(std::vector<Op>(seenOperations.end() - static_cast<std::ptrdiff_t>(c.last.size()), seenOperations.end()),
                  c.last);
    }
    // Its failure is no failure of the save: the file is in place.
    dosfs::injectFailure(Op::SyncFolder, 1);
    EXPECT_TRUE(data::writeFileSafely(path("X.FIC"), "", std::string_view(NEWER)));
    EXPECT_EQ(dosfs::ioResult(), 0);
    EXPECT_EQ(readWholeFile(dir / "X.FIC"), NEWER);
}

TEST_F(Interrupted, WhatUnfinishedPdfsLeftGoesAtTheNextStart) {
    for (const char* name : {"LPT1-0003.pdf.$$$", "LPT1-0004.pdf.4242.$$$", ".LPT1-0005.pdf-Ab12Cd"})
        writeWholeFile(dir / name, "%PDF-1.5 half");
    for (const char* name : {"LPT1-0001.pdf", "LPT1-0006.pdf.$$$", "X.FIC.$$$", ".cache", "LPT1.PRN"})
        writeWholeFile(dir / name, "kept");
    fs::create_directory(dir / "LPT1-0007.pdf.$$$");
    // Another program still writes this one.
    const int writing = ::open((dir / "LPT1-0006.pdf.$$$").c_str(), O_RDONLY);
    // flock belongs to the open file description, so this descriptor conflicts with any other
    // opening of the file, even in the same process, and can play the other program.
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);
    const fs::path before = fs::current_path();
    // removeLeftTemporaries takes no folder and works in the current one, which is put back right
    // after.
    fs::current_path(dir);
    printerport::removeLeftTemporaries();
    fs::current_path(before);
    ::close(writing);
    // X.FIC.$$$ stays because it is no PDF, LPT1-0006 because it is locked, and LPT1-0007 because
    // it is a folder.
    EXPECT_EQ(names(folder()), ".cache LPT1-0001.pdf LPT1-0006.pdf.$$$ LPT1-0007.pdf.$$$ LPT1.PRN X.FIC.$$$ ");
}

}  // namespace
