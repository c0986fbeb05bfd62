#pragma once
// Small opened co-ownerships for the vote, built in the store: co-owners
// given in alphabetical order (row p of the list is co-owner p) with their
// attendance, and lots with a building, the co-ownership quote-part, one
// charge key (key 2) and an owner.  And LES ROSES (tests/voting_data/ROSES.FIC)
// read through the file reader:
//
//   row  co-owner        lot  bat  Q.P.C.  ASCENSEUR  address
//    1   ARNAUD PIERRE    1    A    150        0      LES ROSES (resident, Bat A)
//    2   BERTIN MARIE     2    A    100        0      3 RUE DU PORT, 29200 BREST
//    3   CLEMENT JEAN     3    A    200        0      LES ROSES (resident, Bat A)
//    4   DUVAL ANNE       4    B    250      300      8 PLACE ROYALE, 44000 NANTES
//    5   FABRE LUC        5    B    180      600      LES ROSES (resident, Bat B)
//    6   GARNIER PAUL     6    B    120      100      2 QUAI DE LA FOSSE, 44000 NANTES
//
// with ARNAUD present holding one proxy (BERTIN's), BERTIN represented,
// CLEMENT, FABRE and GARNIER present, DUVAL absent: the attendance list
// tests/voting_data/ROSES.LIS.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "attendance/attendance_file.hpp"
#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "meeting/assent.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/vote_state.hpp"
#include "voting/vote.hpp"

namespace votingtest {

using meeting::AttendanceState;
constexpr AttendanceState ABSENT = AttendanceState::Absent;
constexpr AttendanceState PRESENT = AttendanceState::Present;
constexpr AttendanceState REPRESENTED = AttendanceState::Represented;

struct Member {
    std::string_view name;
    AttendanceState state = ABSENT;
    int proxies = 0;
};

struct LotOf {
    std::string_view building;
    std::int32_t qpc;
    std::int32_t charge;   // key 2
    int owner;             // row of the co-owner, 0 for none
};

inline void resetVote() {
    voting::voteSettings = voting::VoteSettings{};
    voting::voteTally = voting::VoteTally{};
    meeting::deliberationVoteState = meeting::DeliberationVoteState::NoVote;
    data::ruleSet = data::RuleSet::ProgramRules;
}

inline void build(std::initializer_list<Member> members, std::initializer_list<LotOf> lots) {
    data::clearStoreRecords();
    auto& s = data::store;
    s.coownershipName = "LES TESTS";
    s.keyNames[2] = "ASCENSEUR";
    meeting::clearAttendance();
    for (const Member& m : members) {
        ++s.coownerCount;
        s.coowners[s.coownerCount].name = m.name;
        auto& row = meeting::attendanceList[static_cast<std::size_t>(s.coownerCount)];
        row.attendanceState = m.state;
        row.proxyCount = static_cast<std::uint8_t>(m.proxies);
    }
    s.lotCount = 0;
    for (const LotOf& l : lots) {
        ++s.lotCount;
        data::Lot& lot = s.lots[static_cast<std::size_t>(s.lotCount)];
        lot.number = std::to_string(s.lotCount);
        lot.building = l.building;
        lot.quoteParts[1] = l.qpc;
        lot.quoteParts[2] = l.charge;
        lot.owner = static_cast<std::int16_t>(l.owner);
    }
    data::rebuildBuildingTable();
    data::applyMeetingReduction();
    meeting::setAllAssentFlags();
    resetVote();
}

// Chooses buildings by name (all when the list is empty).
inline void chooseBuildings(std::initializer_list<std::string_view> names) {
    auto& s = data::store;
    for (int b = 1; b <= s.buildingCount; ++b) {
        bool chosen = names.size() == 0;
        for (std::string_view n : names) chosen = chosen || s.buildings[static_cast<std::size_t>(b)].name.view() == n;
        s.buildings[static_cast<std::size_t>(b)].selected = chosen ? 1 : 0;
    }
}

inline const std::filesystem::path ROSES_FIC =
    std::filesystem::path(TALMEDOR_SOURCE_DIR) / "tests" / "voting_data" / "ROSES.FIC";
inline const std::filesystem::path ROSES_LIS =
    std::filesystem::path(TALMEDOR_SOURCE_DIR) / "tests" / "voting_data" / "ROSES.LIS";

// LES ROSES opened for the meeting with the attendance above; the side file
// goes to dir.
inline bool openRoses(const std::filesystem::path& dir) {
    const std::string side = (dir / "ROSES.TMP").string();
    if (data::readFic(ROSES_FIC.string(), side) != data::ReadOutcome::Ok) return false;
    data::sortCoownersByName();
    data::rebuildBuildingTable();
    data::applyMeetingReduction();
    meeting::clearAttendance();
    if (attendance::readAttendanceList(ROSES_LIS.string()) != attendance::ListReadOutcome::Loaded) return false;
    meeting::setAllAssentFlags();
    resetVote();
    return data::store.coownerCount == 6;
}

}  // namespace votingtest
