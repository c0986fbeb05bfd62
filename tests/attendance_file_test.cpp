// The attendance file: its bytes, its reload, and the files it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "attendance/attendance_file.hpp"
#include "attendance_fixture.hpp"
#include "platform/dos_files.hpp"
#include "support/run_script.hpp"

using meeting::AttendanceState;
using attendance::ListReadOutcome;

namespace {

// Co-owner numbers out of name order, so that rows follow coownerOrder.
void openThree() {
    // The votes add up to the total of 1000 given last. In the second name the escape \x90 ends by
    // itself, since the R after it is not a hexadecimal digit; a letter from A to F there would be
    // swallowed by it.
    attendancetest::openCoownership({{"MARTIN", 380}, {"B\x90RANGER", 120}, {"DUPONT JEAN", 500}}, 1000);
    data::store.coownershipName = "LES TILLEULS";
    // Rows count from 1 and hold co-owner numbers: row 1 is co-owner 2 (B\x90RANGER), row 2 is
    // co-owner 3 (DUPONT JEAN) and row 3 is co-owner 1 (MARTIN). Code that took the row for the
    // co-owner number would put MARTIN first and fail against THREE_ROWS.
    data::store.coownerOrder[1] = 2;
    data::store.coownerOrder[2] = 3;
    data::store.coownerOrder[3] = 1;
}

// B\x90RANGER present with two proxies, DUPONT JEAN represented, MARTIN absent.
const std::string THREE_ROWS =
    "LES TILLEULS\r\n"
    "B\x90RANGER\r\n120\r\n1\r\n2\r\n"
    "DUPONT JEAN\r\n500\r\n2\r\n0\r\n"
    "MARTIN\r\n380\r\n0\r\n0\r\n";

// Brings the list to the state that THREE_ROWS describes, provided row 3 is still absent, as it is
// not touched here. The 300 carried votes of row 1 are there on purpose: they appear nowhere in
// the file.
void markThree() {
    attendancetest::setRow(1, AttendanceState::Present, 2, 300);
    attendancetest::setRow(2, AttendanceState::Represented);
}

// A folder for one test. Each test gives its own name, so that files left by one are not found by
// another; nothing is removed at the end.
struct Dir {
    std::filesystem::path path;
    explicit Dir(const std::string& name) : path(testsupport::freshDir(name)) {}
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Pins the exact bytes, line ends included: name, votes, state, proxies. The states are written as
// 0 for absent, 1 for present and 2 for represented.
TEST(AttendanceFile, WritesFourLinesPerRowAfterTheHeader) {
    Dir dir("attendance-file-bytes");
    openThree();
    markThree();
    ASSERT_TRUE(attendance::writeAttendanceList(dir.file("TEST.LIS"), dir.file("TEST.BLS")));
    EXPECT_EQ(dosfs::ioResult(), 0);
    EXPECT_EQ(testsupport::readWholeFile(dir.path / "TEST.LIS"), THREE_ROWS);
}

TEST(AttendanceFile, ReloadGivesBackStatesAndProxiesWithoutCarriedVotes) {
    Dir dir("attendance-file-reload");
    openThree();
    markThree();
    ASSERT_TRUE(attendance::writeAttendanceList(dir.file("TEST.LIS"), dir.file("TEST.BLS")));
    // Emptied first, so that the states found afterwards can only come from the file.
    meeting::clearAttendance();
    ASSERT_EQ(attendance::readAttendanceList(dir.file("TEST.LIS")), ListReadOutcome::Loaded);
    // Counts records, not lines: the file has 13 lines, a header and three times four.
    EXPECT_EQ(attendance::attendanceRecordsRead, 3);
    const auto& list = meeting::attendanceList;
    EXPECT_EQ(list[1].attendanceState, AttendanceState::Present);
    EXPECT_EQ(list[1].proxyCount, 2);
    // The row had 300 before it was saved. The file has no line for carried votes, so a reload
    // cannot give them back.
    EXPECT_EQ(list[1].carriedVotes, 0);
    EXPECT_EQ(list[2].attendanceState, AttendanceState::Represented);
    EXPECT_EQ(list[3].attendanceState, AttendanceState::Absent);
    // Written again, the same bytes.
    ASSERT_TRUE(attendance::writeAttendanceList(dir.file("AGAIN.LIS"), ""));
    // Equal bytes show that the reload lost nothing that the file can hold.
    EXPECT_EQ(testsupport::readWholeFile(dir.path / "AGAIN.LIS"), THREE_ROWS);
}

// The header here is not the name of the open co-ownership, and the list is loaded all the same:
// only the records are matched.
TEST(AttendanceFile, AcceptsBlanksAroundNumbersAndDropsProxiesOfAbsentRows) {
    Dir dir("attendance-file-lenient");
    openThree();
    testsupport::writeWholeFile(dir.path / "T.LIS",
                                "header ignored\r\n"
                                "B\x90RANGER\r\n 120 \r\n1\r\n 7\r\n"
                                "DUPONT JEAN\r\n500\r\n2\r\n4\r\n"
                                "MARTIN\r\n380\r\n0\r\n9\r\n");
    ASSERT_EQ(attendance::readAttendanceList(dir.file("T.LIS")), ListReadOutcome::Loaded);
    EXPECT_EQ(meeting::attendanceList[1].proxyCount, 7);
    // This row is represented, not absent, and its 4 proxies are dropped as well: of the three
    // rows only the present one keeps its count.
    EXPECT_EQ(meeting::attendanceList[2].proxyCount, 0);
    EXPECT_EQ(meeting::attendanceList[3].proxyCount, 0);
}

// Every case is the good file with one replacement, so a refusal can be put down to that change
// alone. All must give the same outcome and leave the list in memory as it was.
TEST(AttendanceFile, RefusesFilesThatDoNotMatchOrAreDamaged) {
    // The first occurrence of from is replaced by to. Where a number alone could match elsewhere,
    // from takes in the line ends or the lines around it.
    struct Case { const char* what; std::string from, to; };
    const std::vector<Case> cases = {
        {"votes changed since", "MARTIN\r\n380", "MARTIN\r\n381"},
        {"last name differs", "MARTIN\r\n", "MARTINE\r\n"},
        {"a trailing blank in a name", "MARTIN\r\n", "MARTIN \r\n"},
        {"a state of 3", "DUPONT JEAN\r\n500\r\n2", "DUPONT JEAN\r\n500\r\n3"},
        {"a negative state", "DUPONT JEAN\r\n500\r\n2", "DUPONT JEAN\r\n500\r\n-1"},
        {"256 proxies", "120\r\n1\r\n2\r\n", "120\r\n1\r\n256\r\n"},
        {"negative proxies", "120\r\n1\r\n2\r\n", "120\r\n1\r\n-2\r\n"},
        {"votes followed by letters", "\r\n120\r\n", "\r\n120abc\r\n"},
        {"an empty votes line", "\r\n120\r\n", "\r\n\r\n"},
        {"a state that is no number", "\r\n500\r\n2\r\n", "\r\n500\r\ndeux\r\n"},
        {"the last proxies line missing", "MARTIN\r\n380\r\n0\r\n0\r\n", "MARTIN\r\n380\r\n0\r\n"},
        {"a record cut after its name", "MARTIN\r\n380\r\n0\r\n0\r\n", "MARTIN\r\n"},
        {"a record missing", "MARTIN\r\n380\r\n0\r\n0\r\n", ""},
        {"a record too many", "MARTIN\r\n380\r\n0\r\n0\r\n", "MARTIN\r\n380\r\n0\r\n0\r\nPETIT\r\n1\r\n0\r\n0\r\n"},
        {"an empty line at the end", "MARTIN\r\n380\r\n0\r\n0\r\n", "MARTIN\r\n380\r\n0\r\n0\r\n\r\n"},
        {"a doubled blank in a name", "DUPONT JEAN\r\n500", "DUPONT  JEAN\r\n500"},
        {"nothing but the header", THREE_ROWS, "LES TILLEULS\r\n"},
    };
    Dir dir("attendance-file-refused");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy each time, otherwise the damage of one case would carry over to the next.
        std::string bytes = THREE_ROWS;
        auto at = bytes.find(c.from);
        // Catches a case that no longer fits THREE_ROWS after an edit; replace() would throw on
        // npos.
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, c.from.size(), c.to);
        testsupport::writeWholeFile(dir.path / "BAD.LIS", bytes);
        openThree();
        attendancetest::setRow(3, AttendanceState::Present, 1, 400);   // must survive the refusal
        EXPECT_EQ(attendance::readAttendanceList(dir.file("BAD.LIS")), ListReadOutcome::NotInConcordance);
        // A refusal is not an input error, even when the file stops in the middle of a record.
        EXPECT_EQ(dosfs::ioResult(), 0);
        // The file has this row present. Where only MARTIN's record is damaged, a reader that
        // stored the rows as it went would already have changed this one.
        EXPECT_EQ(meeting::attendanceList[1].attendanceState, AttendanceState::Absent);
        EXPECT_EQ(meeting::attendanceList[3].attendanceState, AttendanceState::Present);
        EXPECT_EQ(meeting::attendanceList[3].carriedVotes, 400);
    }
}

TEST(AttendanceFile, AMissingFileIsAnError) {
    Dir dir("attendance-file-missing");
    openThree();
    // Told apart from NotInConcordance, with the reason left in ioResult().
    EXPECT_EQ(attendance::readAttendanceList(dir.file("NONE.LIS")), ListReadOutcome::IoError);
    EXPECT_EQ(dosfs::ioResult(), dosfs::FILE_NOT_FOUND);
}

TEST(AttendanceFile, BackupIsItsOwnAndTheCoownershipBackupStays) {
    Dir dir("attendance-file-backup");
    // Shares its stem with the list, to show that saving the attendance does not take over this
    // name.
    testsupport::writeWholeFile(dir.path / "TEST.BAK", "backup of the co-ownership file\r\n");
    openThree();
    ASSERT_TRUE(attendance::writeAttendanceList(dir.file("TEST.LIS"), dir.file("TEST.BLS")));
    // There was no earlier list to keep, so the first save makes no backup.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "TEST.BLS"));
    markThree();
    ASSERT_TRUE(attendance::writeAttendanceList(dir.file("TEST.LIS"), dir.file("TEST.BLS")));
    EXPECT_EQ(dosfs::ioResult(), 0);
    EXPECT_EQ(testsupport::readWholeFile(dir.path / "TEST.LIS"), THREE_ROWS);
    // The backup is the list of the first save, made before markThree(), hence the zeros for every
    // state and proxy count.
    EXPECT_EQ(testsupport::readWholeFile(dir.path / "TEST.BLS"),
              "LES TILLEULS\r\nB\x90RANGER\r\n120\r\n0\r\n0\r\nDUPONT JEAN\r\n500\r\n0\r\n0\r\nMARTIN\r\n380\r\n0\r\n0\r\n");
    EXPECT_EQ(testsupport::readWholeFile(dir.path / "TEST.BAK"), "backup of the co-ownership file\r\n");
}

TEST(AttendanceFile, AFailedWriteKeepsThePreviousList) {
    Dir dir("attendance-file-full-disk");
    openThree();
    markThree();
    ASSERT_TRUE(attendance::writeAttendanceList(dir.file("TEST.LIS"), dir.file("TEST.BLS")));
    // Makes the second list differ from the first, so that an overwritten file would show.
    meeting::clearAttendance();
    dosfs::injectWriteFailureAfter(20);
    // An expectation, so that the test goes on to the next line even when it fails; leaving here
    // would keep the failure armed for the tests that follow in the same process.
    EXPECT_FALSE(attendance::writeAttendanceList(dir.file("TEST.LIS"), dir.file("TEST.BLS")));
    dosfs::injectWriteFailureAfter(-1);
    EXPECT_EQ(dosfs::ioResult(), dosfs::DISK_WRITE_ERROR);
    EXPECT_EQ(testsupport::readWholeFile(dir.path / "TEST.LIS"), THREE_ROWS);
    // The previous list is not moved to the backup name either when the new one cannot be written.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "TEST.BLS"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    // Nothing half written may stay in the folder under another name.
    EXPECT_EQ(names, std::vector<std::string>{"TEST.LIS"});
}

}  // namespace
