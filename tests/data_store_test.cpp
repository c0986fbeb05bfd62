// The co-ownership store: links, removal, orders and derived totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/store.hpp"
#include "platform/cp437.hpp"

namespace {

using data::store;

// One lot in short form for makeStore. The owner is the rank of a name in the list given beside
// it, counted from 1, and 0 leaves the lot unattributed.
struct LotSpec {
    std::string building;
    std::int32_t qpc;
    int owner;
    std::int32_t key2 = 0;
};

// A store with the given co-owners (each with its own address) and lots.
void makeStore(const std::vector<std::string>& names, const std::vector<LotSpec>& lots) {
    // The tests of this file share the program's global store, so it is emptied before it is
    // filled. Without this, counts and links of the preceding test would remain.
    data::resetToNoCoownership();
    // The resident count relies on this name: a test gives a co-owner an address bearing it to
    // make him a resident.
    store.coownershipName = "LES PINS";
    // The line "ADDR " plus the name differs for each co-owner, so none of them share an address
    // and address k belongs to co-owner k. The names must differ as well, or the second would be
    // found instead of added and the owner numbers of the lots would be shifted.
    for (const auto& n : names) data::findOrAddCoowner(n, "", "ADDR " + n, "CITY", 1000, "");
    for (const auto& l : lots) {
        // The count goes up first because records start at 1: the new count is the number of the
        // new lot.
        ++store.lotCount;
        auto& lot = store.lots[static_cast<std::size_t>(store.lotCount)];
        lot.number = std::to_string(store.lotCount);
        lot.building = l.building;
        lot.quoteParts[1] = l.qpc;
        lot.quoteParts[2] = l.key2;
        lot.owner = static_cast<std::int16_t>(l.owner);
    }
}

// Makes short distinct names such as "C5", used where a table has to be filled to the end.
std::string tagged(char letter, int n) {
    std::string s(1, letter);
    s += std::to_string(n);
    return s;
}

// Reads the names through coownerOrder, as a sorted listing would: place i holds the number of a
// record, not the record itself.
std::vector<std::string> namesInOrder() {
    std::vector<std::string> out;
    for (int i = 1; i <= store.coownerCount; ++i)
        out.push_back(store.coowners[static_cast<std::size_t>(store.coownerOrder[static_cast<std::size_t>(i)])].name.str());
    return out;
}

TEST(Store, ClearingTheRecordsLeavesLotNumbersAndCount) {
    makeStore({"A", "B"}, {{"X", 10, 1}, {"Y", 20, 2}});
    store.lotCount = 2;
    // The lot numbers and their count are left standing while everything attached to the lots is
    // cleared, so the list of lots is still usable afterwards.
    data::clearStoreRecords();
    EXPECT_EQ(store.lotCount, 2);
    EXPECT_EQ(store.lots[1].number.view(), "1");
    EXPECT_TRUE(store.lots[1].building.empty());
    EXPECT_EQ(store.lots[2].owner, 0);
    EXPECT_EQ(store.lots[2].quoteParts[1], 0);
    EXPECT_EQ(store.coownerCount, 0);
    EXPECT_EQ(store.addressCount, 0);
    EXPECT_EQ(store.correspondentCount, 0);
    for (int k = 2; k <= data::KEY_COUNT; ++k) EXPECT_EQ(store.keyNames[static_cast<std::size_t>(k)].view(), "Libre");
    // The orders are checked over the whole capacity and not just up to the counts: a record added
    // later must already have its place. ASSERT stops at the first wrong place instead of
    // reporting hundreds.
    for (int i = 1; i <= data::MAX_COOWNERS; ++i) ASSERT_EQ(store.coownerOrder[static_cast<std::size_t>(i)], i);
    for (int i = 1; i <= data::MAX_LOTS; ++i) ASSERT_EQ(store.lotOrder[static_cast<std::size_t>(i)], i);
}

TEST(Store, NoCoownershipIsWhatResetLeaves) {
    makeStore({"A"}, {{"X", 10, 1}});
    // These fields describe the open file and the meeting. They are set to values unlike those
    // expected afterwards, so that a field left untouched would be noticed.
    store.currentFileFullName = "DUPONT.FIC";
    store.currentBasePath = "/x/DUPONT";
    store.currentFileSize = 99;
    store.meetingOpened = true;
    data::resetToNoCoownership();
    EXPECT_EQ(store.lotCount, 0);
    EXPECT_TRUE(store.coownershipName.empty());
    EXPECT_EQ(store.currentFileFullName.view(), "SANSNOM.FIC");
    EXPECT_TRUE(store.currentBasePath.empty());
    EXPECT_TRUE(store.currentFileDisplayPath.empty());
    EXPECT_EQ(store.currentFileSize, 0);
    EXPECT_FALSE(store.meetingOpened);
}

// Each step adds one co-owner line as the reader meets it; the table says
// which co-owner, address and correspondent it ends up linked to.
TEST(Store, FindOrAddLinksCoownersAddressesAndCorrespondents) {
    // One call and what it must answer. The numbers are those of the records linked, with 0 for no
    // link.
    struct Step {
        const char* name;
        const char* line;
        const char* city;
        std::int32_t postalCode;
        const char* correspondent;
        int expectedCoowner;
        bool expectedAdded;
        int expectedAddress;
        int expectedCorrespondent;
    };
    const Step steps[] = {
        {"DUPONT", "1 RUE A", "PARIS", 75001, "", 1, true, 1, 0},
        // Same name: the first block fixed everything, the rest is ignored.
        {"DUPONT", "9 RUE Z", "LYON", 69000, "CAB", 1, false, 1, 0},
        // Same line, city and postal code: one shared address.
        {"MARTIN", "1 RUE A", "PARIS", 75001, "CAB", 2, true, 1, 1},
        // Same line in another city: an address of its own, keeping its city.
        {"DURAND", "1 RUE A", "LYON", 69000, "CAB", 3, true, 2, 1},
        {"BLANC", "1 RUE A", "PARIS", 75002, "", 4, true, 3, 0},
        // No address at all: no link, so the file stays incomplete.
        {"NOIR", "", "", 0, "", 5, true, 0, 0},
        // A city without a line is still an address.
        {"ROUGE", "", "MARSEILLE", 0, "AUTRE", 6, true, 4, 2},
        // Names compare exactly: case and accents count.
        {"dupont", "1 RUE A", "PARIS", 75001, "", 7, true, 1, 0},
    };
    // Emptied once, before the loop: the steps build on each other, and the order of the table is
    // part of what is expected.
    data::resetToNoCoownership();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.name) + " / " + s.line + " / " + s.city);
        data::FindResult r = data::findOrAddCoowner(s.name, "B", s.line, s.city, s.postalCode, s.correspondent);
        // Asserted since the number is used as an index just below.
        ASSERT_EQ(r.index, s.expectedCoowner);
        EXPECT_EQ(r.added, s.expectedAdded);
        const auto& c = store.coowners[static_cast<std::size_t>(r.index)];
        EXPECT_EQ(c.address, s.expectedAddress);
        EXPECT_EQ(c.correspondent, s.expectedCorrespondent);
    }
    // Eight steps leave seven co-owners because the second DUPONT is found again. His "9 RUE Z"
    // and "CAB" of that step are not added either; CAB gets number 1 from MARTIN, the step after.
    EXPECT_EQ(store.coownerCount, 7);
    EXPECT_EQ(store.addressCount, 4);
    EXPECT_EQ(store.correspondentCount, 2);
    // "1 RUE A" in Lyon is a second record with its own city and postal code, distinct from the
    // one in Paris.
    EXPECT_EQ(store.addresses[2].city.view(), "LYON");
    EXPECT_EQ(store.addresses[2].postalCode, 69000);
}

TEST(Store, FullTablesAddNothingAndAnswerZero) {
    data::resetToNoCoownership();
    // Each call brings a new name, line and correspondent, so the three tables fill together and
    // record i of each comes from call i.
    for (int i = 1; i <= data::MAX_COOWNERS; ++i)
        ASSERT_EQ(data::findOrAddCoowner(tagged('C', i), "", tagged('L', i), "", 0, tagged('K', i)).index, i);
    ASSERT_EQ(store.addressCount, data::MAX_ADDRESSES);
    ASSERT_EQ(store.correspondentCount, data::MAX_CORRESPONDENTS);

    // The answer 0 is no valid number, since records start at 1; a caller can tell a full table by
    // it. Looking for an existing record comes before looking for room, so C5 is still found.
    EXPECT_EQ(data::findOrAddCoowner("ONE MORE", "", "", "", 0, "").index, 0);
    EXPECT_EQ(data::findOrAddCoowner("C5", "", "", "", 0, "").index, 5);   // an existing one is still found
    EXPECT_EQ(data::findOrAddAddress("NEW LINE", "", 0), 0);
    EXPECT_EQ(data::findOrAddAddress("L7", "", 0), 7);
    EXPECT_EQ(data::findOrAddCorrespondent("NEW CORR"), 0);
    EXPECT_EQ(data::findOrAddCorrespondent("K9"), 9);
    EXPECT_EQ(store.coownerCount, data::MAX_COOWNERS);
    EXPECT_EQ(store.addressCount, data::MAX_ADDRESSES);
    EXPECT_EQ(store.correspondentCount, data::MAX_CORRESPONDENTS);

    // A free co-owner slot but no room for its new address: nothing is added.
    store.coownerCount = data::MAX_COOWNERS - 1;
    // The room for the address, then for the correspondent, has to be known before the co-owner is
    // counted. Otherwise the count would go up for someone whose link could not be made.
    EXPECT_EQ(data::findOrAddCoowner("NEWCOMER", "", "UNKNOWN LINE", "", 0, "").index, 0);
    EXPECT_EQ(data::findOrAddCoowner("NEWCOMER", "", "", "", 0, "UNKNOWN CORR").index, 0);
    EXPECT_EQ(store.coownerCount, data::MAX_COOWNERS - 1);
    // With an address and a correspondent that exist already, the free place suffices and the
    // newcomer gets the last number.
    EXPECT_EQ(data::findOrAddCoowner("NEWCOMER", "", "L3", "", 0, "K4").index, data::MAX_COOWNERS);
}

TEST(Store, RemovingACoownerRenumbersTheRestAndTheirLots) {
    // Co-owner 3 has no lot, so removing him leaves no lot to be detached. The fifth lot has no
    // owner and must stay so.
    makeStore({"C1", "C2", "C3", "C4", "C5"}, {{"", 1, 1}, {"", 1, 2}, {"", 1, 4}, {"", 1, 5}, {"", 1, 0}});
    store.coowners[4].building = "B4";
    // Fields of co-owner 4 are given recognisable values to show that the record moves down as a
    // whole, not just its name.
    store.coowners[4].correspondent = 3;
    const auto oldAddressOf4 = store.coowners[4].address;
    // Numbers above 3 go down by one, in the records and in the lots: owners 1, 2, 4, 5, 0 become
    // 1, 2, 3, 4, 0. A lot left at 4 would silently pass to C5.
    data::removeCoowner(3);
    ASSERT_EQ(store.coownerCount, 4);
    EXPECT_EQ(store.coowners[3].name.view(), "C4");
    EXPECT_EQ(store.coowners[3].building.view(), "B4");
    EXPECT_EQ(store.coowners[3].address, oldAddressOf4);
    EXPECT_EQ(store.coowners[3].correspondent, 3);
    EXPECT_EQ(store.coowners[4].name.view(), "C5");
    const int expectedOwners[] = {1, 2, 3, 4, 0};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(store.lots[static_cast<std::size_t>(i)].owner, expectedOwners[i - 1]) << "lot " << i;
    // Out of range: nothing happens.
    data::removeCoowner(0);
    // Number 5 was valid before the removal; with four co-owners left it is past the end and is
    // ignored like 0.
    data::removeCoowner(5);
    EXPECT_EQ(store.coownerCount, 4);
}

TEST(Store, RemoveCoownersWithoutLots) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<LotSpec> lots;
        std::vector<std::string> kept;
    };
    // Two unused co-owners in a row are the delicate case: when B goes, C takes his number, and a
    // loop that moved straight on to the next number would skip him. The sole co-owner is kept
    // even without a lot.
    const Case cases[] = {
        {"a single unused co-owner is kept", {"SEUL"}, {{"", 1, 0}}, {"SEUL"}},
        {"unused ones go, neighbours included", {"A", "B", "C", "D"}, {{"", 1, 4}, {"", 1, 1}}, {"A", "D"}},
        {"two unused in a row", {"A", "B", "C"}, {{"", 1, 3}}, {"C"}},
        {"all used", {"A", "B"}, {{"", 1, 2}, {"", 1, 1}}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeStore(c.names, c.lots);
        data::removeCoownersWithoutLots();
        std::vector<std::string> kept;
        for (int k = 1; k <= store.coownerCount; ++k) kept.push_back(store.coowners[static_cast<std::size_t>(k)].name.str());
        EXPECT_EQ(kept, c.kept);
        for (int i = 1; i <= store.lotCount; ++i) {
            const auto& lot = store.lots[static_cast<std::size_t>(i)];
            // Whatever the renumbering did, an owner number still in use must point to a co-owner
            // who counts as used.
            if (lot.owner != 0) {
                EXPECT_TRUE(data::isCoownerUsed(lot.owner));
            }
        }
    }
    // Lots follow their owners through the renumbering.
    makeStore({"A", "B", "C", "D"}, {{"", 1, 4}, {"", 1, 1}});
    data::removeCoownersWithoutLots();
    // D was number 4 and is now number 2, A stays number 1. Checking the name reached through the
    // lot covers the record and the link at once.
    EXPECT_EQ(store.coowners[static_cast<std::size_t>(store.lots[1].owner)].name.view(), "D");
    EXPECT_EQ(store.coowners[static_cast<std::size_t>(store.lots[2].owner)].name.view(), "A");
}

TEST(Store, NamesSortByByteValue) {
    // Put together from two literals because "C" is a hexadecimal digit and would be taken into
    // the escape. The byte 0x90 has to sort after "z", which is true only when bytes are compared
    // as unsigned.
    const std::string eAcute = std::string("\x90") + "COLE";   // É in code page 437
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {{"MARTIN", "DUPONT", "ZOLA", "BLANC"}, {"BLANC", "DUPONT", "MARTIN", "ZOLA"}},
        {{"dupont", "DUPONT", "Dupont"}, {"DUPONT", "Dupont", "dupont"}},
        {{eAcute, "zebre", "ZEBRE", "ECOLE"}, {"ECOLE", "ZEBRE", "zebre", eAcute}},
        {{"DUPONTEL", "DUPONT", "DUPON"}, {"DUPON", "DUPONT", "DUPONTEL"}},
        {{"B"}, {"B"}},
        {{"A B", "A", "AB", " Z"}, {" Z", "A", "A B", "AB"}},
    };
    for (const Case& c : cases) {
        makeStore(c.names, {});
        data::sortCoownersByName();
        EXPECT_EQ(namesInOrder(), c.sorted);
    }
    // Sorting moves only the permutation, never the records.
    makeStore({"C", "A", "B"}, {});
    data::sortCoownersByName();
    EXPECT_EQ(store.coowners[1].name.view(), "C");
    // The records stay C, A, B while the order becomes 2, 3, 1. The lots refer to record numbers,
    // so moving the records themselves would give them other owners.
    EXPECT_EQ(store.coownerOrder[1], 2);
}

TEST(Store, LargeSortsArePermutationsInByteOrder) {
    data::resetToNoCoownership();
    // A deterministic scramble of 700 names with many shared prefixes.
    for (int i = 0; i < data::MAX_COOWNERS; ++i) {
        // 389 and 700 have no common divisor, so v takes each value from 0 to 699 once, in
        // scattered order. As v also ends the name, the 700 names are distinct and fill the table.
        int v = (i * 389) % data::MAX_COOWNERS;
        std::string name = tagged('N', v % 37);
        // One name in three has a byte above 0x7F after its prefix, so the comparison of high
        // bytes is exercised within groups of similar names.
        name += (v % 3 == 0 ? "\x82" : "e");
        name += std::to_string(v);
        data::findOrAddCoowner(name, "", "", "", 0, "");
    }
    data::sortCoownersByName();
    // Each number may appear once. Order alone would not reveal a co-owner listed twice in place
    // of another, since equal neighbours also pass the comparison below.
    std::vector<bool> seen(data::MAX_COOWNERS + 1, false);
    for (int i = 1; i <= store.coownerCount; ++i) {
        int k = store.coownerOrder[static_cast<std::size_t>(i)];
        ASSERT_FALSE(seen[static_cast<std::size_t>(k)]);
        seen[static_cast<std::size_t>(k)] = true;
        if (i > 1) {
            int prev = store.coownerOrder[static_cast<std::size_t>(i - 1)];
            // Compared on views, whose ordering treats bytes as unsigned, the order the sort must
            // follow.
            ASSERT_LE(store.coowners[static_cast<std::size_t>(prev)].name.view(),
                      store.coowners[static_cast<std::size_t>(k)].name.view());
        }
    }
}

TEST(Store, UnattributedCounts) {
    makeStore({"A", "B", "C"}, {{"", 1, 1}, {"", 1, 0}, {"", 1, 0}});
    // The link is cut by hand because makeStore gives everyone an address.
    store.coowners[2].address = 0;
    data::countUnattributed();
    EXPECT_EQ(store.coownersWithoutAddress, 1);
    EXPECT_EQ(store.lotsWithoutCoowner, 2);
}

TEST(Store, TotalsAndResidentCounts) {
    makeStore({"A", "B", "C", "D"}, {{"", 100, 1, 7}, {"", 50, 2, 3}, {"", 30, 0, 1}, {"", 20, 1, -2}});
    // B's address now bears the name of the co-ownership, which makes him the one resident. A and
    // D live elsewhere, and C, without address, is counted on neither side.
    store.coowners[2].address = data::findOrAddAddress("LES PINS", "NICE", 6000);   // the co-ownership's own address
    store.coowners[3].address = 0;
    // C and D share one correspondent. The count expected below is 2, that of the co-owners who
    // have one, not that of the correspondents.
    store.coowners[3].correspondent = data::findOrAddCorrespondent("CABINET");
    store.coowners[4].correspondent = store.coowners[3].correspondent;
    data::computeTotalsAndVotes();
    // 100 + 50 + 30 + 20 makes 200, with the unattributed lot included, and the second key gives 7
    // + 3 + 1 - 2. The votes of A are his two lots, 100 + 20; the 30 of the lot without owner go
    // to nobody.
    EXPECT_EQ(store.keyTotals[1], 200);
    EXPECT_EQ(store.keyTotals[2], 9);
    EXPECT_EQ(store.coownerVotes[1], 120);
    EXPECT_EQ(store.coownerVotes[2], 50);
    EXPECT_EQ(store.coownerVotes[3], 0);
    EXPECT_EQ(store.residentCount, 1);
    EXPECT_EQ(store.nonResidentCount, 2);
    EXPECT_EQ(store.missingLinkCount, 2);   // C without address, lot 3 without owner
    EXPECT_EQ(store.coownersWithCorrespondent, 2);
}

// A co-owner with more than half of the votes is brought down to the sum of the others. With 501
// of 1000 he gets 499, and the total becomes 2 x 499 = 998. Someone who holds everything is left
// as he is, since the sum of the others would be 0.
TEST(Store, ArticleTwentyTwoReduction) {
    struct Case {
        const char* what;
        std::vector<LotSpec> lots;
        int holder;                   // 0: no reduction
        // 0 when nobody is reduced; the votes available are then the full total. Otherwise both
        // figures are the reduced total.
        std::int32_t afterReduction;
        std::int32_t available;
        std::int32_t reducedVotes;    // the holder's votes once the meeting is opened
    };
    const Case cases[] = {
        {"exactly half is no majority", {{"", 500, 1}, {"", 300, 2}, {"", 200, 3}}, 0, 0, 1000, 0},
        {"half plus one is reduced", {{"", 501, 1}, {"", 299, 2}, {"", 200, 3}}, 1, 998, 998, 499},
        {"the holder need not be first", {{"", 100, 1}, {"", 700, 2}, {"", 200, 3}}, 2, 600, 600, 300},
        {"a single holder of everything keeps it all", {{"", 600, 2}, {"", 400, 2}}, 0, 0, 1000, 0},
        {"odd total: half rounds down", {{"", 51, 1}, {"", 50, 2}}, 1, 100, 100, 50},
        {"unattributed votes count in the total", {{"", 60, 1}, {"", 40, 0}}, 1, 80, 80, 40},
        {"no lots", {}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeStore({"A", "B", "C"}, c.lots);
        data::computeTotalsAndVotes();
        EXPECT_EQ(store.voteTotalAfterReduction, c.afterReduction);
        EXPECT_EQ(store.voteTotalAvailable, c.available);
        if (c.holder != 0) {
            EXPECT_EQ(store.majorityHolder, c.holder);
        }
        // Four elements, so that index k is co-owner k, with place 0 unused. The copy is taken
        // before the opening because computing the totals leaves the votes unreduced until then.
        std::vector<std::int32_t> before(store.coownerVotes.begin(), store.coownerVotes.begin() + 4);

        // The reduction is known from the computation but touches the holder's votes when the
        // meeting opens. The other co-owners must keep exactly what they had.
        data::applyMeetingReduction();
        EXPECT_TRUE(store.meetingOpened);
        for (int k = 1; k <= 3; ++k) {
            std::int32_t expected = (k == c.holder) ? c.reducedVotes : before[static_cast<std::size_t>(k)];
            EXPECT_EQ(store.coownerVotes[static_cast<std::size_t>(k)], expected) << "co-owner " << k;
        }
        // Printing or analysing during the meeting recomputes; the reduction stays,
        // and a second opening does not reduce twice.
        data::computeTotalsAndVotes();
        // The holder's 499 votes are no longer those of his lots. The repeated calls check that
        // recomputing does not give him back 501, nor take 499 as a new starting point.
        data::applyMeetingReduction();
        data::computeTotalsAndVotes();
        if (c.holder != 0) {
            EXPECT_EQ(store.coownerVotes[static_cast<std::size_t>(c.holder)], c.reducedVotes);
        }
        EXPECT_EQ(store.voteTotalAvailable, c.available);
    }
}

TEST(Store, TotalsDoNotWrapAround) {
    makeStore({"A", "B"}, {{"", 2000000000, 1}, {"", 2000000000, 1}, {"", 2000000000, 2}});
    // In 32 bits, 6000000000 would wrap to 1705032704 and the 4000000000 of A to a negative
    // number. The sums have to be made in a wider type and held at the bound when they are stored.
    data::computeTotalsAndVotes();
    EXPECT_EQ(store.keyTotals[1], 2147483647);
    EXPECT_EQ(store.coownerVotes[1], 2147483647);
    // 6e9 total, A holds 4e9 > 3e9: reduced to 2 x 2e9, held at the 32-bit bound.
    EXPECT_EQ(store.majorityHolder, 1);
    EXPECT_EQ(store.voteTotalAfterReduction, 2147483647);
}

TEST(Store, BuildingTable) {
    struct Expected {
        std::string name;
        std::int32_t qpc, key2;
    };
    struct Case {
        const char* what;
        std::vector<LotSpec> lots;
        std::vector<Expected> buildings;
    };
    // In the first case the two lots of B give 10 + 30 and 5 - 1, and the 40 of the lot without
    // building appear nowhere. Names are compared exactly: " A", "A" and "a" are three buildings,
    // the blank sorting first and the small letter last.
    const Case cases[] = {
        {"lots grouped by building in byte order",
         {{"B", 10, 1, 5}, {"A", 20, 2, 1}, {"B", 30, 1, -1}, {"", 40, 1, 4}, {"a", 1, 0, 0}, {" A", 2, 0, 0}},
         {{" A", 2, 0}, {"A", 20, 1}, {"B", 40, 4}, {"a", 1, 0}}},
        {"only lots without building", {{"", 10, 1}, {"", 20, 2}}, {}},
        {"one building", {{"X", 10, 1}, {"X", 20, 2}}, {{"X", 30, 0}}},
        {"no lots", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeStore({"A", "B"}, c.lots);
        data::rebuildBuildingTable();
        // Asserted because the loop below reads as many records as are expected.
        ASSERT_EQ(store.buildingCount, static_cast<int>(c.buildings.size()));
        for (std::size_t b = 0; b < c.buildings.size(); ++b) {
            // The expected list starts at 0, the table of buildings at 1.
            const auto& got = store.buildings[b + 1];
            EXPECT_EQ(got.name.str(), c.buildings[b].name);
            EXPECT_EQ(got.totals[1], c.buildings[b].qpc);
            EXPECT_EQ(got.totals[2], c.buildings[b].key2);
        }
        EXPECT_FALSE(store.buildingTableOverflow);
    }
}

TEST(Store, BuildingTableStopsAtItsCapacity) {
    // The capacity itself, one more, and clearly more: the overflow must be flagged from the first
    // building too many and not before.
    for (int distinct : {data::MAX_BUILDINGS, data::MAX_BUILDINGS + 1, data::MAX_BUILDINGS + 20}) {
        SCOPED_TRACE(distinct);
        std::vector<LotSpec> lots;
        // Numbers from 100 up have three digits, so their byte order is their numeric order and
        // the name expected in the last place can be worked out.
        for (int i = 0; i < distinct; ++i) lots.push_back({std::to_string(100 + i), 1, 1});
        makeStore({"A"}, lots);
        data::rebuildBuildingTable();
        EXPECT_EQ(store.buildingCount, data::MAX_BUILDINGS);
        EXPECT_EQ(store.buildingTableOverflow, distinct > data::MAX_BUILDINGS);
        // The buildings kept are the first ones in order; those past the capacity do not replace
        // any of them.
        EXPECT_EQ(store.buildings[data::MAX_BUILDINGS].name.view(), std::to_string(100 + data::MAX_BUILDINGS - 1));
    }
}

}  // namespace
