// The closing's lists: the ".ACC" list of absentees and opponents and the
// ".NDA" notification record, their bytes and what reads them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "attendance_fixture.hpp"
#include "meeting/assent.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "texts/closing_lists.hpp"
#include "ui/file_selector.hpp"

namespace {

namespace fs = std::filesystem;
using meeting::NotificationRecord;

// Checks the two files made when a meeting closes: a list of names under a fixed heading, and a
// binary record of one flag per co-owner. The first tests format and parse values built by hand,
// so that bytes, round trips and refusals are checked without a meeting. The later ones fill the
// shared store and the assent flags, then let the texts functions build both lists and write them.
// A co-owner whose flag is 0 goes on the list, in the order of coownerOrder, while the record
// keeps index order.
meeting::AbsenteeList tilleuls() {
    meeting::AbsenteeList l;
    l.name = "LES TILLEULS";
    l.address = "12 RUE DES LILAS";
    l.city = "LYON";
    l.postalCode = "69003";
    l.day = 5;
    l.month = 3;
    l.year = 1998;
    return l;
}

// Ten lines, blank ones included. Day and month are padded to two characters with a blank, so 5
// March gives " 5/ 3/1998" and 25 December gives "25/12/1998".
const std::string TILLEULS_HEAD =
    "COPROPRIETE\r\nLES TILLEULS\r\n12 RUE DES LILAS\r\nLYON\r\n69003\r\n\r\n"
    "En date du : 5/ 3/1998\r\n\r\nListe des ABSENTS et des OPPOSANTS\r\n\r\n";

TEST(ClosingLists, TheListOfAbsenteesHasItsHeadThenOneNameALine) {
    meeting::AbsenteeList l = tilleuls();
    EXPECT_EQ(meeting::formatAbsenteeList(l), TILLEULS_HEAD) << "nobody absent or opposed: ten lines";
    l.absentees = {"BERNARD ANNE", "PETIT LUC"};
    l.day = 25;
    l.month = 12;
    const std::string bytes = meeting::formatAbsenteeList(l);
    EXPECT_EQ(bytes.substr(bytes.find("En date")), "En date du :25/12/1998\r\n\r\nListe des ABSENTS et des OPPOSANTS\r\n\r\n"
                                                   "BERNARD ANNE\r\nPETIT LUC\r\n");
    const auto back = meeting::parseAbsenteeList(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->absentees, l.absentees);
    EXPECT_EQ(back->day, 25);
    EXPECT_EQ(back->year, 1998);
    EXPECT_EQ(back->postalCode, "69003");
    // Formatting the parsed list again must give the same bytes, which also covers the head fields
    // not compared one by one above.
    EXPECT_EQ(meeting::formatAbsenteeList(*back), bytes);
}

TEST(ClosingLists, AListWithoutItsHeadIsNotRead) {
    // The four refusals are no bytes at all, a head that stops after two lines, a head without its
    // last blank line (the final two bytes), and a head whose first line is another word. Skipping
    // 13 characters removes COPROPRIETE and its line end, 11 + 2.
    for (const std::string& bytes : {std::string(""), std::string("COPROPRIETE\r\nX\r\n"),
                                    TILLEULS_HEAD.substr(0, TILLEULS_HEAD.size() - 2),
                                    "LISTE\r\n" + TILLEULS_HEAD.substr(13)})
        EXPECT_FALSE(meeting::parseAbsenteeList(bytes).has_value()) << bytes;
}

// Flags are numbered from 1 like the co-owners: the count goes up before it is used as an index,
// so the first flag lands in flags[1]. nameLength keeps the full length even when storedName had
// to be cut.
NotificationRecord recordFor(std::string_view name, std::initializer_list<int> flags) {
    NotificationRecord r;
    r.nameLength = static_cast<std::uint8_t>(name.size());
    r.storedName = name.substr(0, meeting::NDA_NAME_STORED);
    for (int f : flags) r.flags[static_cast<std::size_t>(++r.flagCount)] = static_cast<std::uint8_t>(f);
    return r;
}

TEST(ClosingLists, TheRecordHoldsTheNameFieldThenOneFlagPerCoowner) {
    const std::string bytes = meeting::formatNotificationRecord(recordFor("LES TILLEULS", {1, 0, 1, 0}));
    // The name field is 30 bytes: the length 12 (0x0C), 12 characters and 17 zeros. The four flags
    // follow, hence 34. Their string is given its length because it contains zero bytes that would
    // otherwise end it.
    EXPECT_EQ(bytes, std::string("\x0C" "LES TILLEULS") + std::string(17, '\0') + std::string("\x01\x00\x01\x00", 4))
        << "unused name bytes are zeros";
    ASSERT_EQ(bytes.size(), 34u);
}

TEST(ClosingLists, AThirtyCharacterNameReadsBack) {
    const std::string name = "RESIDENCE DES JARDINS DU PARC1";   // 30 characters
    ASSERT_EQ(name.size(), 30u);
    const std::string bytes = meeting::formatNotificationRecord(recordFor(name, {0, 1}));
    // The length byte takes one of the 30 bytes, so a name of 30 characters is stored without its
    // last one while the length still says 30 (0x1E).
    EXPECT_EQ(bytes.substr(0, 30), "\x1E" + name.substr(0, 29));
    const meeting::ParsedRecord parsed = meeting::parseNotificationRecord(bytes);
    ASSERT_EQ(parsed.problem, meeting::RecordProblem::None);
    EXPECT_EQ(parsed.record.nameLength, 30);
    EXPECT_EQ(parsed.record.storedName.view(), name.substr(0, 29));
    EXPECT_EQ(parsed.record.flagCount, 2);
    EXPECT_EQ(parsed.record.flags[1], 0);
    EXPECT_EQ(parsed.record.flags[2], 1);
    // The full name is accepted even though its last character was never stored.
    EXPECT_TRUE(meeting::recordBelongsTo(parsed.record, name, 2));
    EXPECT_EQ(meeting::formatNotificationRecord(parsed.record), bytes);
}

TEST(ClosingLists, ARecordBelongsOnlyToItsOwnCoownership) {
    // The record goes through its bytes first, so the comparison is made on what a reader of the
    // file would get.
    const NotificationRecord r = meeting::parseNotificationRecord(
                                     meeting::formatNotificationRecord(recordFor("LES TILLEULS", {1, 1, 0}))).record;
    struct Case { const char* what; std::string name; int count; bool belongs; };
    // Both the name and the number of co-owners must match. A name that merely begins like the
    // stored one, or is one letter short of it, is another co-ownership.
    const Case CASES[] = {
        {"the same co-ownership", "LES TILLEULS", 3, true},
        {"another name", "LES PEUPLIERS", 3, false},
        {"a longer name that starts the same", "LES TILLEULS 2", 3, false},
        {"a shorter one", "LES TILLEUL", 3, false},
        {"the same name with more co-owners", "LES TILLEULS", 4, false},
        {"fewer co-owners", "LES TILLEULS", 2, false},
    };
    for (const Case& c : CASES) EXPECT_EQ(meeting::recordBelongsTo(r, c.name, c.count), c.belongs) << c.what;
}

TEST(ClosingLists, ADamagedRecordIsRecognised) {
    const std::string good = meeting::formatNotificationRecord(recordFor("ABC", {1, 0}));
    struct Case { const char* what; std::string bytes; meeting::RecordProblem problem; };
    std::string badLength = good;
    // 30 is the longest length accepted, so 31 is the first bad one.
    badLength[0] = 31;
    std::string badFlag = good;
    // Flags start at byte 30 after the name field, so byte 31 is the second of the two.
    badFlag[31] = 2;
    // Fewer than 30 bytes is too short, and exactly 30 is a valid record with no flags. The last
    // case has 2 + 700 flags.
    const Case CASES[] = {
        {"empty", "", meeting::RecordProblem::TooShort},
        {"a cut name field", good.substr(0, 29), meeting::RecordProblem::TooShort},
        {"a name field alone: no co-owner", good.substr(0, 30), meeting::RecordProblem::None},
        {"a length byte above 30", badLength, meeting::RecordProblem::BadNameLength},
        {"a flag other than 0 or 1", badFlag, meeting::RecordProblem::BadFlag},
        {"more co-owners than the store holds", good + std::string(700, '\1'), meeting::RecordProblem::TooManyFlags},
    };
    for (const Case& c : CASES) EXPECT_EQ(meeting::parseNotificationRecord(c.bytes).problem, c.problem) << c.what;
}

struct ClosingOfAMeeting : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = testdirs::ownDir("acc");
        // The votes add up to the total given: 150 + 300 + 250 = 700.
        attendancetest::openCoownership({{"BERNARD ANNE", 150}, {"DUPONT JEAN", 300}, {"MARTIN PAUL", 250}}, 700);
        auto& s = data::store;
        s.coownershipName = "LES TILLEULS";
        s.coownershipAddress = "12 RUE DES LILAS";
        s.coownershipCity = "LYON";
        s.coownershipPostalCode = "69003";
        // Index order is not the alphabetical order: co-owner 3 comes first.
        s.coownerOrder[1] = 3;
        s.coownerOrder[2] = 1;
        s.coownerOrder[3] = 2;
        // Every flag is set first, then those of co-owners 1 and 3 are cleared, which leaves
        // DUPONT JEAN as the one not listed.
        meeting::setAllAssentFlags();
        meeting::assentFlag[1] = 0;
        meeting::assentFlag[3] = 0;
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }
};

TEST_F(ClosingOfAMeeting, TheListGoesInAlphabeticalOrderAndTheRecordInIndexOrder) {
    const meeting::AbsenteeList list = texts::absenteeListOfMeeting(1, 2, 2024);
    // coownerOrder is 3, 1, 2, so co-owner 3 comes before co-owner 1 and co-owner 2 is left out.
    // The names themselves are not compared.
    EXPECT_EQ(list.absentees, (std::vector<std::string>{"MARTIN PAUL", "BERNARD ANNE"}));
    const NotificationRecord r = texts::notificationRecordOfMeeting();
    EXPECT_EQ(r.flagCount, 3);
    EXPECT_EQ(r.flags[1], 0);
    EXPECT_EQ(r.flags[2], 1);
    EXPECT_EQ(r.flags[3], 0);
    EXPECT_TRUE(meeting::recordBelongsTo(r, "LES TILLEULS", 3));
}

TEST_F(ClosingOfAMeeting, BothFilesAreWrittenUnderTheCurrentName) {
    ui::workDirectory = dir.string() + "/";
    ui::currentFileName = "CLOTURE";
    // The lists take their date from the clock, so it is fixed to get known bytes, then handed
    // back after the writing.
    sysclock::setVirtual(true);
    sysclock::setVirtualTime(2024, 6, 7, 18, 30);
    ASSERT_TRUE(texts::writeClosingLists());
    sysclock::setVirtual(false);
    EXPECT_EQ(testsupport::readWholeFile(dir / "CLOTURE.ACC"),
              "COPROPRIETE\r\nLES TILLEULS\r\n12 RUE DES LILAS\r\nLYON\r\n69003\r\n\r\nEn date du : 7/ 6/2024\r\n\r\n"
              "Liste des ABSENTS et des OPPOSANTS\r\n\r\nMARTIN PAUL\r\nBERNARD ANNE\r\n");
    EXPECT_EQ(testsupport::readWholeFile(dir / "CLOTURE.NDA"),
              std::string("\x0C" "LES TILLEULS") + std::string(17, '\0') + std::string("\x00\x01\x00", 3));
    // Written again at the next closing, with nothing kept of the first.
    meeting::setAllAssentFlags();
    ASSERT_TRUE(texts::writeClosingLists());
    // The first 30 bytes are the name field; what follows must be the three new flags and nothing
    // from the earlier 0, 1, 0.
    EXPECT_EQ(testsupport::readWholeFile(dir / "CLOTURE.NDA").substr(30), std::string("\x01\x01\x01", 3));
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u) << "no backup and no temporary file stays";
}

TEST_F(ClosingOfAMeeting, AListThatCannotBeWrittenIsReported) {
    // This directory is never created, so the files cannot be opened there.
    ui::workDirectory = (dir / "absent").string() + "/";
    ui::currentFileName = "CLOTURE";
    EXPECT_FALSE(texts::writeClosingLists());
    // The DOS error must still be readable after the function has returned false.
    EXPECT_EQ(dosfs::ioResult(), dosfs::PATH_NOT_FOUND);
}

}  // namespace
