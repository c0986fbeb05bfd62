#pragma once
// The per-meeting attendance list, indexed by row of coownerOrder (1..700).
// Row p stands for co-owner store.coownerOrder[p]; a row exists only while
// p is within 1..coownerCount, whatever is left in the slots beyond.
#include <array>
#include <cstdint>
#include <string_view>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "platform/short_text.hpp"

namespace meeting {

// ByPost exists under today's law only: a co-owner who voted on a form before
// the meeting.  He counts as present, holds no proxies, and on a resolution
// amended during the meeting his vote for it is that of a défaillant.
enum class AttendanceState : std::uint8_t { Absent = 0, Present = 1, Represented = 2, ByPost = 3 };

// Today's law records who holds the proxy of a represented co-owner (his
// mandataire): a present co-owner, by his row, or a holder from outside the
// co-ownership, by the name typed for him.
inline constexpr int HOLDER_NAME_MAX = 38;            // a co-owner's name
inline constexpr int EXTERNAL_HOLDER_NAME_MAX = 32;   // a holder from outside

struct AttendanceRow {
    AttendanceState attendanceState = AttendanceState::Absent;
    std::uint8_t proxyCount = 0;      // proxies held by a present co-owner; 0 on every other row
    std::int32_t carriedVotes = 0;    // his own votes plus his mandants'; 0 whenever proxyCount is 0
    // The holder of a represented row's proxy: the present co-owner's row, or
    // 0 for a holder from outside; his name, empty while none is recorded.
    std::int16_t holderRow = 0;
    ShortText<HOLDER_NAME_MAX> holderName;
};

using AttendanceRows = std::array<AttendanceRow, data::MAX_COOWNERS + 1>;
extern AttendanceRows attendanceList;
extern std::int16_t presentCount;
extern std::int16_t representedCount;
extern std::int16_t postalCount;              // rows that are ByPost
extern std::int32_t presentOrRepresentedVotes;

// Every row absent, without proxies or carried votes.
void clearAttendance();
// presentCount, representedCount and postalCount over rows 1..coownerCount.
void countAttendance();
// Everybody who counts as there, from the last countAttendance.
int attendeeCount();
// presentOrRepresentedVotes over rows 1..coownerCount (64-bit sum, kept
// within 32 bits); returns it.
std::int32_t sumPresentOrRepresentedVotes();

// Rows of the list, over the global store or the co-owners given.
bool rowExists(int row);
std::string_view rowName(int row);        // empty when the row does not exist
std::int32_t rowVotes(int row);           // the meeting's votes of the row's co-owner; 0 when none
bool rowExists(const data::CoownershipStore& coowners, int row);
std::string_view rowName(const data::CoownershipStore& coowners, int row);
std::int32_t rowVotes(const data::CoownershipStore& coowners, int row);

// The two state toggles of a row; false (nothing changed) when the row does
// not exist.  P: absent or represented -> present; present -> absent, or
// under today's law present -> by post -> absent.  R: represented -> absent,
// anything else -> represented.  A row leaving Present loses its proxies and
// the proxies recorded as his; a row that becomes or stops being Represented
// has no holder recorded.  The one-argument form follows the rule set in force.
bool togglePresentRow(int row, data::RuleSet rules);
bool togglePresentRow(int row);
bool toggleRepresentedRow(int row);

// Rows 1..coownerCount that are ByPost become Absent; returns how many did.
int clearPostalVotes();
// Sets the proxies of a row, clearing its carried votes when they become 0.
void setProxyCount(int row, int count);

// --- the holders of the proxies (today's law) --------------------------------------
bool holderRecorded(const AttendanceRow& row);
void clearHolder(AttendanceRow& row);
// Row `represented` held by the present co-owner of holderRow (his name is
// taken from the list), or with holderRow 0 by the holder from outside named.
// Nothing happens unless the row exists and is Represented.
void recordHolder(int represented, int holderRow, std::string_view externalName = {});
// The name of the holder recorded for a row; empty when none.
std::string_view holderNameOf(int row);
// Every proxy recorded as held by the co-owner of a row goes back to no holder.
void releaseMandatesOf(int holderRow);
// Represented rows 1..coownerCount without a holder recorded.
int representedWithoutHolder();
// The proxies recorded as held by the present co-owner of a row, and their
// votes.
struct Mandates {
    int count = 0;
    std::int64_t votes = 0;
};
Mandates mandatesOf(int holderRow);

// A 64-bit intermediate brought back into the 32 bits the figures are kept in.
std::int32_t clampToInt32(std::int64_t value);

}  // namespace meeting
