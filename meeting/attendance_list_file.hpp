#pragma once
// The attendance file "*.LIS" as bytes: a header line (the co-ownership's
// name; readers ignore it), then four lines per row of the list: the
// co-owner's name, its votes in the meeting, the row's state (0, 1, 2, or 3
// for a postal vote) and its proxies (0..255), CP437 with CR LF.  Carried
// votes are not kept.  Pure: no global, no file, no screen; the disk step and
// the screens are in attendance/attendance_file.hpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/store.hpp"
#include "meeting/attendance_list.hpp"

namespace meeting {

struct ListParse {
    // True when the file is in concordance with the co-owners given: one
    // record per row, each with the row's name (byte for byte) and votes,
    // a state of 0..2 (0..3 under today's law, which knows postal votes)
    // and 0..255 proxies, each number alone on its line (blanks around it
    // allowed), and nothing after the last record.
    bool concordant = false;
    std::int16_t recordsRead = 0;   // the records begun, the one that did not match included
};

// staged: every row reset, then the states and proxies of the file (proxies
// only for present rows); meaningful only when concordant.  The list is big:
// the caller owns it.
ListParse parseAttendanceList(std::string_view bytes, const data::CoownershipStore& coowners, AttendanceRows& staged,
                              data::RuleSet rules = data::RuleSet::ProgramRules);
std::string formatAttendanceList(const data::CoownershipStore& coowners, const AttendanceRows& rows);

}  // namespace meeting
