// The acknowledgment forms, byte for byte, on the hand-made co-ownership.
#include <gtest/gtest.h>

#include <string>

#include "data/store.hpp"
#include "meeting/assent.hpp"
#include "platform/dos_files.hpp"
#include "printing/acknowledgments.hpp"
#include "printing/notification_file.hpp"
#include "printing/printer_output.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_fixture.hpp"
#include "tests/support/run_script.hpp"

namespace {

using namespace printingtest;
using data::store;

// Runs one form through a recording printer and returns its bytes. The recorder comes first so
// that capture is already on when the job begins, and the bytes are taken before its destructor
// turns capture off. The argument is an index into the loaded store, so loadParc() must have run,
// and setSender() too for the sender's lines.
std::string form(int coowner) {
    RecordedPrinter printer;
    printing::beginJob();
    printing::writeAcknowledgmentForm(coowner);
    printing::finishPrintJob();
    return printer.bytes();
}

// The identifier and the sender's lines are globals that no test here restores, so a test that
// compares a whole form sets them itself instead of relying on the order of the tests.
void setSender() {
    printing::acknowledgmentIdentifier = "PV AG A";
    data::senderLines = {ShortText<30>("CABINET SYNDIC"), ShortText<30>("3 RUE DU PORT"), ShortText<30>("69002 LYON")};
}

// Four lines: the identifier, one X at column 20, one at column 55, and a blank line. With the
// five address lines and the 15 of formTail() a form has 4 + 5 + 15 = 24.
std::string formHead() { return tab(5) + line("PV AG A") + tab(20) + line("X") + tab(55) + line("X") + lines(1); }
std::string formTail() {
    return lines(2) + tab(34) + line("CABINET SYNDIC") + tab(34) + line("3 RUE DU PORT") + tab(34) + line("69002 LYON") +
           lines(10);
}

// Counts line feeds only, so a CR LF pair is one line and a lone CR is none.
int lineCount(const std::string& bytes) {
    int n = 0;
    for (char c : bytes) n += c == '\n';
    return n;
}

// The correspondent's name replaces MARTIN PAUL. The two unused address lines differ in their
// bytes: the second is a bare line end, while the fourth still gets its tab to column 34.
TEST(AcknowledgmentForms, ANonResidentWithACorrespondent) {
    loadParc();
    setSender();
    const std::string expected = formHead() + tab(34) + line("CABINET LEROY") + lines(1) + tab(34) +
                                 line("5 AVENUE FOCH") + tab(34) + line() + tab(34) + line("75016   PARIS") + formTail();
    const std::string bytes = form(data::findCoowner("MARTIN PAUL"));
    EXPECT_EQ(bytes, expected);
    // The length is checked apart from the text: a form one line too long or too short would shift
    // the next one on continuous paper.
    EXPECT_EQ(lineCount(bytes), printing::FORM_LINES);
}

// The residence name and the building fill the two lines that stay empty for a non-resident, so
// the address still takes five lines.
TEST(AcknowledgmentForms, AResidentWithItsBuildingTakesTheSameLines) {
    loadParc();
    setSender();
    const std::string expected = formHead() + tab(34) + line("DURAND JEAN") + tab(34) + line("RESIDENCE DU PARC") +
                                 tab(34) + line("Batiment A") + tab(34) + line("12 RUE DES LILAS") + tab(34) +
                                 line("69003   LYON") + formTail();
    const std::string bytes = form(data::findCoowner("DURAND JEAN"));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(lineCount(bytes), printing::FORM_LINES);
}

TEST(AcknowledgmentForms, TextsStopAtTheFormsLastColumnAndPostalCodesHaveFiveDigits) {
    loadParc();
    setSender();
    const int bernard = data::findCoowner("BERNARD ANNE");
    // Of the 50 characters exactly 46 must come out, since 34 + 46 = 80. The line end in the
    // searched text makes a 47th character fail the test.
    store.addresses[store.coowners[bernard].address].line = std::string(50, 'L');
    const std::string bytes = form(bernard);
    EXPECT_NE(bytes.find(tab(34) + line(std::string(46, 'L'))), std::string::npos);
    // The store holds the postal code as the number 1000, so the leading zero has to be added when
    // it is printed.
    EXPECT_NE(bytes.find(tab(34) + line("01000   BOURG")), std::string::npos);
}

// Each mark ends in a carriage return without a line feed, so the second is struck over the first
// and the mark can be repeated while the paper is adjusted. The exact comparison also shows that
// beginning and finishing this job add no bytes.
TEST(AcknowledgmentForms, TheAlignmentMarkLeavesThePaperWhereItIs) {
    RecordedPrinter printer;
    printing::beginJob();
    printing::printAlignmentMark();
    printing::printAlignmentMark();
    printing::finishPrintJob();
    EXPECT_EQ(printer.bytes(), tab(20) + "X\r" + tab(20) + "X\r");
}

// A 1 excludes a co-owner and a 0 selects one, so the array is filled with 1 before two co-owners
// are picked. Flags are addressed by co-owner index, not by alphabetical position.
TEST(AcknowledgmentForms, TheAddresseesAreTheFlagsAtZero) {
    loadParc();
    printing::NotificationFlags flags{};
    flags.fill(1);
    EXPECT_EQ(printing::countAddressees(flags), 0);
    flags[static_cast<std::size_t>(data::findCoowner("PETIT LUC"))] = 0;
    flags[static_cast<std::size_t>(data::findCoowner("BERNARD ANNE"))] = 0;
    EXPECT_EQ(printing::countAddressees(flags), 2);
}

}  // namespace

namespace {

// The record the closing writes for PARC.FIC: length 17, the name, zeros to
// 30 bytes, then one flag per co-owner in index order (DURAND JEAN, MARTIN
// PAUL, BERNARD ANNE, PETIT LUC).
std::string parcRecord(std::string_view flags, std::string_view name = "RESIDENCE DU PARC") {
    // The length byte takes the full size of the name, while the text is cut to the 29 bytes left
    // in the field. With four flags the record is 30 + 4 = 34 bytes.
    std::string r(1, static_cast<char>(name.size()));
    r += name.substr(0, 29);
    r.resize(30, '\0');
    r += flags;
    return r;
}

TEST(NotificationRecord, OnlyARecordOfThisCoownershipGivesItsFlags) {
    using printing::RecordRead;
    struct Case {
        const char* what;
        std::string bytes;
        RecordRead read;
    };
    // The flag strings are given an explicit length because they contain zero bytes: without it
    // "\1\0\0\1" would end after its first byte.
    const Case cases[] = {
        {"the closing's record", parcRecord(std::string("\1\0\0\1", 4)), RecordRead::Loaded},
        {"another co-ownership", parcRecord(std::string("\1\0\0\1", 4), "LES TILLEULS"), RecordRead::NotThisCoownership},
        {"a longer name that starts the same", parcRecord(std::string("\1\0\0\1", 4), "RESIDENCE DU PARC 2"),
         RecordRead::NotThisCoownership},
        {"a flag missing", parcRecord(std::string("\1\0\0", 3)), RecordRead::NotThisCoownership},
        {"a flag too many", parcRecord(std::string("\1\0\0\1\1", 5)), RecordRead::NotThisCoownership},
        {"a flag that is no flag", parcRecord(std::string("\1\2\0\1", 4)), RecordRead::NotThisCoownership},
        {"a length byte above 30", "\x28" + parcRecord(std::string("\1\0\0\1", 4)).substr(1), RecordRead::NotThisCoownership},
        {"shorter than the name field", std::string("\x11RESIDENCE"), RecordRead::NotThisCoownership},
        {"empty", "", RecordRead::NotThisCoownership},
        {"far too long", parcRecord(std::string(2000, '\1')), RecordRead::NotThisCoownership},
    };
    const testdirs::RemovedWhenPassed dir(testdirs::ownDir("nda"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadParc();
        const auto path = (dir.path / "PARC.NDA").string();
        testsupport::writeWholeFile(path, c.bytes);
        printing::NotificationFlags flags{};
        // 7 is neither of the two flag values, so the checks on a loaded record pass only if the
        // reader has written those entries.
        flags.fill(7);
        EXPECT_EQ(printing::readNotificationFlags(path, flags), c.read);
        if (c.read == RecordRead::Loaded) {
            // The first flag byte belongs to co-owner 1, so entry 0 has no byte in the record: 1,
            // 0, 0, 1 lands in entries 1 to 4.
            EXPECT_EQ(flags[1], 1);
            EXPECT_EQ(flags[2], 0);
            EXPECT_EQ(flags[3], 0);
            EXPECT_EQ(flags[4], 1);
        }
    }
}

TEST(NotificationRecord, TheMeetingsAssentFlagsAreLeftAlone) {
    const testdirs::RemovedWhenPassed dir(testdirs::ownDir("nda-assent"));
    loadParc();
    // The meeting's flags are all 1 and the record's all 0, so a reader that wrote into the
    // meeting's array would show at once.
    meeting::setAllAssentFlags();
    const auto path = (dir.path / "PARC.NDA").string();
    testsupport::writeWholeFile(path, parcRecord(std::string("\0\0\0\0", 4)));
    printing::NotificationFlags flags{};
    ASSERT_EQ(printing::readNotificationFlags(path, flags), printing::RecordRead::Loaded);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(meeting::assentFlag[static_cast<std::size_t>(k)], 1) << k;
    EXPECT_EQ(printing::countAddressees(flags), 4);
}

// The directory does not exist, so the file cannot be opened. That must be told apart from a file
// which was read and rejected.
TEST(NotificationRecord, AFileThatCannotBeReadIsNoRecord) {
    loadParc();
    printing::NotificationFlags flags{};
    EXPECT_EQ(printing::readNotificationFlags("/nonexistent-dir/PARC.NDA", flags), printing::RecordRead::Unreadable);
    EXPECT_NE(dosfs::ioResult(), 0) << "the DOS error is left for the box";
}

}  // namespace
