/*
 * Works out who can vote on a question and with how many votes. computeVoteTally adds up the
 * quote-parts of the lots in the chosen buildings, reduces a majority holder and sorts the
 * concerned co-owners into voters and absentees; checkVoteSettings and expenseShare read its
 * result. tallyVote stores it in the shared voteTally and must come before the choices are
 * entered, since it replaces them; clearAssentOfDefaulted belongs after them.
 */
#include "voting/tally.hpp"

#include <array>
#include <limits>

#include "meeting/assent.hpp"

namespace voting {

namespace {

// A building reference packed with its length, so that a lot's building is
// compared with the chosen ones as one number.
std::uint32_t buildingKey(const ShortText<3>& name) {
    // The characters fill the low three bytes and the length the top one: "AB" becomes 0x02004241.
    // The cast through unsigned char keeps accented bytes above 0x7F from spreading sign bits over
    // the rest.
    std::uint32_t key = static_cast<std::uint32_t>(name.size()) << 24;
    for (int i = 0; i < name.size(); ++i) key |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}

struct ChosenBuildings {
    bool everyLot = false;
    std::array<std::uint32_t, data::MAX_BUILDINGS> keys{};
    int count = 0;

    bool takesPart(const data::Lot& lot) const {
        // Once every building is chosen, lots with no building, or one missing from the table,
        // count as well; with a partial choice they do not.
        if (everyLot) return true;
        if (lot.building.empty()) return false;
        const std::uint32_t key = buildingKey(lot.building);
        for (int i = 0; i < count; ++i)
            if (keys[static_cast<std::size_t>(i)] == key) return true;
        return false;
    }
};

ChosenBuildings chosenBuildings(const data::CoownershipStore& store) {
    ChosenBuildings chosen;
    chosen.everyLot = everyLotTakesPart(store);
    for (int b = 1; b <= store.buildingCount && b <= data::MAX_BUILDINGS; ++b) {
        const data::Building& building = store.buildings[static_cast<std::size_t>(b)];
        if (building.selected != 0) chosen.keys[static_cast<std::size_t>(chosen.count++)] = buildingKey(building.name);
    }
    return chosen;
}

int keyColumn(const VoteSettings& settings) {
    return settings.selectedKey >= 1 && settings.selectedKey <= data::KEY_COUNT ? settings.selectedKey : data::QPC_KEY;
}

}  // namespace

bool everyLotTakesPart(const data::CoownershipStore& store) {
    // With no buildings in the table the loop does not run and the answer is true, so such a
    // co-ownership votes with all its lots.
    const int count = store.buildingCount < data::MAX_BUILDINGS ? store.buildingCount : data::MAX_BUILDINGS;
    for (int b = 1; b <= count; ++b)
        if (store.buildings[static_cast<std::size_t>(b)].selected == 0) return false;
    return true;
}

VoteTally computeVoteTally(const data::CoownershipStore& store, const AttendanceRows& rows,
                           const VoteSettings& settings, data::RuleSet rules) {
    // Today's article 22 reduces the holder whether he is there or not.
    const bool reduceTheAbsent = rules == data::RuleSet::CurrentLaw;
    const ChosenBuildings chosen = chosenBuildings(store);
    const auto column = static_cast<std::size_t>(keyColumn(settings));

    // Each co-owner's votes in this vote and whether he is concerned, in one pass over the lots.
    std::array<std::int64_t, data::MAX_COOWNERS + 1> votes{};
    std::array<bool, data::MAX_COOWNERS + 1> concerned{};
    std::int64_t total = 0;
    const int lotCount = store.lotCount < data::MAX_LOTS ? store.lotCount : data::MAX_LOTS;
    for (int i = 1; i <= lotCount; ++i) {
        const data::Lot& lot = store.lots[static_cast<std::size_t>(i)];
        if (!chosen.takesPart(lot)) continue;
        const std::int64_t value = lot.quoteParts[column];
        // The total takes in lots without a valid owner too, so it can exceed the sum of the
        // co-owners' votes.
        total += value;
        if (lot.owner >= 1 && lot.owner <= data::MAX_COOWNERS) {
            votes[static_cast<std::size_t>(lot.owner)] += value;
            // Being concerned depends on owning a lot with a non-zero value, not on the summed
            // votes.
            if (value != 0) concerned[static_cast<std::size_t>(lot.owner)] = true;
        }
    }

    VoteTally t;
    t.keyTotalUnreduced = total;
    t.amendedResolution = settings.amendedResolution;
    const int coowners = store.coownerCount < data::MAX_COOWNERS ? store.coownerCount : data::MAX_COOWNERS;
    for (int p = 1; p <= coowners; ++p) {
        // The list position p selects the attendance row, the co-owner number c the votes; mixing
        // them up would give one co-owner another's attendance.
        const int c = store.coownerOrder[static_cast<std::size_t>(p)];
        if (c < 1 || c > data::MAX_COOWNERS) continue;
        const meeting::AttendanceRow& row = rows[static_cast<std::size_t>(p)];
        std::int64_t v = votes[static_cast<std::size_t>(c)];
        const bool isConcerned = concerned[static_cast<std::size_t>(c)];
        const bool absent = row.attendanceState == meeting::AttendanceState::Absent;
        // Exactly half is no majority; a reduction to nothing (or less) is none.
        if ((!absent || reduceTheAbsent) && t.reducedCoowner == 0 && v > 0 && v > total / 2 && total - v > 0) {
            t.votesBeforeReduction = v;
            t.reducedCoowner = static_cast<std::int16_t>(c);
            v = total - v;
            total = 2 * v;
            t.reducedVotes = v;
        }
        if (absent) {
            t.absentConcernedVotes += v;
            if (isConcerned) {
                ++t.absentConcernedCount;
                t.absentConcernedRow[static_cast<std::size_t>(p)] = true;
            }
            continue;
        }
        if (!isConcerned) continue;
        // The count is raised before indexing, so voters start at 1 and slot 0 stays unused; loops
        // over the voters rely on this.
        Voter& voter = t.voters[static_cast<std::size_t>(++t.voterCount)];
        voter.coowner = static_cast<std::int16_t>(c);
        voter.row = static_cast<std::int16_t>(p);
        voter.votes = v;
        voter.attendance = row.attendanceState;
        voter.holdsProxies = row.proxyCount != 0;
        t.voterVotes += v;
        if (row.attendanceState == meeting::AttendanceState::Represented) {
            ++t.representedVoterCount;
            t.representedVoterVotes += v;
        } else if (row.attendanceState == meeting::AttendanceState::ByPost) {
            ++t.postalVoterCount;
            t.postalVoterVotes += v;
        }
    }
    // Taken after the loop, so it includes any reduction, unlike keyTotalUnreduced.
    t.keyTotalSelected = total;
    return t;
}

SettingsCheck checkVoteSettings(const data::CoownershipStore& store, const VoteSettings& settings,
                                const VoteTally& tally) {
    // A co-ownership without buildings needs no choice of one. Missing settings are reported
    // before an empty vote, so the caller learns first what is still to be filled in.
    bool someBuilding = store.buildingCount == 0;
    for (int b = 1; b <= store.buildingCount && b <= data::MAX_BUILDINGS && !someBuilding; ++b)
        someBuilding = store.buildings[static_cast<std::size_t>(b)].selected != 0;
    if (!someBuilding || settings.agendaPoint == 0) return SettingsCheck::Incomplete;
    if (tally.voterCount < 1 || tally.keyTotalUnreduced <= 0) return SettingsCheck::NobodyConcerned;
    return SettingsCheck::Complete;
}

std::int64_t expenseShare(const VoteSettings& settings, const VoteTally& tally, const Voter& voter) {
    if (tally.keyTotalUnreduced == 0) return 0;
    // Costs follow the votes before reduction, over the unreduced total. For an expense of 10000,
    // a holder cut from 600 to 400 of 1000 still bears 6000.
    const std::int64_t v = voter.coowner == tally.reducedCoowner && tally.reducedCoowner != 0
                               ? tally.votesBeforeReduction
                               : voter.votes;
    // Up to 8 digits of the currency times a sum of 1500 quote-parts: beyond 64 bits
    // before the division, and standard C++ has no wider integer; both
    // compilers we build with give one.  C++ division truncates toward zero,
    // as the share must.
    __extension__ using Wide = __int128;
    const Wide share = static_cast<Wide>(settings.expenseAmount) * v / tally.keyTotalUnreduced;
    constexpr auto HIGH = std::numeric_limits<std::int64_t>::max();
    constexpr auto LOW = std::numeric_limits<std::int64_t>::min();
    // The clamp comes before the narrowing, which would otherwise lose the high bits of a share
    // beyond 64 bits.
    if (share > HIGH) return HIGH;
    if (share < LOW) return LOW;
    return static_cast<std::int64_t>(share);
}

void tallyVote() {
    voteTally = computeVoteTally(data::store, meeting::attendanceList, voteSettings, data::ruleSet);
    voteSettings.standardVote = voteSettings.selectedKey == data::QPC_KEY;
    const int coowners = data::store.coownerCount < data::MAX_COOWNERS ? data::store.coownerCount : data::MAX_COOWNERS;
    // Clears the assent of those marked absent in the list, whether or not this vote concerns
    // them.
    for (int p = 1; p <= coowners; ++p) {
        if (meeting::attendanceList[static_cast<std::size_t>(p)].attendanceState != meeting::AttendanceState::Absent)
            continue;
        const int c = data::store.coownerOrder[static_cast<std::size_t>(p)];
        if (c >= 1 && c <= data::MAX_COOWNERS) meeting::assentFlag[static_cast<std::size_t>(c)] = 0;
    }
}

// Goes by the deciding ballot, so it gives the right result only once it is settled whether there
// is a second vote. The flags are indexed by co-owner number, not by voter row.
void clearAssentOfDefaulted() {
    const Ballot deciding = decidingBallot(voteTally);
    for (int k = 1; k <= voteTally.voterCount; ++k) {
        const Voter& v = voteTally.voters[static_cast<std::size_t>(k)];
        if (defaultedIn(voteTally, v, deciding) && v.coowner >= 1 && v.coowner <= data::MAX_COOWNERS)
            meeting::assentFlag[static_cast<std::size_t>(v.coowner)] = 0;
    }
}

}  // namespace voting
