// The ".FIC" reader and writer, the side file and the backup, without dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "ui/file_boxes.hpp"

namespace {

namespace fs = std::filesystem;
using data::ReadOutcome;
using data::store;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Runs data::readFic and data::writeFic on real files in a directory made for the test, then
// checks the global data::store, the files on disk and the pending code from dosfs::ioResult. A
// read fills the store and the side lines kept in memory, and can also write them to a side file.
// A save puts the two together again as a .FIC and keeps the file it replaces under the backup
// name. Damaged inputs are made by editing lines of dupont.fic, and large ones come from
// generatedFic.
const fs::path FIXTURES = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "data_data";

// SetUp makes the directory but leaves the global store as the previous test left it. A test that
// needs known contents must therefore call loadDupont, make another read or reset the store first.
class FicTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override { dir = testdirs::ownDir("fic"); }
    void TearDown() override { testdirs::removeIfPassed(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Copies a fixture under the name given in "as". copy_file throws when the target exists, so a
    // second call with the same name needs the first copy removed.
    std::string fixture(const std::string& name, const std::string& as) const {
        fs::copy_file(FIXTURES / name, dir / as);
        return path(as);
    }
    // A failing ASSERT in a helper returns from the helper and not from the test, so the caller
    // then goes on with whatever the store holds. The side file goes to DUPONT.TMP.
    void loadDupont() {
        ASSERT_EQ(data::readFic(fixture("dupont.fic", "dupont.fic"), path("DUPONT.TMP")), ReadOutcome::Ok);
    }
    // Sorted because directory order is not defined and the callers compare whole lists.
    // Subdirectories are listed as well.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// A final line end adds no empty line: "A\r\nB\r\n" gives two lines. A last piece without a line
// end is kept as a line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // When no line end is left, end is the text size and this step goes past it, which stops
        // the loop.
        start = end + 2;
    }
    return lines;
}

// Undoes splitLines for a text whose last line is ended; an unfinished last line gains a line end.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A file of the program's own shape: `lots` blocks shared out over `owners` co-owners.
std::string generatedFic(int lots, int owners) {
    // These six lines, five key names and eight empty lines make up the 19-line header.
    std::vector<std::string> lines = {"TALMEDOR 3.00", "GRANDE RESIDENCE", "1 RUE LONGUE", "PARIS", "75015", ""};
    for (int k = 0; k < 5; ++k) lines.push_back("CLE " + std::to_string(k + 2));
    for (int k = 0; k < 8; ++k) lines.push_back("");
    for (int i = 1; i <= lots; ++i) {
        // Owners are dealt out in turn: with 700 of them, lot 700 gets owner 700 and lot 701
        // starts again at owner 1.
        int o = (i - 1) % owners + 1;
        // The street carries the owner's number, so no two owners share an address. Owners
        // divisible by 3 get a correspondent from at most 50 names: 3 and 153 both get "CABINET
        // 3".
        for (const std::string& l :
             {std::to_string(i), std::string("B") + std::to_string(i % 40), std::to_string(100 + i % 7), std::string("5"),
              std::string("0"), std::string("-2"), std::string("0"), std::string("1"), "PROPRIETAIRE " + std::to_string(o),
              std::to_string(o) + " RUE DES ECOLES", std::string("PARIS"), std::to_string(75000 + o % 20),
              std::string("A"), o % 3 == 0 ? "CABINET " + std::to_string(o % 50) : std::string(), std::string(),
              std::string(), std::string(), std::string(), std::string(), std::string()})
            lines.push_back(l);
    }
    return joinLines(lines);
}

constexpr int HEADER = data::FIC_HEADER_LINES;
constexpr int BLOCK = data::FIC_LOT_BLOCK_LINES;
// With a 19-line header and 20-line blocks, lineOf(2, 3) is 19 + 20 + 3 = 42, the first quote part
// of lot 2. Subtract 1 to index the vector that splitLines returns.
int lineOf(int lot, int lineInBlock) { return HEADER + BLOCK * (lot - 1) + lineInBlock; }   // 1-based

// Link 0 means no owner. Co-owners are numbered from 1, so slot 0 must not be read as one.
std::string ownerName(int lot) {
    int k = store.lots[static_cast<std::size_t>(lot)].owner;
    return k == 0 ? std::string() : store.coowners[static_cast<std::size_t>(k)].name.str();
}

TEST_F(FicTest, FixtureLoadsFieldByField) {
    fixture("dupont.fic", "dupont.fic");   // lower case on disk, fill blanks and '\' in the name asked for
    ASSERT_EQ(data::readFic(dir.string() + "\\DUPONT  .FIC", path("DUPONT.TMP")), ReadOutcome::Ok);
    EXPECT_EQ(dosfs::ioResult(), 0);

    EXPECT_EQ(store.coownershipName.view(), "RESIDENCE LES PINS");
    EXPECT_EQ(store.coownershipAddress.view(), "4 AVENUE FOCH");
    EXPECT_EQ(store.coownershipCity.view(), "NICE");
    EXPECT_EQ(store.coownershipPostalCode.view(), "06000");
    const char* keys[] = {"ASCENSEUR", "CHAUFFAGE", "*", "Libre", "Libre"};
    // Key names are numbered from 2 to 6, so key k is compared with entry k - 2 of the plain
    // array.
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(store.keyNames[static_cast<std::size_t>(k)].view(), keys[k - 2]);

    struct LotRow {
        const char* number;
        const char* building;
        // Counted from 0, while the store numbers its quote parts from 1; hence the c - 1 in the
        // comparison below.
        std::array<std::int32_t, 6> quoteParts;
        std::string owner;
    };
    // Six lots give four co-owners: lots 1 and 4 share DUPONT JEAN, and lot 3 has no owner.
    const LotRow lots[] = {
        {"1", "A", {120, 10, 0, 5, 0, 0}, "DUPONT JEAN"},
        {"2", "A", {80, -3, 0, 0, 0, 0}, "MARTIN PAUL"},
        {"3", "B", {0, 0, 0, 0, 0, 0}, ""},
        {"4", "B", {200, 20, 7, 0, 0, 1}, "DUPONT JEAN"},
        {"5", "", {50, 0, 0, 0, 0, 0}, std::string("\x90") + "COLE DU PARC"},
        {"6", "C", {100, 0, 0, 0, 0, 2}, "DURAND MARIE"},
    };
    ASSERT_EQ(store.lotCount, 6);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE("lot " + std::to_string(i));
        const auto& lot = store.lots[static_cast<std::size_t>(i)];
        const LotRow& want = lots[i - 1];
        EXPECT_EQ(lot.number.view(), want.number);
        EXPECT_EQ(lot.building.view(), want.building);
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(lot.quoteParts[static_cast<std::size_t>(c)], want.quoteParts[static_cast<std::size_t>(c - 1)]);
        EXPECT_EQ(ownerName(i), want.owner);
    }

    struct CoownerRow {
        std::string name;
        const char* building;
        const char* line;      // nullptr: no address
        const char* city;
        std::int32_t postalCode;
        const char* correspondent;
    };
    const CoownerRow coowners[] = {
        {"DUPONT JEAN", "A", "12 RUE DES LILAS", "PARIS", 75011, ""},
        {"MARTIN PAUL", "B", "RESIDENCE LES PINS", "NICE", 6000, "CABINET ROCHE"},
        {std::string("\x90") + "COLE DU PARC", "", nullptr, "", 0, "CABINET ROCHE"},
        {"DURAND MARIE", "", "12 RUE DES LILAS", "LYON", 69003, ""},
    };
    ASSERT_EQ(store.coownerCount, 4);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("co-owner " + std::to_string(k));
        const auto& c = store.coowners[static_cast<std::size_t>(k)];
        const CoownerRow& want = coowners[k - 1];
        EXPECT_EQ(c.name.str(), want.name);
        EXPECT_EQ(c.building.view(), want.building);
        if (want.line == nullptr) {
            EXPECT_EQ(c.address, 0);
        } else {
            // Stops the test when the link is missing; otherwise the lookup below would compare
            // slot 0, which is no address.
            ASSERT_NE(c.address, 0);
            const auto& a = store.addresses[static_cast<std::size_t>(c.address)];
            EXPECT_EQ(a.line.view(), want.line);
            EXPECT_EQ(a.city.view(), want.city);
            EXPECT_EQ(a.postalCode, want.postalCode);
        }
        std::string corr = c.correspondent ? store.correspondents[static_cast<std::size_t>(c.correspondent)].name.str() : "";
        EXPECT_EQ(corr, want.correspondent);
    }
    // DUPONT and DURAND have the same street line in different cities and need an address apiece;
    // MARTIN's makes three. The one correspondent, CABINET ROCHE, is shared by two co-owners.
    EXPECT_EQ(store.addressCount, 3);
    EXPECT_EQ(store.correspondentCount, 1);
    // Sorted by name after the read: DUPONT, DURAND, MARTIN, then the E acute.
    const int order[] = {1, 4, 2, 3};
    // The E acute is byte 0x90 in code page 437, above the codes of A to Z, so that name comes
    // last in byte order.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(store.coownerOrder[static_cast<std::size_t>(i)], order[i - 1]);

    // The co-owner without address keeps the file incomplete.
    data::computeTotalsAndVotes();
    EXPECT_EQ(store.residentCount, 1);
    EXPECT_EQ(store.missingLinkCount, 2);   // the co-owner without address and lot 3
}

// DUPONT JEAN owns lots 1 and 4 but gets one entry of three lines. Entries follow the first
// appearance in the .FIC, not the sorted order.
TEST_F(FicTest, SideFileHoldsNameLineSixteenAndLineFifteenOncePerCoowner) {
    loadDupont();
    const std::string expected = std::string("DUPONT JEAN\r\nESCALIER B\r\nID-0001\r\n") + "MARTIN PAUL\r\n\r\n\r\n" +
                                 "\x90" + "COLE DU PARC\r\n\r\n\r\n" + "DURAND MARIE\r\nX2\r\n\r\n";
    EXPECT_EQ(readWholeFile(dir / "DUPONT.TMP"), expected);
    data::SideLines dupont = data::sideLinesFor("DUPONT JEAN");
    EXPECT_EQ(dupont.identifier, "ID-0001");
    EXPECT_EQ(dupont.secondLine, "ESCALIER B");
    EXPECT_EQ(data::sideLinesFor("DURAND MARIE").secondLine, "X2");
    // A name without an entry gives empty lines, so a caller needs no separate check for it.
    EXPECT_EQ(data::sideLinesFor("NOBODY").identifier, "");
}

TEST_F(FicTest, ASideFileAlreadyAsItWouldBeWrittenIsLeftAndAnyOtherIsWrittenAnew) {
    loadDupont();
    const std::string expected = readWholeFile(dir / "DUPONT.TMP");
    // The inode number identifies the file itself: a temporary renamed over it would bring another
    // number even if its contents were equal.
    struct stat first {};
    ASSERT_EQ(::stat((dir / "DUPONT.TMP").c_str(), &first), 0);
    ASSERT_EQ(data::readFic(path("dupont.fic"), path("DUPONT.TMP")), ReadOutcome::Ok);
    struct stat again {};
    ASSERT_EQ(::stat((dir / "DUPONT.TMP").c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, first.st_ino);   // not replaced
    // The second text begins with the expected bytes and the third stops after ten of them. A
    // comparison over the shorter length alone would take both for up to date.
    for (const std::string& other : {std::string("stale\r\n"), expected + "MORE\r\n", expected.substr(0, 10)}) {
        writeWholeFile(dir / "DUPONT.TMP", other);
        ASSERT_EQ(data::readFic(path("dupont.fic"), path("DUPONT.TMP")), ReadOutcome::Ok);
        EXPECT_EQ(readWholeFile(dir / "DUPONT.TMP"), expected);
    }
    EXPECT_EQ(dosfs::ioResult(), 0);
}

TEST_F(FicTest, SaveThenLoadGivesBackTheSameBytes) {
    loadDupont();
    const std::string original = readWholeFile(FIXTURES / "dupont.fic");
    ASSERT_TRUE(data::writeFic(path("COPY.FIC"), path("COPY.BAK")));
    EXPECT_EQ(readWholeFile(dir / "COPY.FIC"), original);
    EXPECT_FALSE(fs::exists(dir / "COPY.BAK"));   // nothing to back up the first time

    // The second round starts from the program's own output, so a loss that takes a write and then
    // a read to appear shows in AGAIN.FIC.
    ASSERT_EQ(data::readFic(path("COPY.FIC"), path("COPY.TMP")), ReadOutcome::Ok);
    ASSERT_TRUE(data::writeFic(path("AGAIN.FIC"), ""));
    EXPECT_EQ(readWholeFile(dir / "AGAIN.FIC"), original);
    EXPECT_EQ(dosfs::ioResult(), 0);
}

TEST_F(FicTest, OddFileLoadsAsDescribedAndSavesStably) {
    ASSERT_EQ(data::readFic(fixture("edges.fic", "EDGES.FIC"), path("EDGES.TMP")), ReadOutcome::Ok);
    EXPECT_EQ(store.coownershipName.view(), "LES TILLEULS");
    EXPECT_EQ(store.coownershipPostalCode.view(), "750");   // five characters taken, then stripped
    const char* keys[] = {"*", "   ", "A VERY LONG KEY", "EAU", "GAZ"};
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(store.keyNames[static_cast<std::size_t>(k)].view(), keys[k - 2]) << k;

    ASSERT_EQ(store.lotCount, 5);
    const auto& lot1 = store.lots[1];
    EXPECT_EQ(lot1.number.view(), "12345");    // leading blanks removed, then cut to five
    EXPECT_EQ(lot1.building.view(), "  B");    // taken as it is
    // The last two large values are the ends of the 32-bit range and must survive the read. The
    // lowest is written as a subtraction because 2147483648 does not fit an int before the minus
    // is applied.
    const std::int32_t qp[] = {-15, 0, 7, 2147483647, -2147483647 - 1, 12};
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(lot1.quoteParts[static_cast<std::size_t>(c)], qp[c - 1]) << c;
    EXPECT_EQ(store.lots[2].building.view(), "B  ");
    EXPECT_EQ(store.lots[3].building.view(), "ABC");
    EXPECT_EQ(store.lots[3].owner, 0);           // no name: the rest of the block is ignored
    EXPECT_EQ(ownerName(2), "LEROY ANNE");       // the first block fixed the co-owner

    ASSERT_EQ(store.coownerCount, 3);
    const auto& leroy = store.coowners[1];
    EXPECT_EQ(leroy.name.view(), "LEROY ANNE");
    EXPECT_EQ(leroy.building.view(), "C");
    // The street line is cut at 50 characters, and the save below repeats the cut form in the
    // block of lot 2.
    EXPECT_EQ(store.addresses[static_cast<std::size_t>(leroy.address)].line.str(), std::string(50, 'X'));
    EXPECT_EQ(store.addresses[static_cast<std::size_t>(leroy.address)].postalCode, 13001);
    EXPECT_EQ(store.coowners[2].name.view(), "BLANC");
    EXPECT_EQ(store.coowners[2].address, 0);
    EXPECT_EQ(store.coowners[3].name.view(), "NOIR");
    ASSERT_NE(store.coowners[3].address, 0);
    EXPECT_EQ(store.addresses[static_cast<std::size_t>(store.coowners[3].address)].city.view(), "MARSEILLE");
    EXPECT_EQ(store.correspondentCount, 0);      // the ghost lot's correspondent was never taken
    EXPECT_EQ(data::sideLinesFor("LEROY ANNE").identifier, "IDENT LEROY");

    // Saving writes the lines as read; saving what that gives back changes nothing.
    ASSERT_TRUE(data::writeFic(path("ONE.FIC"), ""));
    const std::string once = readWholeFile(dir / "ONE.FIC");
    auto lines = splitLines(once);
    // Stops before the indexing below if a block is missing. The lots without an owner still take
    // a full block.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(HEADER + 5 * BLOCK));
    EXPECT_EQ(lines[0], "ANOTHER WRITER 1.0 WITH A HEAD");   // the file's own line 1, its first 30 characters
    EXPECT_EQ(lines[static_cast<std::size_t>(lineOf(1, 15) - 1)], "IDENT LEROY");
    EXPECT_EQ(lines[static_cast<std::size_t>(lineOf(1, 16) - 1)], "BAT C ESC 2");
    // The side lines go into the co-owner's first block and stay empty in the later ones, so the
    // identifier stands once in the file.
    EXPECT_EQ(lines[static_cast<std::size_t>(lineOf(2, 15) - 1)], "");   // later blocks of the co-owner
    EXPECT_EQ(lines[static_cast<std::size_t>(lineOf(2, 10) - 1)], std::string(50, 'X'));
    // A co-owner without an address still gets a number on this line, since an empty postal code
    // would make the file unreadable.
    EXPECT_EQ(lines[static_cast<std::size_t>(lineOf(4, 12) - 1)], "0");
    // The second save is compared with the first and not with edges.fic, because the first save
    // already cuts and tidies some of its lines.
    ASSERT_EQ(data::readFic(path("ONE.FIC"), path("ONE.TMP")), ReadOutcome::Ok);
    ASSERT_TRUE(data::writeFic(path("TWO.FIC"), ""));
    EXPECT_EQ(readWholeFile(dir / "TWO.FIC"), once);

    // Once the store is no longer the file read (a creation, Reset), line 1 is the program's own.
    data::forgetSideLines();
    ASSERT_TRUE(data::writeFic(path("NEW.FIC"), ""));
    EXPECT_EQ(splitLines(readWholeFile(dir / "NEW.FIC"))[0], "TALMEDOR 3.00");
}

TEST_F(FicTest, SavingOverAFileKeepsThePreviousVersionAsBak) {
    loadDupont();
    const std::string p = path("SAVED.FIC");
    ASSERT_TRUE(data::writeFic(p, path("SAVED.BAK")));
    const std::string first = readWholeFile(dir / "SAVED.FIC");

    // Makes the next save differ from the first, so a backup taken from the wrong version can be
    // told apart.
    store.lots[1].quoteParts[1] = 999;
    ASSERT_TRUE(data::writeFic(p, path("SAVED.BAK")));
    const std::string second = readWholeFile(dir / "SAVED.FIC");
    EXPECT_NE(second, first);
    EXPECT_EQ(readWholeFile(dir / "SAVED.BAK"), first);

    store.lots[1].quoteParts[1] = 7;
    // The backup is asked for in lower case while SAVED.BAK is on disk. Names are matched without
    // regard to case, so the old backup is replaced and no second one appears beside it.
    ASSERT_TRUE(data::writeFic(p, path("saved.bak")));
    EXPECT_EQ(readWholeFile(dir / "SAVED.BAK"), second);   // the older backup is gone, whatever the case
    EXPECT_EQ(dosfs::ioResult(), 0);
    // Only the file, its backup, the fixture and the side file: no temporary left.
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"DUPONT.TMP", "SAVED.BAK", "SAVED.FIC", "dupont.fic"}));
}

TEST_F(FicTest, EmptyStoreWritesFreeKeysAndKeyNamesReadEmptyBecomeStars) {
    data::resetToNoCoownership();
    ASSERT_TRUE(data::writeFic(path("EMPTY.FIC"), ""));
    auto lines = splitLines(readWholeFile(dir / "EMPTY.FIC"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(HEADER));
    for (int k = 7; k <= 11; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k - 1)], "Libre");

    // An empty key name is written as an empty line and comes back as "*", so a save followed by a
    // read does not give back this value.
    for (int k = 2; k <= 6; ++k) store.keyNames[static_cast<std::size_t>(k)] = "";
    ASSERT_TRUE(data::writeFic(path("EMPTY.FIC"), ""));
    ASSERT_EQ(data::readFic(path("EMPTY.FIC"), ""), ReadOutcome::Ok);
    EXPECT_EQ(store.lotCount, 0);
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(store.keyNames[static_cast<std::size_t>(k)].view(), "*");
}

TEST_F(FicTest, CoownersSharingAStreetLineKeepTheirOwnCityThroughASave) {
    loadDupont();
    ASSERT_TRUE(data::writeFic(path("OUT.FIC"), ""));
    ASSERT_EQ(data::readFic(path("OUT.FIC"), ""), ReadOutcome::Ok);
    int durand = data::findCoowner("DURAND MARIE"), dupont = data::findCoowner("DUPONT JEAN");
    // Both live at 12 RUE DES LILAS, one in LYON and one in PARIS. Matching addresses by street
    // alone would give both the city met first.
    const auto& a = store.addresses[static_cast<std::size_t>(store.coowners[static_cast<std::size_t>(durand)].address)];
    const auto& b = store.addresses[static_cast<std::size_t>(store.coowners[static_cast<std::size_t>(dupont)].address)];
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.city.view(), "LYON");
    EXPECT_EQ(a.postalCode, 69003);
    EXPECT_EQ(b.city.view(), "PARIS");
}

TEST_F(FicTest, TheLargestFileTheStoreHoldsLoads) {
    // 1500 lots over 700 co-owners put both counts exactly at their limits;
    // FailedReadsEmptyTheStoreAndTouchNothing tries one more of each.
    writeWholeFile(dir / "FULL.FIC", generatedFic(data::MAX_LOTS, data::MAX_COOWNERS));
    ASSERT_EQ(data::readFic(path("FULL.FIC"), path("FULL.TMP")), ReadOutcome::Ok);
    EXPECT_EQ(store.lotCount, data::MAX_LOTS);
    EXPECT_EQ(store.coownerCount, data::MAX_COOWNERS);
    // Equal to the number of co-owners because generatedFic gives each owner a street of its own.
    EXPECT_EQ(store.addressCount, data::MAX_COOWNERS);
    ASSERT_TRUE(data::writeFic(path("FULL2.FIC"), ""));
    EXPECT_EQ(readWholeFile(dir / "FULL2.FIC"), readWholeFile(dir / "FULL.FIC"));
}

// Line ends, blanks and lengths as other editors or writers leave them: what
// the store gets, and what a save of it writes.
TEST_F(FicTest, LinesAsOtherWritersLeaveThem) {
    const std::string dupont = readWholeFile(FIXTURES / "dupont.fic");
    // Takes pairs of a 1-based line number and its new text, and works on a fresh split of
    // dupont.fic, so edits do not add up between cases.
    auto edited = [&](std::initializer_list<std::pair<int, std::string>> changes) {
        auto lines = splitLines(dupont);
        for (const auto& [line, text] : changes) lines[static_cast<std::size_t>(line - 1)] = text;
        return joinLines(lines);
    };
    // The search goes on after the inserted text, so a replacement that contained the searched
    // string would not be found again without end.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const int name = lineOf(1, 9), street = lineOf(1, 10), city = lineOf(1, 11), postal = lineOf(1, 12);
    struct Case {
        const char* what;
        std::string content;
        std::string name, street, city;
        std::int32_t postalCode;
        std::string saved;   // what a save writes
    };
    // The edits touch block 1, while lot 4 names DUPONT JEAN too. Once leading blanks are removed
    // the two names are equal again, and the save gives dupont.fic. With trailing blanks or a cut
    // name they differ, so lot 4 has a co-owner of its own and its lines come back unedited. The
    // 42-character name loses "TAIL" at 38 characters, the city at 30.
    const Case cases[] = {
        {"trailing blanks stay, in the store and in the file", edited({{name, "DUPONT JEAN  "}, {city, "PARIS "}}),
         "DUPONT JEAN  ", "12 RUE DES LILAS", "PARIS ", 75011, edited({{name, "DUPONT JEAN  "}, {city, "PARIS "}})},
        {"leading blanks go", edited({{name, "   DUPONT JEAN"}, {street, " 12 RUE DES LILAS"}, {postal, "   75011"}}),
         "DUPONT JEAN", "12 RUE DES LILAS", "PARIS", 75011, dupont},
        {"lines past their capacity are cut", edited({{name, std::string(38, 'N') + "TAIL"}, {city, std::string(30, 'C') + "TAIL"}}),
         std::string(38, 'N'), "12 RUE DES LILAS", std::string(30, 'C'), 75011,
         edited({{name, std::string(38, 'N')}, {city, std::string(30, 'C')}})},
        {"line feeds alone end lines too", replaced(dupont, "\r\n", "\n"), "DUPONT JEAN", "12 RUE DES LILAS", "PARIS", 75011,
         dupont},
        {"an end-of-file mark after the last line", dupont + "\x1A", "DUPONT JEAN", "12 RUE DES LILAS", "PARIS", 75011, dupont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the side lines and first line kept from the previous case, so a good result cannot
        // come from them.
        data::forgetSideLines();
        writeWholeFile(dir / "IN.FIC", c.content);
        ASSERT_EQ(data::readFic(path("IN.FIC"), ""), ReadOutcome::Ok);
        ASSERT_EQ(store.lotCount, 6);
        // Follows the links from lot 1 instead of searching by name, because the name is one of
        // the things the cases change.
        const int owner = store.lots[1].owner;
        ASSERT_GT(owner, 0);
        const auto& coowner = store.coowners[static_cast<std::size_t>(owner)];
        EXPECT_EQ(coowner.name.str(), c.name);
        ASSERT_GT(coowner.address, 0);
        const auto& address = store.addresses[static_cast<std::size_t>(coowner.address)];
        EXPECT_EQ(address.line.str(), c.street);
        EXPECT_EQ(address.city.str(), c.city);
        EXPECT_EQ(address.postalCode, c.postalCode);
        ASSERT_TRUE(data::writeFic(path("OUT.FIC"), ""));
        // Shows what the store cannot: bare line feeds come back as CR LF, and an end-of-file mark
        // is not written again.
        EXPECT_EQ(readWholeFile(dir / "OUT.FIC"), c.saved);
    }
}

// Every failing read: the error is pending (or the outcome names the limit),
// the store is left empty as after Reset, and nothing on disk changes.
TEST_F(FicTest, FailedReadsEmptyTheStoreAndTouchNothing) {
    const std::string dupont = readWholeFile(FIXTURES / "dupont.fic");
    auto edited = [&](int line, const std::string& text) {
        auto lines = splitLines(dupont);
        lines[static_cast<std::size_t>(line - 1)] = text;
        return joinLines(lines);
    };
    // Keeps the first n lines whole, so the file ends on a line end and what is lacking is lines,
    // not part of one.
    auto firstLines = [&](int n) {
        auto lines = splitLines(dupont);
        lines.resize(static_cast<std::size_t>(n));
        return joinLines(lines);
    };
    struct Case {
        const char* what;
        std::string fileName;   // asked for, under the test directory
        std::string content;    // written as TEST.FIC unless empty
        ReadOutcome outcome;
        int code;
    };
    // The line counts place the cut: 19 + 5 * 20 + 7 leaves seven lines of the sixth block, and 19
    // + 6 * 20 - 4 drops just its last four. The 1501 lots share ten co-owners, and the 701
    // co-owners have one lot apiece, so the lot count stays far below its limit in the second
    // file.
    const Case cases[] = {
        {"missing file", "ABSENT.FIC", "", ReadOutcome::IoError, dosfs::FILE_NOT_FOUND},
        {"missing directory", "NODIR/TEST.FIC", "", ReadOutcome::IoError, dosfs::PATH_NOT_FOUND},
        {"directory part is a file", "TEST.FIC/X.FIC", dupont, ReadOutcome::IoError, dosfs::PATH_NOT_FOUND},
        {"letters after the digits", "TEST.FIC", edited(lineOf(2, 3), "12x"), ReadOutcome::IoError, dosfs::INVALID_NUMERIC_FORMAT},
        {"a word instead of a number", "TEST.FIC", edited(lineOf(1, 5), "DOUZE"), ReadOutcome::IoError, dosfs::INVALID_NUMERIC_FORMAT},
        {"empty quote-part line", "TEST.FIC", edited(lineOf(6, 8), ""), ReadOutcome::IoError, dosfs::INVALID_NUMERIC_FORMAT},
        {"empty postal code line", "TEST.FIC", edited(lineOf(1, 12), ""), ReadOutcome::IoError, dosfs::INVALID_NUMERIC_FORMAT},
        {"number beyond 32 bits", "TEST.FIC", edited(lineOf(3, 4), "99999999999"), ReadOutcome::IoError, dosfs::INVALID_NUMERIC_FORMAT},
        {"last block cut short", "TEST.FIC", firstLines(HEADER + 5 * BLOCK + 7), ReadOutcome::IoError, dosfs::DISK_READ_ERROR},
        {"last block without its reserved lines", "TEST.FIC", firstLines(HEADER + 6 * BLOCK - 4), ReadOutcome::IoError, dosfs::DISK_READ_ERROR},
        {"cut in the middle of a line", "TEST.FIC", dupont.substr(0, dupont.size() - 45), ReadOutcome::IoError, dosfs::DISK_READ_ERROR},
        {"header cut short", "TEST.FIC", firstLines(10), ReadOutcome::IoError, dosfs::DISK_READ_ERROR},
        {"1501 lots", "TEST.FIC", generatedFic(data::MAX_LOTS + 1, 10), ReadOutcome::TooManyLots, 0},
        {"701 co-owners", "TEST.FIC", generatedFic(data::MAX_COOWNERS + 1, data::MAX_COOWNERS + 1), ReadOutcome::TooManyCoowners, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the store again for each case; on a store already empty the checks below would
        // prove nothing.
        loadDupont();
        // loadDupont copies the fixture again in the next round, and copy_file would throw if this
        // copy were still there.
        fs::remove(dir / "dupont.fic");
        ASSERT_GT(store.lotCount, 0);
        if (!c.content.empty()) writeWholeFile(dir / "TEST.FIC", c.content);
        // Laid down before the read, so its survival shows that a failing read stops before it
        // writes the side file.
        writeWholeFile(dir / "TEST.TMP", "old side file\r\n");

        EXPECT_EQ(data::readFic(path(c.fileName), path("TEST.TMP")), c.outcome);
        // The two limit cases expect 0: nothing failed on disk, and the outcome alone tells the
        // reason.
        EXPECT_EQ(dosfs::ioResult(), c.code);
        EXPECT_EQ(store.lotCount, 0);
        EXPECT_EQ(store.coownerCount, 0);
        EXPECT_EQ(store.addressCount, 0);
        EXPECT_TRUE(store.coownershipName.empty());
        EXPECT_EQ(store.currentFileFullName.view(), "SANSNOM.FIC");
        // The side lines must go with the store. Otherwise a later save could give a co-owner of
        // the same name an identifier from another file.
        EXPECT_EQ(data::sideLinesFor("DUPONT JEAN").identifier, "");
        if (!c.content.empty() && fs::is_regular_file(dir / "TEST.FIC")) {
            EXPECT_EQ(readWholeFile(dir / "TEST.FIC"), c.content);
        }
        EXPECT_EQ(readWholeFile(dir / "TEST.TMP"), "old side file\r\n");
        // The missing-file cases write no TEST.FIC, so one left from an earlier case must not
        // stay. remove does not throw when there is none.
        fs::remove(dir / "TEST.FIC");
    }
}

TEST_F(FicTest, AnEmptyLineIsNeverReadAsTheNextNumber) {
    // The empty line and the next one: with the next taken as the number, the
    // block would shift by one line and the file would read as garbage.
    auto lines = splitLines(readWholeFile(FIXTURES / "dupont.fic"));
    lines[static_cast<std::size_t>(lineOf(1, 3) - 1)] = "   ";
    writeWholeFile(dir / "TEST.FIC", joinLines(lines));
    EXPECT_EQ(data::readFic(path("TEST.FIC"), ""), ReadOutcome::IoError);
    EXPECT_EQ(dosfs::ioResult(), dosfs::INVALID_NUMERIC_FORMAT);
}

TEST_F(FicTest, ABlankLineEndingTheFileIsNoLot) {
    const std::string dupont = readWholeFile(FIXTURES / "dupont.fic");
    // An empty line, a line of three blanks and a bare line feed: the end of the lots is
    // recognized by blank content, not by the exact bytes.
    for (const std::string& tail : {std::string("\r\n"), std::string("   \r\n"), std::string("\n")}) {
        writeWholeFile(dir / "TEST.FIC", dupont + tail);
        EXPECT_EQ(data::readFic(path("TEST.FIC"), ""), ReadOutcome::Ok);
        EXPECT_EQ(dosfs::ioResult(), 0);
        EXPECT_EQ(store.lotCount, 6);
    }
    // Anything more is the start of a block, and a block cut short.
    writeWholeFile(dir / "TEST.FIC", dupont + "7\r\n");
    EXPECT_EQ(data::readFic(path("TEST.FIC"), ""), ReadOutcome::IoError);
    EXPECT_EQ(dosfs::ioResult(), dosfs::DISK_READ_ERROR);
}

TEST_F(FicTest, ASideFileThatCannotBeWrittenDoesNotBlockTheRead) {
    fixture("dupont.fic", "DUPONT.FIC");
    // The outcome and the pending code say different things here: the read is Ok while
    // PATH_NOT_FOUND waits. A caller that looks at the outcome alone would miss the side file's
    // failure.
    EXPECT_EQ(data::readFic(path("DUPONT.FIC"), path("NODIR/DUPONT.TMP")), ReadOutcome::Ok);
    EXPECT_EQ(dosfs::ioResult(), dosfs::PATH_NOT_FOUND) << "left for the screen to tell";
    EXPECT_EQ(store.lotCount, 6);
    EXPECT_EQ(data::sideLinesFor("DUPONT JEAN").identifier, "ID-0001");   // still kept for the next save
}

// Every failing write: false, the code pending, the old file and its backup
// exactly as they were, and no temporary left behind.
TEST_F(FicTest, FailedWritesLoseNothing) {
    loadDupont();
    // A trial save measures the file in bytes, for the case that runs out of room one byte short
    // and for the exact fit at the end.
    ASSERT_TRUE(data::writeFic(path("PROBE.FIC"), ""));
    const long long fullSize = static_cast<long long>(fs::file_size(dir / "PROBE.FIC"));
    fs::remove(dir / "PROBE.FIC");
    // A directory standing where the .FIC should go. It appears in the list of files both before
    // and after the save, so it does not upset that comparison.
    fs::create_directory(dir / "ADIR.FIC");

    struct Case {
        const char* what;
        std::string fic, bak;
        long long diskRoom;   // bytes the disk takes; negative: no limit
        int code;
    };
    // The room runs out at the first byte, after 100 bytes and at fullSize - 1, where just the
    // last byte is refused. That last one would catch a save that replaces the old file before the
    // new one is known to be complete.
    const Case cases[] = {
        {"disk full from the first byte", "OLD.FIC", "OLD.BAK", 0, dosfs::DISK_WRITE_ERROR},
        {"disk full after a few lines", "OLD.FIC", "OLD.BAK", 100, dosfs::DISK_WRITE_ERROR},
        {"disk full one byte before the end", "OLD.FIC", "OLD.BAK", fullSize - 1, dosfs::DISK_WRITE_ERROR},
        {"missing directory", "NODIR/OLD.FIC", "NODIR/OLD.BAK", -1, dosfs::PATH_NOT_FOUND},
        {"directory part is a file", "OLD.FIC/X.FIC", "OLD.FIC/X.BAK", -1, dosfs::PATH_NOT_FOUND},
        {"the name is a directory", "ADIR.FIC", "ADIR.BAK", -1, dosfs::ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeWholeFile(dir / "OLD.FIC", "previous version\r\n");
        writeWholeFile(dir / "OLD.BAK", "older version\r\n");
        // Taken after both files are laid down and before the save, so a temporary left behind
        // shows as an extra name.
        const auto before = filesInDir();
        dosfs::injectWriteFailureAfter(c.diskRoom);
        EXPECT_FALSE(data::writeFic(path(c.fic), path(c.bak)));
        // The limit outlasts the call that met it, so it is lifted at once and cannot make a later
        // save fail.
        dosfs::injectWriteFailureAfter(-1);
        EXPECT_EQ(dosfs::ioResult(), c.code);
        EXPECT_EQ(readWholeFile(dir / "OLD.FIC"), "previous version\r\n");
        EXPECT_EQ(readWholeFile(dir / "OLD.BAK"), "older version\r\n");
        EXPECT_EQ(filesInDir(), before);
    }
    // Exactly enough room: the save goes through.
    dosfs::injectWriteFailureAfter(fullSize);
    EXPECT_TRUE(data::writeFic(path("OLD.FIC"), path("OLD.BAK")));
    dosfs::injectWriteFailureAfter(-1);
    EXPECT_EQ(dosfs::ioResult(), 0);
    // A save that succeeds moves the old file to the backup name and drops "older version", which
    // the failing cases had to leave in place.
    EXPECT_EQ(readWholeFile(dir / "OLD.BAK"), "previous version\r\n");
    EXPECT_EQ(static_cast<long long>(fs::file_size(dir / "OLD.FIC")), fullSize);
}

TEST_F(FicTest, SmallFileOperations) {
    writeWholeFile(dir / "data.lis", "12345");
    struct tm when {};
    // struct tm counts years from 1900 and months from 0, so month 2 is March. The -1 in tm_isdst
    // lets mktime work out summer time for that date.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 30;
    // DOS file times count seconds in steps of two, so an even value is needed: 10 comes back as
    // 10, while 11 could not.
    when.tm_sec = 10;
    when.tm_isdst = -1;
    utimbuf times{mktime(&when), mktime(&when)};
    ASSERT_EQ(utime((dir / "data.lis").c_str(), &times), 0);

    EXPECT_TRUE(ui::fileExists(path("DATA.LIS")));
    EXPECT_FALSE(ui::fileExists(path("NONE.LIS")));
    EXPECT_FALSE(ui::fileExists(dir.string()));   // a directory is not a file

    const ui::FileSizeAndTime st = ui::readFileSizeAndTime(path("DATA.LIS"));
    EXPECT_EQ(st.size, 5);
    // Unpacks the DOS time into local date and time, the same terms in which mktime took them
    // above.
    dosfs::DosDate d = dosfs::unpackTime(st.dosTime);
    EXPECT_EQ(d.day, 5);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.hour, 14);
    EXPECT_EQ(d.minute, 30);
    EXPECT_EQ(d.second, 10);
    // A file that cannot be opened: size 0, no date, and no error left behind.
    const ui::FileSizeAndTime none = ui::readFileSizeAndTime(path("NONE.LIS"));
    EXPECT_EQ(none.size, 0);
    EXPECT_EQ(none.dosTime, 0u);
    EXPECT_EQ(dosfs::ioResult(), 0);

    // The file was made as data.lis, is renamed through its upper case name and then deleted as
    // data.bbk, so both calls must find a name whose case differs from the one on disk.
    ui::renameFile(path("DATA.LIS"), path("DATA.BBK"));
    EXPECT_TRUE(fs::exists(dir / "DATA.BBK"));
    ui::deleteFileIfExists(path("data.bbk"));
    // Deleting a file that is not there must leave no code pending, which the last check confirms;
    // a code left here would be taken for the failure of a later operation.
    ui::deleteFileIfExists(path("NONE.BBK"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{});
    EXPECT_EQ(dosfs::ioResult(), 0);
}

}  // namespace
