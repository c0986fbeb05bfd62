// The ".FIC" codec on bytes: every file the program wrote reads and writes
// back unchanged, a store its caller owns, the side lines, and the outcomes
// of a file the store cannot take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/fic_codec.hpp"
#include "data/store.hpp"
#include "platform/dos_files.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using data::FicLimits;
using data::ReadOutcome;
using testsupport::readWholeFile;

// Feeds byte strings to data::parseFic and turns the result back into bytes with data::formatFic,
// without a dialog or a file written. The input is a fixture from the test tree or a small file
// built in memory by ficOf. A Parsed object owns the store and side lines that its parse fills, so
// a test can inspect, damage or format them again apart from the global data::store. Limits are
// passed in as FicLimits, which lets a file of three lots reach an outcome that would otherwise
// take a very large one.
const fs::path TESTS = fs::path(TALMEDOR_SOURCE_DIR) / "tests";

// Made by hand to show what another writer leaves (odd lines, lines 15 and
// 16 in a later block of a co-owner), not written by the program.
const char* const HAND_MADE[] = {"edges.fic", "flow_side_lines.FIC"};

// Compares the bare file name with its exact case, so renaming one of these fixtures moves it to
// the strict byte-for-byte check.
bool handMade(const fs::path& p) {
    return std::find(std::begin(HAND_MADE), std::end(HAND_MADE), p.filename().string()) != std::end(HAND_MADE);
}

// Looks in directories directly under tests whose name contains "_data", then goes down through
// them to any depth. The extension is compared in upper case, so "dupont.fic" and
// "flow_side_lines.FIC" both qualify.
std::vector<fs::path> ficFixtures() {
    std::vector<fs::path> out;
    for (const auto& area : fs::directory_iterator(TESTS)) {
        if (!area.is_directory() || area.path().filename().string().find("_data") == std::string::npos) continue;
        for (const auto& f : fs::recursive_directory_iterator(area.path())) {
            std::string ext = f.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
            if (f.is_regular_file() && ext == ".FIC") out.push_back(f.path());
        }
    }
    // Directory iteration has no defined order; sorting keeps the traces in the same order from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// A store and its side lines of the test's own, far from the global store.
struct Parsed {
    // Members are initialized in the order declared, and the constructor dereferences store and
    // side to compute result, so both must stay above it.
    std::unique_ptr<data::CoownershipStore> store = std::make_unique<data::CoownershipStore>();
    std::unique_ptr<data::FicSideLines> side = std::make_unique<data::FicSideLines>();
    data::FicParseResult result;
    explicit Parsed(std::string_view bytes, const FicLimits& limits = {})
        : result(data::parseFic(bytes, *store, *side, limits)) {}
};

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A file of the program's shape with one block per lot; owners[i] names the
// co-owner of lot i + 1 as "NAME|STREET|CORRESPONDENT".
std::string ficOf(const std::vector<std::string>& owners) {
    // The header is 19 lines: six here, five key names "CLE 2" to "CLE 6", and eight empty lines.
    // One more or less would shift the blocks that follow.
    std::vector<std::string> lines = {"TALMEDOR 3.00", "PETITE RESIDENCE", "2 RUE BASSE", "LILLE", "59000", ""};
    for (int k = 0; k < 5; ++k) lines.push_back("CLE " + std::to_string(k + 2));
    for (int k = 0; k < 8; ++k) lines.push_back("");
    int lot = 0;
    for (const std::string& owner : owners) {
        // Both bars must be present. "A|RUE 1|X" gives name A, street RUE 1 and correspondent X;
        // "C||" gives a co-owner with neither street nor correspondent.
        const auto bar1 = owner.find('|'), bar2 = owner.find('|', bar1 + 1);
        const std::string name = owner.substr(0, bar1), street = owner.substr(bar1 + 1, bar2 - bar1 - 1),
                          correspondent = owner.substr(bar2 + 1);
        // Twenty lines a block. Without a street the city is empty but the postal code is "0",
        // because an empty line where a number belongs is refused as a bad number.
        for (const std::string& l : {std::to_string(++lot), std::string("A"), std::string("10"), std::string("0"),
                                     std::string("0"), std::string("0"), std::string("0"), std::string("0"), name,
                                     street, std::string(street.empty() ? "" : "LILLE"),
                                     std::string(street.empty() ? "0" : "59000"), std::string("A"), correspondent,
                                     std::string(), std::string(), std::string(), std::string(), std::string(),
                                     std::string()})
            lines.push_back(l);
    }
    return joinLines(lines);
}

TEST(FicCodec, EveryFileTheProgramWroteWritesBackTheSameBytes) {
    const auto fixtures = ficFixtures();
    // With no fixtures found, the loop below would pass without testing anything.
    ASSERT_GE(fixtures.size(), 10u);
    for (const fs::path& p : fixtures) {
        SCOPED_TRACE(p.string());
        const std::string bytes = readWholeFile(p);
        Parsed once(bytes);
        ASSERT_EQ(once.result.outcome, ReadOutcome::Ok);
        const std::string written = data::formatFic(*once.store, *once.side);
        if (!handMade(p)) {
            EXPECT_EQ(written, bytes);
        } else {
            // Fails if a hand-made file starts to come back unchanged, so the exception list
            // cannot keep a file that no longer needs it.
            EXPECT_NE(written, bytes);
            Parsed again(written);   // what the program writes of it is stable
            ASSERT_EQ(again.result.outcome, ReadOutcome::Ok);
            EXPECT_EQ(data::formatFic(*again.store, *again.side), written);
        }
    }
}

TEST(FicCodec, ParsesIntoTheCallersStoreAndLeavesTheGlobalOneAlone) {
    data::resetToNoCoownership();
    data::store.coownershipName = "UNTOUCHED";
    Parsed p(readWholeFile(TESTS / "data_data" / "dupont.fic"));
    ASSERT_EQ(p.result.outcome, ReadOutcome::Ok);
    EXPECT_EQ(p.result.errorCode, 0);
    EXPECT_EQ(p.store->coownershipName.view(), "RESIDENCE LES PINS");
    EXPECT_EQ(p.store->lotCount, 6);
    EXPECT_EQ(p.store->coownerCount, 4);
    EXPECT_EQ(p.store->coownerOrder[1], 1);   // sorted: DUPONT, DURAND, MARTIN, then the E acute
    // Co-owner numbers follow the first appearance in the file and coownerOrder lists them by
    // name, so DURAND, met fourth, comes second.
    EXPECT_EQ(p.store->coownerOrder[2], 4);
    EXPECT_EQ(p.side->count, 4);
    EXPECT_EQ(p.side->entries[1].name.view(), "DUPONT JEAN");
    EXPECT_EQ(p.side->entries[1].identifier.view(), "ID-0001");
    EXPECT_EQ(p.side->entries[1].secondLine.view(), "ESCALIER B");
    EXPECT_EQ(data::formatSideFile(*p.side),
              std::string("DUPONT JEAN\r\nESCALIER B\r\nID-0001\r\nMARTIN PAUL\r\n\r\n\r\n") + "\x90" +
                  "COLE DU PARC\r\n\r\n\r\nDURAND MARIE\r\nX2\r\n\r\n");
    EXPECT_EQ(data::store.coownershipName.view(), "UNTOUCHED");
    EXPECT_EQ(data::store.lotCount, 0);
    data::resetToNoCoownership();
}

// What was in the caller's store before never leaks into the file read.
TEST(FicCodec, AParseStartsFromEmptyRecords) {
    Parsed first(readWholeFile(TESTS / "data_data" / "dupont.fic"));
    ASSERT_EQ(first.result.outcome, ReadOutcome::Ok);
    const std::string small = ficOf({"SEUL|RUE UNIQUE|"});
    // Set by hand on the used store, so the check below shows that a parse also clears what an
    // earlier session left there.
    first.store->meetingOpened = true;
    ASSERT_EQ(data::parseFic(small, *first.store, *first.side).outcome, ReadOutcome::Ok);
    EXPECT_EQ(first.store->lotCount, 1);
    EXPECT_EQ(first.store->coownerCount, 1);
    EXPECT_EQ(first.store->addressCount, 1);
    EXPECT_EQ(first.store->correspondentCount, 0);
    EXPECT_FALSE(first.store->meetingOpened);
    EXPECT_EQ(first.side->count, 1);
    EXPECT_EQ(data::formatFic(*first.store, *first.side), small);
}

TEST(FicCodec, AFileBeyondALimitNamesThatLimit) {
    struct Case {
        const char* what;
        std::vector<std::string> owners;
        FicLimits limits;
        ReadOutcome outcome;
    };
    // Near pairs show what counts as new. With room for two co-owners, A, B, A passes and A, B, A,
    // C fails; A coming back with RUE 9 is still one co-owner. C on RUE 1 reuses the first
    // address, as street, city and postal code are all equal.
    const Case cases[] = {
        {"three lots where two fit", {"A|RUE 1|", "B|RUE 2|", "C|RUE 3|"}, {.lots = 2}, ReadOutcome::TooManyLots},
        {"two lots where two fit", {"A|RUE 1|", "B|RUE 2|"}, {.lots = 2}, ReadOutcome::Ok},
        {"a third co-owner", {"A|RUE 1|", "B|RUE 2|", "A|RUE 1|", "C|RUE 3|"}, {.coowners = 2}, ReadOutcome::TooManyCoowners},
        {"a co-owner met again is no new one", {"A|RUE 1|", "B|RUE 2|", "A|RUE 9|"}, {.coowners = 2}, ReadOutcome::Ok},
        {"a third address", {"A|RUE 1|", "B|RUE 2|", "C|RUE 3|"}, {.addresses = 2}, ReadOutcome::TooManyAddresses},
        {"a shared address is no new one", {"A|RUE 1|", "B|RUE 2|", "C|RUE 1|"}, {.addresses = 2}, ReadOutcome::Ok},
        {"no address needs no room", {"A|RUE 1|", "B|RUE 2|", "C||"}, {.addresses = 2}, ReadOutcome::Ok},
        {"a third correspondent", {"A|RUE 1|X", "B|RUE 1|Y", "C|RUE 1|Z"}, {.correspondents = 2},
         ReadOutcome::TooManyCorrespondents},
        {"a shared correspondent is no new one", {"A|RUE 1|X", "B|RUE 1|Y", "C|RUE 1|X", "D|RUE 1|"},
         {.correspondents = 2}, ReadOutcome::Ok},
        {"limits above the store's capacities", {"A|RUE 1|"}, {.lots = 100000, .coowners = 100000}, ReadOutcome::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed p(ficOf(c.owners), c.limits);
        EXPECT_EQ(p.result.outcome, c.outcome);
        EXPECT_EQ(p.result.errorCode, 0);
    }
}

// A refused co-owner leaves no half-made record: its address and
// correspondent are checked before anything of it is added.
TEST(FicCodec, ACoownerRefusedForItsCorrespondentAddsNoAddress) {
    // B brings a new street and a second correspondent where one fits. Had the address been stored
    // first, addressCount would be 2 after the refusal.
    Parsed p(ficOf({"A|RUE 1|X", "B|RUE 2|Y"}), {.correspondents = 1});
    ASSERT_EQ(p.result.outcome, ReadOutcome::TooManyCorrespondents);
    EXPECT_EQ(p.store->coownerCount, 1);
    EXPECT_EQ(p.store->addressCount, 1);
    EXPECT_EQ(p.side->count, 1);
}

TEST(FicCodec, ADamagedFileGivesItsDosCode) {
    const std::string dupont = readWholeFile(TESTS / "data_data" / "dupont.fic");
    std::string badNumber = dupont;
    // Both strings are seven bytes long, so nothing after them moves. If the fixture lost its 120
    // line, find would give npos and replace would throw.
    badNumber.replace(badNumber.find("\r\n120\r\n"), 7, "\r\n12O\r\n");
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    // The mark \x1A ends the text wherever it stands: 30 bytes before the end it cuts the last
    // block, with the same code as missing lines. The added "7" and "A" begin a seventh block
    // without finishing it.
    const Case cases[] = {
        {"nothing at all", "", dosfs::DISK_READ_ERROR},
        {"only an end-of-file mark", "\x1A", dosfs::DISK_READ_ERROR},
        {"a header cut short", dupont.substr(0, 60), dosfs::DISK_READ_ERROR},
        {"a letter O for a zero", badNumber, dosfs::INVALID_NUMERIC_FORMAT},
        {"a block cut short", dupont + "7\r\nA\r\n", dosfs::DISK_READ_ERROR},
        {"an end-of-file mark inside the last block", dupont.substr(0, dupont.size() - 30) + "\x1A" + dupont.substr(dupont.size() - 30),
         dosfs::DISK_READ_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed p(c.bytes);
        EXPECT_EQ(p.result.outcome, ReadOutcome::IoError);
        EXPECT_EQ(p.result.errorCode, c.code);
    }
}

TEST(FicCodec, FormatNeverFollowsALinkOutOfRange) {
    Parsed p(readWholeFile(TESTS / "data_data" / "dupont.fic"));
    ASSERT_EQ(p.result.outcome, ReadOutcome::Ok);
    auto& s = *p.store;
    // coownerCount is 4 here, so the owner becomes 5, one past the last; the -1 below tries the
    // other side of the range.
    s.lots[1].owner = static_cast<std::int16_t>(s.coownerCount + 1);   // past the co-owners
    s.coowners[2].address = static_cast<std::int16_t>(s.addressCount + 1);
    s.coowners[2].correspondent = -1;
    const std::string out = data::formatFic(s, *p.side);
    Parsed back(out);
    ASSERT_EQ(back.result.outcome, ReadOutcome::Ok);
    EXPECT_EQ(back.store->lots[1].owner, 0);
    // Numbers are given anew on reading. Lot 1 no longer names DUPONT, so MARTIN of lot 2 is met
    // first and becomes 1 instead of 2; hence the lookup through the lot.
    const int martin = back.store->lots[2].owner;
    ASSERT_GT(martin, 0);
    EXPECT_EQ(back.store->coowners[static_cast<std::size_t>(martin)].address, 0);
    EXPECT_EQ(back.store->coowners[static_cast<std::size_t>(martin)].correspondent, 0);
}

}  // namespace
