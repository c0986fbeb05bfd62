#pragma once
// The files of the mail around a meeting on disk: the resolutions ".RES"
// (backup ".BRS"), the postal voting forms received ".VPC" (backup ".BVP")
// and the decisions of the meeting ".DEC" (backup ".BDC"), beside the
// co-ownership file read or written last.  The bytes are those of
// meeting/resolutions_file.hpp, meeting/postal_forms_file.hpp and
// meeting/decisions_file.hpp; here are the disk steps and the boxes they
// show, shared by the mail screens, the attendance list and the vote.
#include <string>
#include <string_view>
#include <vector>

#include "meeting/decisions_file.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/resolutions_file.hpp"

namespace desk {

// store.currentBasePath + ext, or empty when the co-ownership in memory was
// never read from a file or saved to one.
std::string mailFilePath(std::string_view ext);
// "ROSES.RES": the name the boxes show.
std::string mailFileName(std::string_view ext);

enum class MailFileRead : std::uint8_t {
    Absent,   // no such file (or no co-ownership file to put it beside): nothing read
    Read,     // read; the lines refused, if any, were named in a box
    Failed,   // the file could not be read: the DOS error was shown, nothing read
};

// The resolutions, emptied first.
MailFileRead readResolutionsFile(meeting::ResolutionsFile& file);
// The forms, emptied first, checked against the co-owners in memory and the
// lines of the form the resolutions give.
MailFileRead readPostalFormsFile(const meeting::ResolutionsFile& resolutions, meeting::PostalFormsFile& forms);

// The decisions, emptied first, checked against the co-owners in memory.
MailFileRead readDecisionsFile(meeting::DecisionsFile& decisions);

// How many forms the ".VPC" holds for these resolutions, read without a box.
int postalFormsRecorded(const meeting::ResolutionsFile& resolutions);

// Through a temporary file; with keepBackup the file replaced becomes the
// backup, otherwise the backup stays as it is (a screen keeps there the file
// as it found it, however often it saves).  A failure is shown in the DOS
// error box and leaves the file as it was; true when the new file is in place.
bool writeResolutionsFile(const meeting::ResolutionsFile& file, bool keepBackup);
bool writePostalFormsFile(const meeting::PostalFormsFile& forms, bool keepBackup);
bool writeDecisionsFile(const meeting::DecisionsFile& decisions, bool keepBackup);

// The box naming the lines of a file that a read refused: their numbers,
// the first REFUSED_LINES_SHOWN of them, and how many more.
inline constexpr int REFUSED_LINES_SHOWN = 6;
void showRefusedLines(std::string_view fileName, const std::vector<int>& lineNumbers);

}  // namespace desk
