// The rules the analysis and the opening of a meeting judge a file by:
// completeness, the votes shown per co-owner and the article 22 reduction.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/store.hpp"
#include "maintenance/analysis.hpp"

namespace {

using data::store;

// None leaves the address link as the cleared store has it, and Dangling writes a link number that
// no address was added for; the other two go through findOrAddAddress.
enum class Home { None, Coownership, Elsewhere, Dangling };

struct OwnerSpec {
    const char* name;
    Home home;
};

// A store with the given co-owners and one lot per entry of lotOwners (owner
// index, 0 = unattributed), each lot carrying qpc in column 1 and i in the
// other columns.
void buildStore(const std::vector<OwnerSpec>& owners, const std::vector<int>& lotOwners,
                const std::vector<std::int32_t>& qpc) {
    // The cases of one test share the global store, so each build must clear what the case before
    // left in it.
    data::clearStoreRecords();
    store.meetingOpened = false;
    store.coownershipName = "LES TILLEULS";
    store.coownershipCity = "LYON";
    store.lotCount = static_cast<std::int16_t>(lotOwners.size());
    for (std::size_t i = 0; i < lotOwners.size(); ++i) {
        // Lots and co-owners are numbered from 1, which frees 0 to mean "nobody" in lot.owner.
        data::Lot& lot = store.lots[i + 1];
        lot.number = std::to_string(i + 1);
        lot.owner = static_cast<std::int16_t>(lotOwners[i]);
        lot.quoteParts[1] = qpc[i];
        // Each of these columns holds its own number, so a sum taken from the wrong column shows
        // up as a wrong figure.
        for (int k = 2; k <= data::KEY_COUNT; ++k) lot.quoteParts[static_cast<std::size_t>(k)] = k;
    }
    for (std::size_t k = 0; k < owners.size(); ++k) {
        int idx = ++store.coownerCount;
        data::Coowner& c = store.coowners[static_cast<std::size_t>(idx)];
        c.name = owners[k].name;
        switch (owners[k].home) {
        case Home::None: break;
        // The name and city repeat those given to the store above, so every resident asks for one
        // and the same address; change them together.
        case Home::Coownership: c.address = data::findOrAddAddress("LES TILLEULS", "LYON", 69001); break;
        case Home::Elsewhere:
            c.address = data::findOrAddAddress(std::string("RUE ") + owners[k].name, "PARIS", 75001);
            break;
        case Home::Dangling: c.address = 650; break;
        }
    }
    // The owners lists in these tests are already in name order, so sorting moves nobody and the
    // indexes in lotOwners still match. A list out of order would put the per-owner expectations
    // at risk.
    data::sortCoownersByName();
}

// missingLinks adds the lots without an owner to the co-owners without a usable address: one
// unaddressed owner with lots {1, 0, 0} gives 2 + 1 = 3.
struct CompletenessCase {
    const char* what;
    std::vector<OwnerSpec> owners;
    std::vector<int> lotOwners;
    bool complete;
    int missingLinks;
};

TEST(FileCompleteness, FollowsLotsAndAddresses) {
    const CompletenessCase cases[] = {
        {"every lot attributed, every co-owner addressed",
         {{"DUPONT", Home::Coownership}, {"MARTIN", Home::Elsewhere}}, {1, 2, 1}, true, 0},
        {"one lot unattributed", {{"DUPONT", Home::Coownership}, {"MARTIN", Home::Elsewhere}}, {1, 0, 2}, false, 1},
        {"a co-owner without address, all lots attributed",
         {{"DUPONT", Home::Coownership}, {"MARTIN", Home::None}}, {1, 2}, false, 1},
        {"an unattributed lot and a co-owner without address",
         {{"DUPONT", Home::None}}, {1, 0, 0}, false, 3},
        {"only residents", {{"A", Home::Coownership}, {"B", Home::Coownership}}, {1, 2}, true, 0},
        {"only non-residents", {{"A", Home::Elsewhere}, {"B", Home::Elsewhere}}, {2, 1}, true, 0},
        {"no co-owner at all", {}, {0, 0}, false, 2},
        {"an address link past the table", {{"A", Home::Coownership}, {"B", Home::Dangling}}, {1, 2}, false, 1},
    };
    for (const CompletenessCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every lot weighs the same 10, so the cases differ by their links alone.
        buildStore(c.owners, c.lotOwners, std::vector<std::int32_t>(c.lotOwners.size(), 10));
        data::computeTotalsAndVotes();
        EXPECT_EQ(maintenance::isFileComplete(), c.complete);
        EXPECT_EQ(store.missingLinkCount, c.missingLinks);
    }
}

// A co-owner above half of the total is cut to the sum of the others, unless that sum is 0. With
// {100, 700, 200} the total is 1000, 700 exceeds 500 and becomes 300, and the summary shows 100 +
// 300 + 200 = 600.
struct ReductionCase {
    const char* what;
    std::vector<std::int32_t> holdings;      // column-1 quote-parts of co-owners 1..n (one lot each)
    std::vector<std::int32_t> shown;         // the vote screen's figures, same order
    std::int32_t summaryTotal;               // "Total des voix"
    std::vector<std::int32_t> afterOpening;  // coownerVotes once the meeting is open
};

TEST(ArticleTwentyTwo, VoteScreenSummaryAndOpeningAgree) {
    const ReductionCase cases[] = {
        {"600 of 1000 is reduced to the others' 400", {600, 400}, {400, 400}, 800, {400, 400}},
        {"exactly half is no majority", {500, 500}, {500, 500}, 1000, {500, 500}},
        {"half plus one is", {501, 499}, {499, 499}, 998, {499, 499}},
        {"a holder of every vote keeps them", {1000}, {1000}, 1000, {1000}},
        {"a holder of every vote beside empty-handed co-owners keeps them", {900, 0, 0}, {900, 0, 0}, 900,
         {900, 0, 0}},
        {"the holder need not come first", {100, 700, 200}, {100, 300, 200}, 600, {100, 300, 200}},
        {"no one above half of an odd total", {334, 333, 334}, {334, 333, 334}, 1001, {334, 333, 334}},
        {"a negative quote-part counts in the total", {-100, 700, 400}, {-100, 300, 400}, 600, {-100, 300, 400}},
    };
    // One name per holding, in alphabetical order; a case with more than four holdings needs more
    // names here.
    const char* names[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA"};
    for (const ReductionCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OwnerSpec> owners;
        std::vector<int> lotOwners;
        for (std::size_t k = 0; k < c.holdings.size(); ++k) {
            owners.push_back({names[k], Home::Elsewhere});
            lotOwners.push_back(static_cast<int>(k + 1));
        }
        buildStore(owners, lotOwners, c.holdings);
        data::computeTotalsAndVotes();
        for (std::size_t k = 0; k < c.holdings.size(); ++k) {
            int coowner = static_cast<int>(k + 1);
            // These sums stay unreduced; votesShownFor is given the raw column-1 figure and
            // applies the reduction itself.
            const data::KeySums sums = data::coownerKeySums(store)[static_cast<std::size_t>(coowner)];
            EXPECT_EQ(sums[1], c.holdings[k]) << "co-owner " << coowner;
            EXPECT_EQ(maintenance::votesShownFor(coowner, sums[1]), c.shown[k]) << "co-owner " << coowner;
        }
        EXPECT_EQ(maintenance::voteTotalShown(), c.summaryTotal);

        data::applyMeetingReduction();
        data::applyMeetingReduction();   // an opening reduces once, however often totals are recomputed
        // Recomputing must keep the reduced votes. The negative case is the one that exposes a
        // reduction applied to its own result: in {-100, 300, 400} the total is 600, so 400 would
        // pass half and drop to 200.
        data::computeTotalsAndVotes();
        for (std::size_t k = 0; k < c.holdings.size(); ++k)
            EXPECT_EQ(store.coownerVotes[k + 1], c.afterOpening[k]) << "co-owner " << k + 1;
    }
    store.meetingOpened = false;
}

TEST(CoownerKeySums, SumEveryColumnOfTheCoownersLotsOnly) {
    buildStore({{"DUPONT", Home::Elsewhere}, {"MARTIN", Home::Elsewhere}}, {1, 2, 1, 0}, {100, 200, 300, 400});
    // Breaks the pattern for one lot: column 4 of DUPONT must give 4 + 0, not 8.
    store.lots[3].quoteParts[4] = 0;
    const data::CoownerKeySums sums = data::coownerKeySums(store);
    // DUPONT owns lots 1 and 3, so column 1 is 100 + 300 and the others are twice their number,
    // except column 4. Slot 0 belongs to no column.
    EXPECT_EQ(sums[1], (data::KeySums{0, 400, 4, 6, 4, 10, 12}));
    EXPECT_EQ(sums[3], data::KeySums{}) << "no co-owner 3: the lot of nobody counts for nobody";
    // Past 32 bits the sum stays exact.
    store.lots[1].quoteParts[1] = 2000000000;
    // Each value fits in 32 signed bits but their sum does not. The new figures are read straight
    // from the lots, with no call to computeTotalsAndVotes in between.
    store.lots[3].quoteParts[1] = 2000000000;
    EXPECT_EQ(data::coownerKeySums(store)[1][1], 4000000000);
}

}  // namespace
