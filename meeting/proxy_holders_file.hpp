#pragma once
// The holders of the proxies "*.MDT" as bytes, beside the attendance list
// it belongs to (today's law): one line per represented row whose holder is
// recorded, "R;H;NAME", R the represented row (1-based, the order of the
// ".LIS"), H the present co-owner's row holding the proxy or 0 for a holder
// from outside, NAME the holder's name (the co-owner's, or the one typed for
// the holder from outside, 32 characters at most); CP437 with CR LF.  Pure:
// no global, no file, no screen; the disk step and the screens are in
// attendance/attendance_file.hpp.
#include <string>
#include <string_view>

#include "data/store.hpp"
#include "meeting/attendance_list.hpp"

namespace meeting {

inline constexpr std::string_view HOLDERS_EXT = ".MDT";
inline constexpr std::string_view HOLDERS_BACKUP_EXT = ".BMD";

struct HoldersParse {
    int taken = 0;     // lines that gave a row its holder
    int refused = 0;   // lines left out: damaged, or not matching the list
};

// rows: the list the file goes with (states already read).  Every holder of
// rows is cleared, then each line sets one when it holds: R a represented
// row not given a holder by an earlier line, H 0 with a name of 1 to 32
// characters, or the row of a present co-owner other than R with exactly his
// name; no control character in the name.  Empty lines are no lines.
HoldersParse parseProxyHolders(std::string_view bytes, const data::CoownershipStore& coowners, AttendanceRows& rows);
// The holders of rows that such a line can give, in row order.
std::string formatProxyHolders(const data::CoownershipStore& coowners, const AttendanceRows& rows);

}  // namespace meeting
