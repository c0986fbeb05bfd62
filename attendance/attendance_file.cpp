// Saving and reloading the attendance list.
#include "attendance/attendance_file.hpp"

#include <array>
#include <charconv>
#include <limits>

#include "files/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "data/fic_file.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace attendance {

std::int16_t attendanceRecordsRead = 0;

namespace {

constexpr std::size_t NAME_LINE_MAX = 255;
constexpr std::int64_t VOTES_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t VOTES_HIGH = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t PROXIES_HIGH = 255;

// A whole line holding one signed decimal number, blanks around it allowed.
bool parseNumberLine(std::string_view line, std::int64_t& value) {
    std::size_t b = line.find_first_not_of(' ');
    std::size_t e = line.find_last_not_of(' ');
    if (b == std::string_view::npos) return false;
    std::string_view digits = line.substr(b, e - b + 1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 18) return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size();
}

enum class LineRead { Ok, Missing, Bad };

LineRead readNumberLine(dosfs::TextFile& file, std::int64_t low, std::int64_t high, std::int64_t& value) {
    if (file.endOfFile()) return LineRead::Missing;
    if (!parseNumberLine(file.readLine(), value)) return LineRead::Bad;
    return value >= low && value <= high ? LineRead::Ok : LineRead::Bad;
}

std::string displayName(std::string_view ext) { return ui::currentFileName.str() + std::string(ext); }

bool nameChosen() { return ui::currentFileName.view().find_first_not_of(' ') != std::string_view::npos; }

constexpr int BOX_SLOT = ui::slots::ATTENDANCE_BOXES.first;
enum Answer : int { NO = 0, YES = 1 };

void refuseFile() {
    ui::showNotice(250, 145, "Attention !",
                   {{"Ce fichier *.lis n'est pas en", 220}, {"concordance avec le fichier", 240}, {"*.fic !", 260}},
                   "Retour", 70, 295, BOX_SLOT);
}

void reportPendingError() {
    int code = dosfs::ioResult();
    ui::showDosError(code != 0 ? code : dosfs::DISK_WRITE_ERROR);
}

}  // namespace

bool writeAttendanceList(const std::string& path, const std::string& backupPath) {
    return data::writeFileSafely(path, backupPath, [](dosfs::TextFile& file) {
        file.writeLine(data::store.coownershipName.view());
        for (int p = 1; p <= data::store.coownerCount && p <= data::MAX_COOWNERS; ++p) {
            const meeting::AttendanceRow& row = meeting::attendanceList[static_cast<std::size_t>(p)];
            file.writeLine(meeting::rowName(p));
            file.writeLine(numtext::decimal(meeting::rowVotes(p)));
            file.writeLine(numtext::decimal(static_cast<int>(row.attendanceState)));
            file.writeLine(numtext::decimal(row.proxyCount));
        }
    });
}

ListReadOutcome readAttendanceList(const std::string& path) {
    attendanceRecordsRead = 0;
    dosfs::TextFile file;
    if (!file.openRead(path)) return ListReadOutcome::IoError;
    static std::array<meeting::AttendanceRow, data::MAX_COOWNERS + 1> staged;
    staged.fill(meeting::AttendanceRow{});
    file.readLine();   // header, not used
    const int count = data::store.coownerCount;
    bool concordant = true;
    int k = 0;
    while (!file.endOfFile()) {
        ++k;
        attendanceRecordsRead = static_cast<std::int16_t>(k);
        const std::string name = file.readLine(NAME_LINE_MAX);
        std::int64_t votes = 0, state = 0, proxies = 0;
        if (k > count || name != meeting::rowName(k) ||
            readNumberLine(file, VOTES_LOW, VOTES_HIGH, votes) != LineRead::Ok || votes != meeting::rowVotes(k) ||
            readNumberLine(file, 0, 2, state) != LineRead::Ok ||
            readNumberLine(file, 0, PROXIES_HIGH, proxies) != LineRead::Ok) {
            concordant = false;
            break;
        }
        meeting::AttendanceRow& row = staged[static_cast<std::size_t>(k)];
        row.attendanceState = static_cast<meeting::AttendanceState>(state);
        // Proxies belong to present co-owners only.
        row.proxyCount = row.attendanceState == meeting::AttendanceState::Present ? static_cast<std::uint8_t>(proxies) : 0;
    }
    if (dosfs::errorPending()) return ListReadOutcome::IoError;
    file.close();
    if (dosfs::errorPending()) return ListReadOutcome::IoError;
    if (!concordant || k != count) return ListReadOutcome::NotInConcordance;
    meeting::attendanceList = staged;
    return ListReadOutcome::Loaded;
}

bool askReloadList() {
    constexpr ui::DialogText LINES[] = {{"Voulez vous récupérer un"_cp, 230}, {"fichier *.LIS éxistant ?"_cp, 250}};
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 260, 285, 50, NO}, {"Oui", 379, 285, 50, YES}};
    return ui::runDialog({.width = 226, .height = 130, .title = "Attention !", .texts = LINES, .buttons = BUTTONS,
                          .defaultAnswer = YES, .firstSlot = BOX_SLOT}) == YES;
}

void saveAttendanceFile() {
    constexpr ui::DialogText LINES[] = {
        {"Voulez vous sauvegarder", 220}, {"cette configuration de", 240}, {"la liste des présents ?"_cp, 260}};
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 261, 294, 50, NO}, {"Oui", 382, 294, 50, YES}};
    const int answer = ui::runDialog({.width = 219, .height = 140, .title = "Attention", .texts = LINES,
                                      .buttons = BUTTONS, .defaultAnswer = YES, .firstSlot = BOX_SLOT});
    if (answer != YES) {
        files::drawDesktop();
        return;
    }
    ui::openDialog(592, 380, "Sauvegarde du fichier *.lis", ui::Beneath::Redrawn);
    ui::runFileSelector("*.LIS", displayName(ATTENDANCE_EXT));
    if (ui::fileChosen && nameChosen()) {
        const std::string path = ui::programFilePath(ATTENDANCE_EXT);
        const std::string backup = ui::programFilePath(ATTENDANCE_BACKUP_EXT);
        ui::showWritingNote(displayName(ATTENDANCE_EXT));
        if (writeAttendanceList(path, backup)) ui::checkIoResult();
        else reportPendingError();
    }
    files::drawDesktop();
}

LoadResult loadAttendanceFile() {
    ui::openDialog(592, 380, "Chargez le fichier *.lis", ui::Beneath::Redrawn);
    for (;;) {
        ui::runFileSelector("*.LIS", "");
        if (!ui::fileChosen) {
            files::drawDesktop();
            return LoadResult::NothingChosen;
        }
        if (nameChosen() && ui::fileExists(ui::programFilePath(ATTENDANCE_EXT))) break;
    }
    ui::showReadingNote(displayName(ATTENDANCE_EXT));
    LoadResult result = LoadResult::Loaded;
    switch (readAttendanceList(ui::programFilePath(ATTENDANCE_EXT))) {
        case ListReadOutcome::Loaded: break;
        case ListReadOutcome::NotInConcordance:
            refuseFile();
            result = LoadResult::Refused;
            break;
        case ListReadOutcome::IoError:
            ui::checkIoResult();
            result = LoadResult::Refused;
            break;
    }
    ui::checkIoResult();
    files::drawDesktop();
    return result;
}

}  // namespace attendance
