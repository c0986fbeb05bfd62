// What the letters of the mail share: the recipient's address block as the
// labels print it, the file name of his PDF, and the folder's "envoi.csv"
// read back as a spreadsheet would read it.
//
// PARC.FIC (tests/printing_fixture.hpp), rows in the order of the names:
//   1 BERNARD ANNE   LE MOULIN, 01000 BOURG
//   2 DURAND JEAN    resident, building A
//   3 MARTIN PAUL    5 AVENUE FOCH, 75016 PARIS, correspondent CABINET LEROY
//   4 PETIT LUC      resident, no building
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/csv_codec.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "mail/letters.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// The mail's lines are in code page 437 and the expected ones below in UTF-8, so an accented
// letter matches only after this conversion.
std::vector<std::string> utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(cp437::toUtf8(l));
    return out;
}

// Binary mode leaves the line ends as they stand on the disk. A file that cannot be opened reads
// as empty, which the caller's comparison then reports.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the bytes record by record: a parse starts at the offset where the one before it ended,
// until that offset reaches the end. On a problem it returns the records read so far.
std::vector<std::vector<std::string>> csvRecords(std::string_view bytes) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t at = 0; at < bytes.size();) {
        const data::CsvRecord r = data::parseCsvRecord(bytes, at);
        EXPECT_EQ(r.problem, data::CsvProblem::None) << "at byte " << at;
        // EXPECT does not leave the loop, so the break is needed: an offset that did not advance
        // after a malformed record would be parsed again forever.
        if (r.problem != data::CsvProblem::None) break;
        rows.push_back(r.cells);
        at = r.next;
    }
    return rows;
}

TEST(MailLetters, EachRecipientIsAddressedAsTheLabelsAddressHim) {
    printingtest::loadParc();
    struct Case {
        int row;
        std::vector<std::string> block;
    };
    // Two residents differ by one line: row 2 has a building and gets five lines, row 4 has none
    // and gets four, with no gap in between. Three spaces separate the postal code from the town.
    const Case cases[] = {
        {1, {"BERNARD ANNE", "LE MOULIN", "01000   BOURG"}},
        {2, {"DURAND JEAN", "RESIDENCE DU PARC", "Batiment A", "12 RUE DES LILAS", "69003   LYON"}},
        {3, {"CABINET LEROY", "5 AVENUE FOCH", "75016   PARIS"}},
        {4, {"PETIT LUC", "RESIDENCE DU PARC", "12 RUE DES LILAS", "69003   LYON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(mail::hasAddress(data::store, c.row));
        const mail::Recipient r = mail::recipientOfRow(data::store, c.row);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(utf8(mail::addressBlock(r)), c.block);
    }
    EXPECT_EQ(mail::recipientOfRow(data::store, 3).name, "MARTIN PAUL") << "the co-owner, under his correspondent";
    // Rows count from 1 and PARC.FIC has four, so 0 and 5 are the nearest values outside the
    // range. They must give false, not read a neighbour.
    EXPECT_FALSE(mail::hasAddress(data::store, 0));
    EXPECT_FALSE(mail::hasAddress(data::store, 5));
}

TEST(MailLetters, ACoownerWithoutAddressHasNone) {
    printingtest::loadParc();
    // A row is a place in the order of the names, not an index into coowners. coownerOrder
    // translates it, so that the address removed is the one row 1 stands for.
    const int k = data::store.coownerOrder[1];
    // Address 0 means none. The block then shrinks to the name alone, without empty lines for the
    // street and the town.
    data::store.coowners[static_cast<std::size_t>(k)].address = 0;
    EXPECT_FALSE(mail::hasAddress(data::store, 1));
    EXPECT_EQ(mail::addressBlock(mail::recipientOfRow(data::store, 1)), (std::vector<std::string>{"BERNARD ANNE"}));
}

TEST(MailLetters, TheSenderIsTheAcknowledgmentsOneWithoutItsBlankLines) {
    // senderLines is global and outlives a test, so all its lines are reset before the empty case
    // is checked.
    data::senderLines = {};
    EXPECT_TRUE(mail::senderBlock().empty());
    data::senderLines[0] = "CABINET GERANCE";
    // A line of spaces counts as blank too. It is dropped and the next one moves up, so three
    // lines give a block of two.
    data::senderLines[1] = "   ";
    data::senderLines[2] = "69003 LYON";
    EXPECT_EQ(mail::senderBlock(), (std::vector<std::string>{"CABINET GERANCE", "69003 LYON"}));
}

TEST(MailLetters, AFileNameHoldsTheRowAndTheNameAnywhere) {
    struct Case {
        int row;
        std::string name;   // UTF-8
        const char* stem;
    };
    // The row is padded to three digits, accents are removed, and a run of other characters
    // becomes one hyphen, with none left at the end. In "SCI/LES "PINS" *" the space and the quote
    // before PINS make a single hyphen, and what follows PINS disappears. "../../ETC" loses its
    // dots and slashes, so the name cannot lead out of the folder. An empty name leaves the bare
    // number.
    const Case cases[] = {
        {3, "DUPONT JEAN", "003-DUPONT-JEAN"},
        {12, "D'ARTAGNAN  CHARLES", "012-D-ARTAGNAN-CHARLES"},
        {120, "BÉRANGER MÜLLER", "120-BERANGER-MULLER"},
        {7, "SCI/LES \"PINS\" *", "007-SCI-LES-PINS"},
        {1, "../../ETC", "001-ETC"},
        {9, "", "009"},
        {700, "ÇA", "700-CA"},
        {5, "  MARTIN - PAUL  ", "005-MARTIN-PAUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mail::letterFileStem(c.row, cp437::fromUtf8(c.name)), c.stem);
    }
}

TEST(MailLetters, TheDispatchListReadsBackCellByCell) {
    printingtest::loadParc();
    std::vector<mail::Dispatch> letters;
    for (int row : {2, 3}) {
        const mail::Recipient r = mail::recipientOfRow(data::store, row);
        // The file name is made here, before the name is changed below. That is why the last
        // record pairs "=2*3 MARTIN" with 003-MARTIN-PAUL.pdf.
        letters.push_back({r, mail::letterFileStem(row, r.name) + ".pdf"});
    }
    // A name a spreadsheet would run as a formula stays text.
    letters[1].recipient.name = "=2*3 MARTIN";
    // Stored in code page 437, but expected back as UTF-8 in the last record.
    letters[1].recipient.city = "SAINT-ÉTIENNE"_cp;
    const auto rows = csvRecords(mail::formatDispatchList(letters));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"NOM", "DESTINATAIRE", "ADRESSE_1", "ADRESSE_2", "ADRESSE_3", "C_P",
                                                 "VILLE", "FICHIER"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"DURAND JEAN", "DURAND JEAN", "RESIDENCE DU PARC", "Batiment A",
                                                 "12 RUE DES LILAS", "69003", "LYON", "002-DURAND-JEAN.pdf"}));
    // A single address line still fills three columns: the two empty cells keep the postal code
    // and the town under their headings.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"=2*3 MARTIN", "CABINET LEROY", "5 AVENUE FOCH", "", "", "75016",
                                                 "SAINT-ÉTIENNE", "003-MARTIN-PAUL.pdf"}));
}

struct LettersFolder : ::testing::Test {
    testdirs::RemovedWhenPassed dir{testdirs::ownDir("mail-letters")};
    void SetUp() override {
        printingtest::loadParc();
        data::store.currentBasePath = (dir.path / "PARC").string();
    }
};

TEST_F(LettersFolder, IsMadeBesideTheFileAndTakesTheList) {
    const std::string folder = mail::lettersFolder("convocations");
    EXPECT_EQ(folder, (dir.path / "PARC-convocations").string());
    ASSERT_TRUE(mail::makeLettersFolder(folder));
    ASSERT_TRUE(mail::makeLettersFolder(folder)) << "a folder already there is taken as it is";
    std::vector<mail::Dispatch> letters{{mail::recipientOfRow(data::store, 1), "001-BERNARD-ANNE.pdf"}};
    ASSERT_TRUE(mail::writeDispatchList(folder, letters));
    // The file must hold exactly the bytes the formatter returns, line ends included.
    EXPECT_EQ(readBytes(fs::path(folder) / "envoi.csv"), mail::formatDispatchList(letters));
    EXPECT_EQ(dosfs::ioResult(), 0);
}

TEST_F(LettersFolder, AFileOrALinkAtItsNameIsNoFolder) {
    { std::ofstream(dir.path / "PARC-convocations") << "x"; }
    EXPECT_FALSE(dosfs::makeDirectory(mail::lettersFolder("convocations")));
    EXPECT_EQ(dosfs::ioResult(), dosfs::ACCESS_DENIED);
    fs::create_directory(dir.path / "elsewhere");
    // The link leads to a real directory, so a check that followed links would accept it and the
    // letters would land in "elsewhere".
    fs::create_directory_symlink(dir.path / "elsewhere", dir.path / "PARC-notifications");
    EXPECT_FALSE(dosfs::makeDirectory(mail::lettersFolder("notifications")));
    EXPECT_EQ(dosfs::ioResult(), dosfs::ACCESS_DENIED);
    // With no base path the result must be empty. Adding the suffix anyway would give
    // "-convocations", a folder relative to the current directory.
    data::store.currentBasePath.clear();
    EXPECT_EQ(mail::lettersFolder("convocations"), "") << "a co-ownership never saved has no folder";
}

}  // namespace
