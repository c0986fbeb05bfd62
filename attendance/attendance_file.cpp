// Saving and reloading the attendance list: the disk steps around the codec
// of meeting/attendance_list_file.hpp, and the screens.
#include "attendance/attendance_file.hpp"

#include "attendance/proxy_verification.hpp"

#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/attendance_list_file.hpp"
#include "meeting/proxy_holders_file.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace attendance {

// Set by readAttendanceList, for a refused file as well; it stays 0 when the file could not be
// read from disk.
std::int16_t attendanceRecordsRead = 0;

namespace {

// BACK may share 0 with NO because the one-button boxes are run without looking at their answer.
enum Answer { NO = 0, YES = 1, BACK = 0 };

// The boxes draw their buttons clear of the slots of the screens beneath.
constexpr int BOX_FIRST_SLOT = ui::slots::ATTENDANCE_BOXES.first;
// The _cp suffix is on the texts with accents, which have to be in the screen's code page; plain
// ASCII is the same in both.
constexpr ui::DialogText RELOAD_LINES[] = {{"Voulez vous récupérer un"_cp, 230}, {"fichier *.LIS éxistant ?"_cp, 250}};
constexpr ui::DialogButton RELOAD_BUTTONS[] = {{"Non", 260, 285, 50, NO}, {"Oui", 379, 285, 50, YES}};
constexpr ui::DialogLayout RELOAD_QUESTION = {.width = 226, .height = 130, .title = "Attention !",
                                              .texts = RELOAD_LINES, .buttons = RELOAD_BUTTONS,
                                              .defaultAnswer = YES, .firstSlot = BOX_FIRST_SLOT};

constexpr ui::DialogText SAVE_LINES[] = {
    {"Voulez vous sauvegarder", 220}, {"cette configuration de", 240}, {"la liste des présents ?"_cp, 260}};
constexpr ui::DialogButton SAVE_BUTTONS[] = {{"Non", 261, 294, 50, NO}, {"Oui", 382, 294, 50, YES}};
constexpr ui::DialogLayout SAVE_QUESTION = {.width = 219, .height = 140, .title = "Attention", .texts = SAVE_LINES,
                                            .buttons = SAVE_BUTTONS, .defaultAnswer = YES,
                                            .firstSlot = BOX_FIRST_SLOT};

// Our layout: the refusal's size, its button at the same place.
constexpr ui::DialogText HOLDERS_REFUSAL_LINES[] = {
    {"Des mandataires du fichier", 220}, {"*.mdt ne concordent pas avec", 240}, {"la liste : ils sont ignorés."_cp, 260}};
constexpr ui::DialogButton HOLDERS_REFUSAL_BUTTONS[] = {{"Retour", 320, 295, 70, BACK}};
constexpr ui::DialogLayout HOLDERS_REFUSAL = {.width = 250, .height = 145, .title = "Attention !",
                                              .texts = HOLDERS_REFUSAL_LINES, .buttons = HOLDERS_REFUSAL_BUTTONS,
                                              .defaultAnswer = BACK, .firstSlot = BOX_FIRST_SLOT};

constexpr ui::DialogText REFUSAL_LINES[] = {
    {"Ce fichier *.lis n'est pas en", 220}, {"concordance avec le fichier", 240}, {"*.fic !", 260}};
constexpr ui::DialogButton REFUSAL_BUTTONS[] = {{"Retour", 320, 295, 70, BACK}};
constexpr ui::DialogLayout REFUSAL = {.width = 250, .height = 145, .title = "Attention !", .texts = REFUSAL_LINES,
                                      .buttons = REFUSAL_BUTTONS, .defaultAnswer = BACK,
                                      .firstSlot = BOX_FIRST_SLOT};

// For titles and notes only. The disk steps take their paths from ui::programFilePath.
std::string displayName(std::string_view ext) { return ui::currentFileName.str() + std::string(ext); }

// For a write already known to have failed: when no DOS code is pending it shows a general write
// error, so that the failure does not pass in silence.
void reportPendingError() {
    int code = dosfs::ioResult();
    ui::showDosError(code != 0 ? code : dosfs::DISK_WRITE_ERROR);
}

}  // namespace

// The whole text is built in memory before the disk is touched, so formatting cannot leave a
// half-written file.
bool writeAttendanceList(const std::string& path, const std::string& backupPath) {
    return data::writeFileSafely(path, backupPath, meeting::formatAttendanceList(data::store, meeting::attendanceList));
}

// Parses into rows of its own and copies them over the live list only as the last step. Both early
// returns therefore leave meeting::attendanceList untouched.
ListReadOutcome readAttendanceList(const std::string& path) {
    attendanceRecordsRead = 0;
    std::string bytes;
    if (!dosfs::readWholeFile(path, bytes)) return ListReadOutcome::IoError;
    meeting::AttendanceRows staged;
    // A postal vote is refused under the program's own rules, which know none.
    const meeting::ListParse read = meeting::parseAttendanceList(bytes, data::store, staged, data::ruleSet);
    // Stored before the concordance test, so that the count is also there for a file that is
    // turned down.
    attendanceRecordsRead = read.recordsRead;
    if (!read.concordant) return ListReadOutcome::NotInConcordance;
    meeting::attendanceList = staged;
    return ListReadOutcome::Loaded;
}

bool writeProxyHolders(const std::string& path, const std::string& backupPath) {
    return data::writeFileSafely(path, backupPath, meeting::formatProxyHolders(data::store, meeting::attendanceList));
}

// Has to run after readAttendanceList, since the holder lines are matched against the list in
// memory.
HoldersRead readProxyHolders(const std::string& path) {
    HoldersRead out;
    // Starts from a copy of the live list, not from empty rows as the list's own reader does: this
    // file adds holders only, and the states and proxy counts must survive.
    meeting::AttendanceRows staged = meeting::attendanceList;
    std::string bytes;
    // The existence test separates a missing file, which is normal and leaves bytes empty, from
    // one that is there but fails to read. Parsing goes ahead in both cases, so holders from
    // before are not kept by mistake.
    if (dosfs::exists(path) && !dosfs::readWholeFile(path, bytes)) out.ioError = true;
    out.refused = meeting::parseProxyHolders(bytes, data::store, staged).refused;
    meeting::attendanceList = staged;
    return out;
}

bool askReloadList() { return ui::runDialog(RELOAD_QUESTION) == YES; }

void saveAttendanceFile() {
    // The selector's dialog is not open yet, but the desktop is still redrawn to clear what the
    // attendance screen left.
    if (ui::runDialog(SAVE_QUESTION) != YES) {
        desk::drawDesktop();
        return;
    }
    ui::openDialog(592, 380, "Sauvegarde du fichier *.lis", ui::Beneath::Redrawn);
    ui::runFileSelector("*.LIS", displayName(ATTENDANCE_EXT));
    // Both are needed: the selector must have been confirmed, and with a name.
    if (ui::fileChosen && ui::nameChosen()) {
        // Paths and the name in the note are worked out only now, because the selector may have
        // changed the current file name since the call above.
        const std::string path = ui::programFilePath(ATTENDANCE_EXT);
        const std::string backup = ui::programFilePath(ATTENDANCE_BACKUP_EXT);
        ui::showWritingNote(displayName(ATTENDANCE_EXT));
        // The list goes first and the holders only if it succeeded. If the holders then fail, the
        // new list stays on disk and the save as a whole is reported as failed.
        bool written = writeAttendanceList(path, backup);
        // The holders go with the list they belong to, never with an older one.
        if (written && recordsHolders())
            written = writeProxyHolders(ui::programFilePath(meeting::HOLDERS_EXT),
                                        ui::programFilePath(meeting::HOLDERS_BACKUP_EXT));
        if (written) ui::checkIoResult();
        else reportPendingError();
    }
    desk::drawDesktop();
}

LoadResult loadAttendanceFile() {
    ui::openDialog(592, 380, "Chargez le fichier *.lis", ui::Beneath::Redrawn);
    const std::optional<std::string> path = ui::chooseExistingFile("*.LIS", ATTENDANCE_EXT);
    // Leaving the selector is not a refusal: the caller clears the list on Refused, but not on
    // NothingChosen.
    if (!path) {
        desk::drawDesktop();
        return LoadResult::NothingChosen;
    }
    ui::showReadingNote(displayName(ATTENDANCE_EXT));
    LoadResult result = LoadResult::Loaded;
    switch (readAttendanceList(*path)) {
        case ListReadOutcome::Loaded:
            // When holders are not recorded, the file beside the list is neither read nor reported
            // on.
            if (recordsHolders()) {
                const HoldersRead holders = readProxyHolders(ui::programFilePath(meeting::HOLDERS_EXT));
                // Trouble with the holders is shown but leaves the result at Loaded, since the
                // list itself was read. An unreadable file takes precedence over refused lines, so
                // one box at most is shown for it.
                if (holders.ioError) ui::checkIoResult();
                else if (holders.refused != 0) ui::runDialog(HOLDERS_REFUSAL);
            }
            break;
        case ListReadOutcome::NotInConcordance:
            ui::runDialog(REFUSAL);
            result = LoadResult::Refused;
            break;
        // A disk error gives the same result as a list that does not match; only the message
        // differs. runAttendance then clears the attendance and carries on as with no list.
        case ListReadOutcome::IoError:
            ui::checkIoResult();
            result = LoadResult::Refused;
            break;
    }
    ui::checkIoResult();
    desk::drawDesktop();
    return result;
}

}  // namespace attendance
