// The co-ownership store: links, orders and derived totals.
#include "data/store.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace data {

// Holds the co-ownership being worked on and derives its orders, building table, totals and votes.
// Records sit in fixed arrays and refer to one another by number: a lot names its co-owner, a
// co-owner its address and correspondent. The number 0 therefore serves both as "no link" and as
// the answer of a failed look-up or a full table. Adding or removing a record recomputes nothing,
// so orders, buildings and totals describe the former state until their functions are called
// again. The meeting flag is shared state too: once set, each recomputation of the votes applies
// the reduction.
CoownershipStore store;

namespace {

constexpr std::string_view FREE_KEY_NAME = "Libre";
constexpr std::string_view UNNAMED_FILE = "SANSNOM.FIC";

// Sums are taken on 64 bits; a result that does not fit the 32-bit field is
// held at its bound instead of changing sign.
std::int32_t clamp32(std::int64_t v) {
    // The bounds are 64-bit because std::clamp wants its three arguments in one type; the cast
    // back to 32 bits then cannot lose anything.
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

// The recursive partition sort on an index permutation.  The records never
// move, so indices held elsewhere stay valid.
template <typename Order, typename KeyOf>
void partitionSort(Order& order, int l, int r, const KeyOf& keyOf) {
    // Needs at least one entry, since the do loop reads before it tests. With names C, A, B and
    // order 1, 2, 3 the pivot is A: entries 1 and 2 swap, giving 2, 1, 3, and the right part 2..3
    // is then sorted to give 2, 3, 1. Equal keys may be swapped, so their former order is not
    // kept.
    int i = l, j = r;
    const auto pivot = keyOf(order[static_cast<std::size_t>((l + r) / 2)]);
    do {
        while (keyOf(order[static_cast<std::size_t>(i)]).view() < pivot.view()) ++i;
        while (pivot.view() < keyOf(order[static_cast<std::size_t>(j)]).view()) --j;
        // Equality counts as well: when both indices meet on one entry they must still step past
        // each other, or the loop would never end.
        if (i <= j) {
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (l < j) partitionSort(order, l, j, keyOf);
    if (i < r) partitionSort(order, i, r, keyOf);
}

// Tests against the live count, not the table size, so a number left over from a removed last
// co-owner is refused.
bool validCoowner(int k) { return k >= 1 && k <= store.coownerCount; }

// The look-ups scan up to 700 records once per lot read: the length and the
// two ends turn nearly every different text away before the full comparison.
template <int N>
bool sameText(const ShortText<N>& stored, std::string_view wanted) {
    if (stored.len != wanted.size()) return false;
    // Leaves before back() and front() are called, which are undefined on an empty view.
    if (wanted.empty()) return true;
    const char* s = stored.chars.data();
    return s[wanted.size() - 1] == wanted.back() && s[0] == wanted.front() &&
           std::memcmp(s, wanted.data(), wanted.size()) == 0;
}

// Shortens a search text to the width of the field it is compared with. sameText demands equal
// lengths, so a 45-character name could never match a 38-character field unless cut first.
template <int N>
std::string_view cut(std::string_view s) {
    return s.substr(0, std::min<std::size_t>(s.size(), N));
}

}  // namespace

// Leaves lotCount and the figures made by computeTotalsAndVotes as they are; a caller that wants
// no lots sets the count itself, as resetToNoCoownership does.
void clearStoreRecords(CoownershipStore& s) {
    for (int i = 1; i <= MAX_LOTS; ++i) {
        Lot& lot = s.lots[static_cast<std::size_t>(i)];
        lot.building.clear();
        lot.quoteParts.fill(0);
        lot.owner = 0;
        // Both orders restart as the identity, so walking them before any sort visits the records
        // in numeric order.
        s.lotOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    }
    for (int i = 1; i <= MAX_COOWNERS; ++i) {
        Coowner& c = s.coowners[static_cast<std::size_t>(i)];
        c.name.clear();
        c.building.clear();
        c.address = 0;
        c.correspondent = 0;
        s.coownerOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    }
    for (auto& a : s.addresses) a = PostalAddress{};
    for (auto& c : s.correspondents) c = Correspondent{};
    s.coownerCount = 0;
    s.addressCount = 0;
    s.correspondentCount = 0;
    // Starts at 2 because key 1 is the fixed quote-part that gives votes and takes no free name.
    for (int k = 2; k <= KEY_COUNT; ++k) s.keyNames[static_cast<std::size_t>(k)] = FREE_KEY_NAME;
    // The old totals may stay: with buildingCount at 0 no entry is in use, and
    // rebuildBuildingTable overwrites them when it opens a group.
    for (int b = 1; b <= MAX_BUILDINGS; ++b) {
        s.buildings[static_cast<std::size_t>(b)].name.clear();
        s.buildings[static_cast<std::size_t>(b)].selected = 0;
    }
    s.buildingCount = 0;
    s.buildingTableOverflow = false;
    s.meetingOpened = false;
}

void resetFileIdentityToUnnamed(CoownershipStore& s) {
    s.currentFileDisplayPath.clear();
    s.currentFileFullName = UNNAMED_FILE;
    s.currentBasePath.clear();
    s.currentFileSize = 0;
    s.currentFileTime = 0;
    // saveCoownershipFile skips its replace question when the chosen path equals this one, so a
    // path left here would let the former file be overwritten unasked.
    s.currentFileHostPath.clear();
}

void resetToNoCoownership(CoownershipStore& s) {
    s.coownershipName.clear();
    s.coownershipAddress.clear();
    s.coownershipCity.clear();
    s.coownershipPostalCode.clear();
    clearStoreRecords(s);
    // Needed separately, as clearStoreRecords does not touch the count.
    s.lotCount = 0;
    resetFileIdentityToUnnamed(s);
}

// --- look-ups -----------------------------------------------------------------

std::int16_t addAddress(CoownershipStore& s, std::string_view line, std::string_view city, std::int32_t postalCode) {
    if (s.addressCount >= MAX_ADDRESSES) return 0;
    // Counting first makes the new count the record's own number: the first record goes to index
    // 1, and number 700 still fits the 701 entries.
    ++s.addressCount;
    PostalAddress& addr = s.addresses[static_cast<std::size_t>(s.addressCount)];
    addr.line = line;
    addr.city = city;
    addr.postalCode = postalCode;
    return s.addressCount;
}

std::int16_t addCorrespondent(CoownershipStore& s, std::string_view name) {
    if (s.correspondentCount >= MAX_CORRESPONDENTS) return 0;
    ++s.correspondentCount;
    s.correspondents[static_cast<std::size_t>(s.correspondentCount)].name = name;
    return s.correspondentCount;
}

// Stores the two links as given, without checking them; the caller passes numbers that exist, or
// 0.
std::int16_t addCoowner(CoownershipStore& s, std::string_view name, std::string_view building, std::int16_t address,
                        std::int16_t correspondent) {
    if (s.coownerCount >= MAX_COOWNERS) return 0;
    ++s.coownerCount;
    Coowner& c = s.coowners[static_cast<std::size_t>(s.coownerCount)];
    c.name = name;
    c.building = building;
    c.address = address;
    c.correspondent = correspondent;
    return s.coownerCount;
}

// Returns the lowest number when several co-owners share a name. The comparison is exact, so case
// and blanks matter.
std::int16_t findCoowner(std::string_view name) {
    const std::string_view wanted = cut<38>(name);
    for (int k = 1; k <= store.coownerCount; ++k)
        if (sameText(store.coowners[static_cast<std::size_t>(k)].name, wanted)) return static_cast<std::int16_t>(k);
    return 0;
}

std::int16_t findAddress(std::string_view line, std::string_view city, std::int32_t postalCode) {
    const std::string_view wantedLine = cut<50>(line), wantedCity = cut<30>(city);
    for (int a = 1; a <= store.addressCount; ++a) {
        const PostalAddress& addr = store.addresses[static_cast<std::size_t>(a)];
        // The postal code comes first as the cheapest test; most texts are then never looked at
        // when codes differ.
        if (addr.postalCode == postalCode && sameText(addr.line, wantedLine) && sameText(addr.city, wantedCity))
            return static_cast<std::int16_t>(a);
    }
    return 0;
}

std::int16_t findCorrespondent(std::string_view name) {
    const std::string_view wanted = cut<38>(name);
    for (int c = 1; c <= store.correspondentCount; ++c)
        if (sameText(store.correspondents[static_cast<std::size_t>(c)].name, wanted)) return static_cast<std::int16_t>(c);
    return 0;
}

std::int16_t findOrAddAddress(std::string_view line, std::string_view city, std::int32_t postalCode) {
    if (std::int16_t found = findAddress(line, city, postalCode)) return found;
    return addAddress(store, line, city, postalCode);
}

std::int16_t findOrAddCorrespondent(std::string_view name) {
    if (std::int16_t found = findCorrespondent(name)) return found;
    return addCorrespondent(store, name);
}

FindResult findOrAddCoowner(std::string_view name, std::string_view building, std::string_view addressLine,
                            std::string_view city, std::int32_t postalCode, std::string_view correspondentName) {
    // The name alone decides. A co-owner already present is returned as he is, and the building,
    // address and correspondent passed in are ignored.
    if (std::int16_t found = findCoowner(name)) return {found, false};
    if (store.coownerCount >= MAX_COOWNERS) return {0, false};

    // Check every table first, so that a refusal leaves no half-made co-owner.
    const bool hasAddress = !addressLine.empty() || !city.empty() || postalCode != 0;
    // Here 0 can mean "none given" or "not found yet"; hasAddress tells the two apart in the tests
    // that follow.
    std::int16_t address = hasAddress ? findAddress(addressLine, city, postalCode) : 0;
    if (hasAddress && address == 0 && store.addressCount >= MAX_ADDRESSES) return {0, false};
    std::int16_t correspondent = correspondentName.empty() ? 0 : findCorrespondent(correspondentName);
    if (!correspondentName.empty() && correspondent == 0 && store.correspondentCount >= MAX_CORRESPONDENTS)
        return {0, false};
    // Cannot fail for lack of room, which was checked above. Both records must exist before the
    // co-owner is added, since he stores their numbers.
    if (hasAddress && address == 0) address = addAddress(store, addressLine, city, postalCode);
    if (!correspondentName.empty() && correspondent == 0) correspondent = addCorrespondent(store, correspondentName);

    return {addCoowner(store, name, building, address, correspondent), true};
}

// --- removal -------------------------------------------------------------------

bool isCoownerUsed(int k) {
    for (int i = 1; i <= store.lotCount; ++i)
        if (store.lots[static_cast<std::size_t>(i)].owner == k) return true;
    return false;
}

// Closes the gap by moving later co-owners down one place, then renumbers the lots' links.
// Removing 3 of 5 turns owners 4 and 5 into 3 and 4, and owner 3 into 0. His address and
// correspondent records remain, and coownerOrder and coownerVotes keep the old numbering until
// they are rebuilt.
void removeCoowner(int k) {
    if (!validCoowner(k)) return;
    const int oldCount = store.coownerCount;
    for (int i = k; i < oldCount; ++i)
        store.coowners[static_cast<std::size_t>(i)] = store.coowners[static_cast<std::size_t>(i + 1)];
    // The last place still holds a copy of the record just moved down, so it is blanked.
    store.coowners[static_cast<std::size_t>(oldCount)] = Coowner{};
    store.coownerCount = static_cast<std::int16_t>(oldCount - 1);
    for (int i = 1; i <= store.lotCount; ++i) {
        std::int16_t& owner = store.lots[static_cast<std::size_t>(i)].owner;
        // The two cases must exclude each other: an owner k + 1 has just become k here, and a
        // second independent test would then unlink his lot.
        if (owner > k) --owner;
        else if (owner == k) owner = 0;   // never another co-owner's lot by accident
    }
}

void removeCoownersWithoutLots() {
    // A lone co-owner is kept even when no lot names him.
    if (store.coownerCount < 2) return;
    int k = 1;
    // The count is read afresh at each turn because removeCoowner lowers it. After a removal k
    // stays put, since the next co-owner has slid into that number.
    while (k <= store.coownerCount) {
        if (isCoownerUsed(k)) ++k;
        else removeCoowner(k);
    }
}

// --- orders ----------------------------------------------------------------------

void sortCoownersByName(CoownershipStore& s) {
    const int n = s.coownerCount;
    // Refilled before each sort so that the order holds exactly the numbers 1 to n, whatever was
    // added or removed since the last one.
    for (int i = 1; i <= n; ++i) s.coownerOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    if (n < 2) return;
    // The lambda names a reference as its return type; without it, every comparison would copy a
    // whole name.
    partitionSort(s.coownerOrder, 1, n,
                  [&s](std::int16_t k) -> const ShortText<38>& { return s.coowners[static_cast<std::size_t>(k)].name; });
}

void sortLotsByBuilding() {
    const int n = store.lotCount;
    for (int i = 1; i <= n; ++i) store.lotOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    // Also keeps an empty range away from partitionSort, whose loop would read entries regardless.
    if (n < 2) return;
    partitionSort(store.lotOrder, 1, n,
                  [](std::int16_t i) -> const ShortText<3>& { return store.lots[static_cast<std::size_t>(i)].building; });
}

// --- derived data ---------------------------------------------------------------

void countUnattributed() {
    // Counts only links equal to 0, whereas missingLinkCount in computeTotalsAndVotes also
    // includes numbers out of range.
    store.coownersWithoutAddress = 0;
    store.lotsWithoutCoowner = 0;
    for (int k = 1; k <= store.coownerCount; ++k)
        if (store.coowners[static_cast<std::size_t>(k)].address == 0) ++store.coownersWithoutAddress;
    for (int i = 1; i <= store.lotCount; ++i)
        if (store.lots[static_cast<std::size_t>(i)].owner == 0) ++store.lotsWithoutCoowner;
}

// Groups lots by building reference and adds up their quote-parts per key. It reorders lotOrder as
// a side effect.
void rebuildBuildingTable() {
    store.buildingCount = 0;
    store.buildingTableOverflow = false;
    // Sorting brings equal references together, so comparing each lot with the current group alone
    // is enough to find where a building ends.
    sortLotsByBuilding();
    Building* group = nullptr;
    for (int p = 1; p <= store.lotCount; ++p) {
        const Lot& lot = store.lots[static_cast<std::size_t>(store.lotOrder[static_cast<std::size_t>(p)])];
        // A lot without a reference belongs to no building and enters no building total.
        if (lot.building.empty()) continue;
        if (group == nullptr || lot.building != group->name) {
            // Reached at the 81st distinct reference. The 80 buildings already entered are
            // complete, because all their lots come earlier in the order.
            if (store.buildingCount >= MAX_BUILDINGS) {
                store.buildingTableOverflow = true;
                break;
            }
            ++store.buildingCount;
            group = &store.buildings[static_cast<std::size_t>(store.buildingCount)];
            group->name = lot.building;
            group->totals = lot.quoteParts;
            group->totals[0] = 0;
        } else {
            for (int c = 1; c <= KEY_COUNT; ++c) {
                auto& total = group->totals[static_cast<std::size_t>(c)];
                // Widened before adding, so the sum itself cannot overflow: 2147483600 + 100 is
                // held at 2147483647.
                total = clamp32(std::int64_t{total} + lot.quoteParts[static_cast<std::size_t>(c)]);
            }
        }
    }
}

void computeTotalsAndVotes() {
    store.residentCount = 0;
    store.nonResidentCount = 0;
    store.missingLinkCount = 0;
    store.coownersWithCorrespondent = 0;

    // The votes are compared as exact 64-bit sums; clamped figures could hide or invent a
    // majority.
    const CoownerKeySums sums = coownerKeySums(store);
    auto votesOf = [&sums](int k) { return sums[static_cast<std::size_t>(k)][QPC_KEY]; };
    KeySums totals{};
    for (int k = 1; k <= store.coownerCount; ++k) {
        const Coowner& c = store.coowners[static_cast<std::size_t>(k)];
        if (c.correspondent != 0) ++store.coownersWithCorrespondent;
        // The range test comes first because it guards the index used next. A co-owner is resident
        // when his address line equals the co-ownership's name.
        if (c.address < 1 || c.address > store.addressCount) ++store.missingLinkCount;
        else if (store.addresses[static_cast<std::size_t>(c.address)].line == store.coownershipName.view())
            ++store.residentCount;
        else ++store.nonResidentCount;
    }
    for (int i = 1; i <= store.lotCount; ++i) {
        const Lot& lot = store.lots[static_cast<std::size_t>(i)];
        // A lot without a valid co-owner is counted as a missing link, yet its quote-parts still
        // enter the totals, so a majority is measured against all votes, not just the attributed
        // ones.
        if (!validCoowner(lot.owner)) ++store.missingLinkCount;
        for (int c = 1; c <= KEY_COUNT; ++c) totals[static_cast<std::size_t>(c)] += lot.quoteParts[static_cast<std::size_t>(c)];
    }
    store.keyTotals[0] = 0;
    for (int c = 1; c <= KEY_COUNT; ++c) store.keyTotals[static_cast<std::size_t>(c)] = clamp32(totals[static_cast<std::size_t>(c)]);
    for (int k = 1; k <= store.coownerCount; ++k)
        store.coownerVotes[static_cast<std::size_t>(k)] = clamp32(votesOf(k));

    // Article 22: whoever holds more than half of the votes.  Holding exactly
    // half is no majority; holding everything leaves nobody to reduce to.
    const std::int64_t total = totals[QPC_KEY];
    store.voteTotalAfterReduction = 0;
    store.voteTotalAvailable = clamp32(total);
    store.majorityHolder = 0;
    std::int64_t holderVotes = 0;
    for (int k = 1; k <= store.coownerCount; ++k) {
        if (votesOf(k) > total / 2) {
            store.majorityHolder = static_cast<std::int16_t>(k);
            holderVotes = votesOf(k);
            // The holder is brought down to the others' sum, so the new total is twice that sum.
            // With 600 of 1000 votes he keeps 400 and the total becomes 800. With all 1000 the
            // result is 0, which the tests below read as no reduction.
            store.voteTotalAfterReduction = clamp32(2 * (total - holderVotes));
            break;
        }
    }
    if (store.voteTotalAfterReduction != 0) store.voteTotalAvailable = store.voteTotalAfterReduction;

    // During a meeting the holder's votes stay reduced, whoever recomputes.
    if (store.meetingOpened && store.voteTotalAfterReduction != 0)
        store.coownerVotes[static_cast<std::size_t>(store.majorityHolder)] = clamp32(total - holderVotes);
}

// Reads only the lots and the counts and changes nothing, so it can judge a store before any total
// is derived from it.
bool figuresFit(const CoownershipStore& s) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Positive and negative values are kept apart because a net sum can hide an overflow:
    // 2000000000 twice and -2000000000 once net to a figure that fits, but a building holding just
    // the first two lots would not.
    KeySums up{}, down{};
    std::array<std::int64_t, MAX_COOWNERS + 1> votes{};
    // The counts are held within the table sizes, so a wrong count cannot lead outside the arrays.
    const int lotCount = std::clamp<int>(s.lotCount, 0, MAX_LOTS);
    const int coownerCount = std::clamp<int>(s.coownerCount, 0, MAX_COOWNERS);
    for (int i = 1; i <= lotCount; ++i) {
        const Lot& lot = s.lots[static_cast<std::size_t>(i)];
        for (std::size_t c = 1; c <= KEY_COUNT; ++c) (lot.quoteParts[c] > 0 ? up : down)[c] += lot.quoteParts[c];
        if (lot.owner >= 1 && lot.owner <= coownerCount) votes[static_cast<std::size_t>(lot.owner)] += lot.quoteParts[QPC_KEY];
    }
    for (std::size_t c = 1; c <= KEY_COUNT; ++c)
        if (up[c] > hi || down[c] < lo) return false;
    // The majority holder as computeTotalsAndVotes finds him.
    const std::int64_t total = up[QPC_KEY] + down[QPC_KEY];
    for (int k = 1; k <= coownerCount; ++k) {
        const std::int64_t v = votes[static_cast<std::size_t>(k)];
        // Negative quote-parts can make this fail though both columns fit: with a holder at
        // 2000000000 and a total of 0, twice the difference is -4000000000.
        if (v > total / 2) return lo <= 2 * (total - v) && 2 * (total - v) <= hi;
    }
    return true;
}

CoownerKeySums coownerKeySums(const CoownershipStore& s) {
    CoownerKeySums sums{};
    const int lotCount = std::clamp<int>(s.lotCount, 0, MAX_LOTS);
    const int coownerCount = std::clamp<int>(s.coownerCount, 0, MAX_COOWNERS);
    for (int i = 1; i <= lotCount; ++i) {
        const Lot& lot = s.lots[static_cast<std::size_t>(i)];
        // Also guards the index: an owner beyond the live count is skipped, not added to an unused
        // entry.
        if (lot.owner < 1 || lot.owner > coownerCount) continue;
        KeySums& sum = sums[static_cast<std::size_t>(lot.owner)];
        for (std::size_t c = 1; c <= KEY_COUNT; ++c) sum[c] += lot.quoteParts[c];
    }
    return sums;
}

void applyMeetingReduction() {
    // Recomputed from the lots, so opening twice never reduces twice.
    store.meetingOpened = true;
    // Must follow the setting of the flag, which is read at the end of this call to lower the
    // holder's votes.
    computeTotalsAndVotes();
}

}  // namespace data
