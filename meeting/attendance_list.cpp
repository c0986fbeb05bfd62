/*
 * Keeps an attendance record for each row, where a row is a position in coownerOrder and not a
 * co-owner number. The toggles move a row from state to state and undo the mandates that the new
 * state rules out, while recordHolder ties a represented row to its holder. The counts and the
 * vote sum are stored results that the toggles leave alone, so countAttendance and
 * sumPresentOrRepresentedVotes have to run again after a change.
 */
#include "meeting/attendance_list.hpp"

#include <limits>


namespace meeting {

AttendanceRows attendanceList;
std::int16_t presentCount = 0;
std::int16_t representedCount = 0;
std::int16_t postalCount = 0;
std::int32_t presentOrRepresentedVotes = 0;

// Pins instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t clampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Resets the rows only; the four stored totals keep their values until they are computed again.
void clearAttendance() {
    for (auto& row : attendanceList) row = AttendanceRow{};
}

void countAttendance() {
    std::int16_t present = 0, represented = 0, postal = 0;
    for (int p = 1; p <= data::store.coownerCount; ++p) {
        switch (attendanceList[static_cast<std::size_t>(p)].attendanceState) {
            case AttendanceState::Present: ++present; break;
            case AttendanceState::Represented: ++represented; break;
            case AttendanceState::ByPost: ++postal; break;
            case AttendanceState::Absent: break;
        }
    }
    presentCount = present;
    representedCount = represented;
    postalCount = postal;
}

// Adds the stored counts, so it is only as fresh as the last countAttendance.
int attendeeCount() { return presentCount + representedCount + postalCount; }

// Any state but Absent counts, so votes by post are in the sum too. Adding in 64 bits keeps the
// true sum for the clamp.
std::int32_t sumPresentOrRepresentedVotes() {
    std::int64_t sum = 0;
    for (int p = 1; p <= data::store.coownerCount; ++p)
        if (attendanceList[static_cast<std::size_t>(p)].attendanceState != AttendanceState::Absent) sum += rowVotes(p);
    presentOrRepresentedVotes = clampToInt32(sum);
    return presentOrRepresentedVotes;
}

bool rowExists(const data::CoownershipStore& coowners, int row) {
    return row >= 1 && row <= coowners.coownerCount && row <= data::MAX_COOWNERS;
}

std::string_view rowName(const data::CoownershipStore& coowners, int row) {
    if (!rowExists(coowners, row)) return {};
    int k = coowners.coownerOrder[static_cast<std::size_t>(row)];
    // The order table is checked as well as the row: an entry outside 1..MAX_COOWNERS gives an
    // empty name instead of an index out of range.
    if (k < 1 || k > data::MAX_COOWNERS) return {};
    return coowners.coowners[static_cast<std::size_t>(k)].name.view();
}

std::int32_t rowVotes(const data::CoownershipStore& coowners, int row) {
    if (!rowExists(coowners, row)) return 0;
    int k = coowners.coownerOrder[static_cast<std::size_t>(row)];
    if (k < 1 || k > data::MAX_COOWNERS) return 0;
    return coowners.coownerVotes[static_cast<std::size_t>(k)];
}

bool rowExists(int row) { return rowExists(data::store, row); }
std::string_view rowName(int row) { return rowName(data::store, row); }
std::int32_t rowVotes(int row) { return rowVotes(data::store, row); }

// Under CurrentLaw the cycle is Absent, Present, ByPost, Absent; under other rules Present goes
// straight to Absent. A represented row becomes Present.
bool togglePresentRow(int row, data::RuleSet rules) {
    if (!rowExists(row)) return false;
    AttendanceRow& r = attendanceList[static_cast<std::size_t>(row)];
    switch (r.attendanceState) {
        case AttendanceState::Present:
            r.attendanceState =
                rules == data::RuleSet::CurrentLaw ? AttendanceState::ByPost : AttendanceState::Absent;
            setProxyCount(row, 0);
            // Those this row stood for stay Represented but lose their holder, so
            // representedWithoutHolder counts them again.
            releaseMandatesOf(row);
            break;
        case AttendanceState::ByPost:
            r.attendanceState = AttendanceState::Absent;
            break;
        case AttendanceState::Absent:
        case AttendanceState::Represented:
            r.attendanceState = AttendanceState::Present;
            clearHolder(r);
            break;
    }
    return true;
}

bool togglePresentRow(int row) { return togglePresentRow(row, data::ruleSet); }

bool toggleRepresentedRow(int row) {
    if (!rowExists(row)) return false;
    AttendanceRow& r = attendanceList[static_cast<std::size_t>(row)];
    // Must come before the state changes, since the test needs the old state.
    if (r.attendanceState == AttendanceState::Present) releaseMandatesOf(row);
    r.attendanceState = r.attendanceState == AttendanceState::Represented ? AttendanceState::Absent
                                                                          : AttendanceState::Represented;
    setProxyCount(row, 0);
    clearHolder(r);
    return true;
}

// Returns how many rows went back to Absent.
int clearPostalVotes() {
    int cleared = 0;
    for (int p = 1; p <= data::store.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        AttendanceRow& r = attendanceList[static_cast<std::size_t>(p)];
        if (r.attendanceState != AttendanceState::ByPost) continue;
        r.attendanceState = AttendanceState::Absent;
        ++cleared;
    }
    return cleared;
}

void setProxyCount(int row, int count) {
    if (row < 0 || row > data::MAX_COOWNERS) return;
    AttendanceRow& r = attendanceList[static_cast<std::size_t>(row)];
    // Limited before the cast, which would otherwise turn 256 into 0 and so wipe the carried votes
    // below.
    r.proxyCount = static_cast<std::uint8_t>(count < 0 ? 0 : count > 255 ? 255 : count);
    if (r.proxyCount == 0) r.carriedVotes = 0;
}

// The name decides, not the row number: an outside holder has holderRow 0, just like no holder.
bool holderRecorded(const AttendanceRow& row) { return !row.holderName.empty(); }

void clearHolder(AttendanceRow& row) {
    row.holderRow = 0;
    row.holderName.clear();
}

// Ignores a row that is not Represented. A holderRow of 0 means an outside holder, known by name
// alone and cut to EXTERNAL_HOLDER_NAME_MAX.
void recordHolder(int represented, int holderRow, std::string_view externalName) {
    if (!rowExists(represented)) return;
    AttendanceRow& r = attendanceList[static_cast<std::size_t>(represented)];
    if (r.attendanceState != AttendanceState::Represented) return;
    if (holderRow != 0) {
        // An unknown holder row leaves the holder recorded earlier in place.
        if (!rowExists(holderRow)) return;
        r.holderRow = static_cast<std::int16_t>(holderRow);
        r.holderName = rowName(holderRow);
    } else {
        r.holderRow = 0;
        r.holderName = externalName.substr(0, EXTERNAL_HOLDER_NAME_MAX);
    }
}

std::string_view holderNameOf(int row) {
    if (row < 0 || row > data::MAX_COOWNERS) return {};
    return attendanceList[static_cast<std::size_t>(row)].holderName.view();
}

void releaseMandatesOf(int holderRow) {
    // Row 0 is shared by all outside holders, so letting it through would clear every one of them.
    if (holderRow < 1) return;
    for (int p = 1; p <= data::store.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        AttendanceRow& r = attendanceList[static_cast<std::size_t>(p)];
        if (holderRecorded(r) && r.holderRow == holderRow) clearHolder(r);
    }
}

int representedWithoutHolder() {
    int n = 0;
    for (int p = 1; p <= data::store.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        const AttendanceRow& r = attendanceList[static_cast<std::size_t>(p)];
        if (r.attendanceState == AttendanceState::Represented && !holderRecorded(r)) ++n;
    }
    return n;
}

// If rows 4 and 7 are represented by row 2 with 120 and 80 votes, mandatesOf(2) gives a count of 2
// and 200 votes. Outside holders cannot be looked up here.
Mandates mandatesOf(int holderRow) {
    Mandates m;
    if (holderRow < 1) return m;
    for (int p = 1; p <= data::store.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        const AttendanceRow& r = attendanceList[static_cast<std::size_t>(p)];
        if (r.attendanceState != AttendanceState::Represented || !holderRecorded(r) || r.holderRow != holderRow)
            continue;
        ++m.count;
        m.votes += rowVotes(p);
    }
    return m;
}

}  // namespace meeting
