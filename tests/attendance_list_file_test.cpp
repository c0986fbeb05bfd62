// The ".LIS" codec on bytes: the list the program wrote for a meeting reads
// back in concordance and writes the same bytes, against co-owners given,
// and what the reader counts of a file that does not match.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/fic_codec.hpp"
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/attendance_list_file.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using meeting::AttendanceState;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "attendance_data";

// LES TILLEULS opened for its meeting, in a store of the test's own.
std::unique_ptr<data::CoownershipStore> openedTilleuls() {
    // readFic fills the global store, so the co-owners are copied out before the store is reset.
    // The codec is then tested with the copy alone, and a use of the global store would show as no
    // co-owners.
    data::resetToNoCoownership();
    // EXPECT and not ASSERT, which can't be used in a function that returns a value.
    EXPECT_EQ(data::readFic((DATA / "TILLEULS.FIC").string(), ""), data::ReadOutcome::Ok);
    data::applyMeetingReduction();
    auto own = std::make_unique<data::CoownershipStore>(data::store);
    data::resetToNoCoownership();
    data::forgetSideLines();
    return own;
}

TEST(ListCodec, TheSavedListReadsBackAndWritesTheSameBytes) {
    const auto coowners = openedTilleuls();
    const std::string bytes = testsupport::readWholeFile(DATA / "TILLEULS.LIS");
    auto staged = std::make_unique<meeting::AttendanceRows>();
    const meeting::ListParse read = meeting::parseAttendanceList(bytes, *coowners, *staged);
    EXPECT_TRUE(read.concordant);
    EXPECT_EQ(read.recordsRead, 4);
    EXPECT_EQ((*staged)[2].attendanceState, AttendanceState::Present);
    EXPECT_EQ((*staged)[2].proxyCount, 3);
    EXPECT_EQ((*staged)[3].attendanceState, AttendanceState::Represented);
    EXPECT_EQ(meeting::formatAttendanceList(*coowners, *staged), bytes);
    EXPECT_EQ(data::store.coownerCount, 0);   // the global store was never needed
}

TEST(ListCodec, TheRecordsReadCountTheOneThatDoesNotMatch) {
    const auto coowners = openedTilleuls();
    const std::string good = testsupport::readWholeFile(DATA / "TILLEULS.LIS");
    // Changes the first match alone. The text sought must be in the list, or replace throws
    // out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool concordant;
        int recordsRead;
    };
    // The record that fails is counted and reading stops there: a wrong second name gives 2, wrong
    // third votes give 3. A fifth record after four co-owners gives 5, while a list cut before
    // PETIT LUC gives 3, there being nothing more to count. The header is passed over without a
    // comparison, so another title is still concordant.
    const Case cases[] = {
        {"the list as saved", good, true, 4},
        {"the second name differs", replaced("DUPONT JEAN", "DUPOND JEAN"), false, 2},
        {"the third votes differ", replaced("250\r\n", "251\r\n"), false, 3},
        {"one record too many", good + "ROUX EMILE\r\n0\r\n0\r\n0\r\n", false, 5},
        {"one record missing", good.substr(0, good.find("PETIT LUC")), false, 3},
        {"only the header", "LES TILLEULS\r\n", false, 0},
        {"the header's text does not matter", replaced("LES TILLEULS", "AUTRE CHOSE"), true, 4},
        {"LF line ends", [&] {
             // Takes out each CR, so the lines end in LF alone and must read the same.
             std::string s;
             for (char c : good)
                 if (c != '\r') s += c;
             return s;
         }(),
         true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto staged = std::make_unique<meeting::AttendanceRows>();
        const meeting::ListParse read = meeting::parseAttendanceList(c.bytes, *coowners, *staged);
        EXPECT_EQ(read.concordant, c.concordant);
        EXPECT_EQ(read.recordsRead, c.recordsRead);
    }
}

TEST(ListCodec, NoCoownersAndAnEmptyFileAgree) {
    auto none = std::make_unique<data::CoownershipStore>();
    auto staged = std::make_unique<meeting::AttendanceRows>();
    // With no co-owners there is no record to find, so even a missing header agrees. Writing gives
    // the header line all the same, here an empty name and its CR LF.
    EXPECT_TRUE(meeting::parseAttendanceList("", *none, *staged).concordant);
    EXPECT_TRUE(meeting::parseAttendanceList("ANY HEADER\r\n", *none, *staged).concordant);
    EXPECT_EQ(meeting::formatAttendanceList(*none, *staged), "\r\n");
}

}  // namespace
