#pragma once
// The closing's lists of the meeting in memory, and their writing beside the
// texts; their bytes are in meeting/closing_lists_file.hpp.
#include "meeting/closing_lists_file.hpp"

namespace texts {

// The record and the list of the meeting in memory (store, assentFlag, the date given).
meeting::NotificationRecord notificationRecordOfMeeting();
meeting::AbsenteeList absenteeListOfMeeting(int day, int month, int year);

// Writes workDirectory + currentFileName + ".ACC" and ".NDA", each through a
// temporary file.  False when one could not be written (a DOS error is pending).
bool writeClosingLists();

}  // namespace texts
