// Two programs in one folder, the second one's steps run between every two
// file operations of the first (a child process started at each).  The
// first saves the attendance list of the co-ownership it holds: the second
// finds the lock at every step, reads without it and is refused its own save
// of the list; the list ends whole as the first wrote it, nothing left
// beside it.  Of a file no lock covers (a template both save), each program
// writes through a temporary of its own: neither ever takes the other's, the
// file is whole, one of the two.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "attendance/attendance_file.hpp"
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/attendance_list_file.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "platform/graphics.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/other_program.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"
#include "voting_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using dosfs::FileOperation;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// The second program's part, given the folder; its exit code says what went wrong.
enum Second : int { AS_IT_SHOULD = 0, LOCK_NOT_SEEN = 1, WRITE_NOT_REFUSED = 2, WRITE_FAILED = 3 };
std::string theFolder;
int (*secondsSteps)(const std::string& dir) = nullptr;
std::vector<int> secondsCodes;

void runTheSecondProgram(FileOperation) {
    secondsCodes.push_back(testsupport::inChild([] { return secondsSteps(theFolder); }));
}

// The second program opens ROSES as a user would: the lock is another's, it
// reads without it, and its save of the list is refused.
int secondOpensRoses(const std::string& dir) {
    filelock::Lock lock;
    filelock::LockRecord holder;
    if (filelock::claim(dir + "/ROSES.FIC", lock, holder) != filelock::Claim::Held) return LOCK_NOT_SEEN;
    filelock::Lock none = filelock::exchange(filelock::readOnly(dir + "/ROSES.FIC"));
    if (data::writeFileSafely(dir + "/ROSES.LIS", dir + "/ROSES.BLS", std::string_view("its own list\r\n")))
        return WRITE_NOT_REFUSED;
    return dosfs::ioResult() == dosfs::WRITE_PROTECTED ? AS_IT_SHOULD : WRITE_NOT_REFUSED;
}

// The second program saves the template as well.
int secondSavesTheTemplate(const std::string& dir) {
    return data::writeFileSafely(dir + "/MODELE.PRO", "", std::string_view("the second's text\r\n")) ? AS_IT_SHOULD
                                                                                                     : WRITE_FAILED;
}

class TwoPrograms : public ::testing::Test {
protected:
    fs::path dir;
    ShortText<79> savedDirectory;
    ShortText<9> savedName;
    void SetUp() override {
        dosfs::ioResult();
        dosfs::clearInjectedFailures();
        filelock::release();
        dir = testdirs::ownDir("two");
        theFolder = dir.string();
        secondsCodes.clear();
        savedDirectory = ui::workDirectory;
        savedName = ui::currentFileName;
        ui::workDirectory = dir.string() + "/";
    }
    void TearDown() override {
        dosfs::setOperationHook(nullptr);
        filelock::release();
        dosfs::ioResult();
        ui::workDirectory = savedDirectory;
        ui::currentFileName = savedName;
        data::resetToNoCoownership();
        data::forgetSideLines();
        meeting::clearAttendance();
        votingtest::resetVote();
        testdirs::removeIfPassed(dir);
    }
    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".$$$") != std::string::npos) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(TwoPrograms, TheSecondFindsTheLockAtEveryStepOfTheFirstsSave) {
    writeWholeFile(dir / "ROSES.FIC", readWholeFile(votingtest::ROSES_FIC));
    writeWholeFile(dir / "ROSES.LIS", "an older list\r\n");
    ASSERT_TRUE(votingtest::openRoses(dir));
    ui::currentFileName = "ROSES";
    // The first program holds ROSES, as its load left it.
    filelock::Lock lock;
    filelock::LockRecord holder;
    ASSERT_EQ(filelock::claim((dir / "ROSES.FIC").string(), lock, holder), filelock::Claim::Taken);
    filelock::Lock none = filelock::exchange(std::move(lock));
    const std::string good = meeting::formatAttendanceList(data::store, meeting::attendanceList);

    secondsSteps = secondOpensRoses;
    dosfs::setOperationHook(runTheSecondProgram);
    {
        scripted::Session s;
        s.answerEveryDosError();
        s.enter().enter();
        attendance::saveAttendanceFile();
    }
    dosfs::setOperationHook(nullptr);
    EXPECT_EQ(dosfs::ioResult(), 0);
    ASSERT_GE(secondsCodes.size(), 4u) << "open, write, sync, link, renames";
    for (std::size_t i = 0; i < secondsCodes.size(); ++i) EXPECT_EQ(secondsCodes[i], AS_IT_SHOULD) << "step " << i + 1;
    EXPECT_EQ(readWholeFile(dir / "ROSES.LIS"), good);
    EXPECT_EQ(readWholeFile(dir / "ROSES.BLS"), "an older list\r\n");
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

TEST_F(TwoPrograms, WithoutALockNeitherTakesTheOthersTemporary) {
    writeWholeFile(dir / "MODELE.PRO", "the template\r\n");
    secondsSteps = secondSavesTheTemplate;
    dosfs::setOperationHook(runTheSecondProgram);
    const bool saved = data::writeFileSafely((dir / "MODELE.PRO").string(), "", std::string_view("the first's text\r\n"));
    dosfs::setOperationHook(nullptr);
    EXPECT_TRUE(saved);
    EXPECT_EQ(dosfs::ioResult(), 0);
    ASSERT_GE(secondsCodes.size(), 3u);
    for (std::size_t i = 0; i < secondsCodes.size(); ++i) EXPECT_EQ(secondsCodes[i], AS_IT_SHOULD) << "step " << i + 1;
    // Whole, the one whose rename came last (the second's steps also run after the first's rename).
    const std::string now = readWholeFile(dir / "MODELE.PRO");
    EXPECT_TRUE(now == "the first's text\r\n" || now == "the second's text\r\n") << now;
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

}  // namespace
