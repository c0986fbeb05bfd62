#pragma once
// The attendance sheet signed at the entrance of the meeting, printed or
// exported as ".L_P", made from the co-ownership in memory.
#include "platform/short_text.hpp"

namespace printing {

struct MeetingInfo {
    ShortText<15> meetingKind;      // "ANNUELLE", "EXTRAORDINAIRE" or empty
    ShortText<10> meetingDate;
    bool placeIsOther = false;      // false: at the co-ownership
    ShortText<40> placeLine1, placeLine2;
    ShortText<5> placePostalCode;
    ShortText<40> placeCity;
};
extern MeetingInfo meetingInfo;

// Writes the whole sheet to the printer output (or the export, with
// exportToFile set).  The caller has started the job and computed the totals;
// the building table is rebuilt here.  The majority holder's quote-part is
// the one its lots give, during a meeting as without one.  During a meeting
// the block of a co-owner who voted by post carries "Vote par
// correspondance" in place of "Signature", and under today's law a
// represented co-owner's "Représenté(e) par " and his proxy's holder, when
// recorded, in place of the blank "Mandataire :" line.
void writeAttendanceSheet(const MeetingInfo& info);

// The handler's dialog: print, cancel or export.
enum class MeetingInfoChoice { Print = 0, Cancel = 1, Export = 2 };
MeetingInfoChoice runMeetingInfoDialog(MeetingInfo& info);

}  // namespace printing
