#pragma once
// The attendance file "*.LIS" on disk and its screens; the bytes are those of
// meeting/attendance_list_file.hpp.  Its backup is ".BLS", so that saving it
// never touches the co-ownership file's ".BAK".
#include <cstdint>
#include <string>
#include <string_view>

namespace attendance {

inline constexpr std::string_view ATTENDANCE_EXT = ".LIS";
inline constexpr std::string_view ATTENDANCE_BACKUP_EXT = ".BLS";

extern std::int16_t attendanceRecordsRead;

// Disk steps, without dialogs, between the files and meeting::attendanceList
// of the co-owners in memory.  The write goes through a temporary file; on
// failure the previous list stays and a DOS error code is pending.
bool writeAttendanceList(const std::string& path, const std::string& backupPath);
// The list is replaced only by a file in concordance with the co-owners in
// memory under the rule set in force; a refused file leaves it as it was.
enum class ListReadOutcome { Loaded, NotInConcordance, IoError };
ListReadOutcome readAttendanceList(const std::string& path);

// Today's law: the holders of the proxies, kept beside the list as ".MDT"
// (meeting/proxy_holders_file.hpp) with its backup ".BMD", written each time
// the list is and read with it.  The read takes the lines that match the list
// in memory and leaves every other row without a holder; a missing file
// gives no holder at all.
bool writeProxyHolders(const std::string& path, const std::string& backupPath);
struct HoldersRead {
    bool ioError = false;   // the file is there but could not be read; the DOS error code is pending
    int refused = 0;        // lines left out
};
HoldersRead readProxyHolders(const std::string& path);

// Screens.
bool askReloadList();              // "Voulez vous récupérer un fichier *.LIS éxistant ?"
void saveAttendanceFile();
enum class LoadResult { NothingChosen, Loaded, Refused };
LoadResult loadAttendanceFile();

}  // namespace attendance
