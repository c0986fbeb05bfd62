// The resolutions and the postal forms received, between the disk and the
// codecs, with the boxes a read or a write may need.
#include "desk/mail_files.hpp"

#include <string>

#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/file_boxes.hpp"
#include "ui/slots.hpp"

namespace desk {

namespace {

using data::store;

// The resolutions and the forms are small: far more than 60 resolutions or
// 700 forms hold.  The decisions of 99 points for 700 co-owners come to
// about 3.4 MB.
constexpr std::size_t MAIL_FILE_BYTES_MAX = 1u << 20;
constexpr std::size_t DECISIONS_BYTES_MAX = 8u << 20;

void reportFailedWrite() {
    const int code = dosfs::ioResult();
    ui::showDosError(code != 0 ? code : dosfs::DISK_WRITE_ERROR);
}

// The bytes of a mail file, or why there are none.
MailFileRead readBytes(std::string_view ext, std::string& bytes, std::size_t maxBytes = MAIL_FILE_BYTES_MAX) {
    bytes.clear();
    const std::string path = mailFilePath(ext);
    if (path.empty()) return MailFileRead::Absent;
    bool cut = false;
    if (dosfs::readWholeFile(path, bytes, maxBytes, cut)) {
        if (!cut) return MailFileRead::Read;
        // Read cut, it would be written back without its end.
        bytes.clear();
        ui::showDosError(dosfs::NOT_ENOUGH_MEMORY);
        return MailFileRead::Failed;
    }
    bytes.clear();
    // No file yet is no fault; anything else at its name (a folder, a
    // special file, a file that cannot be read) is shown and read as nothing.
    const int code = dosfs::ioResult();
    if (code == dosfs::FILE_NOT_FOUND) return MailFileRead::Absent;
    ui::showDosError(code != 0 ? code : dosfs::DISK_READ_ERROR);
    return MailFileRead::Failed;
}

bool writeBytes(std::string_view ext, std::string_view backupExt, std::string_view bytes, bool keepBackup) {
    const std::string path = mailFilePath(ext);
    if (path.empty()) {
        showSaveCoownershipFirst();
        return false;
    }
    const std::string backup = keepBackup ? mailFilePath(backupExt) : std::string();
    if (!data::writeFileSafely(path, backup, bytes)) {
        reportFailedWrite();
        return false;
    }
    ui::checkIoResult();   // a backup that could not be kept; the file is in place
    return true;
}

// The lines of a mail file its codec refused, told in one box by their numbers.
template <typename Refused>
void tellRefusedLines(std::string_view ext, const std::vector<Refused>& refused) {
    if (refused.empty()) return;
    std::vector<int> lines;
    for (const Refused& r : refused) lines.push_back(r.line);
    showRefusedLines(mailFileName(ext), lines);
}

}  // namespace

std::string mailFilePath(std::string_view ext) {
    if (store.currentBasePath.empty()) return {};
    return store.currentBasePath.str() + std::string(ext);
}

std::string mailFileName(std::string_view ext) {
    const dosfs::PathParts parts = dosfs::splitPath(store.currentBasePath.view());
    return dosfs::withoutFillBlanks(parts.name) + std::string(ext);
}

MailFileRead readResolutionsFile(meeting::ResolutionsFile& file) {
    file = {};
    std::string bytes;
    const MailFileRead read = readBytes(meeting::RESOLUTIONS_EXT, bytes);
    if (read != MailFileRead::Read) return read;
    const meeting::ResolutionsParse parsed = meeting::parseResolutions(bytes);
    file = parsed.file;
    tellRefusedLines(meeting::RESOLUTIONS_EXT, parsed.refused);
    return read;
}

MailFileRead readPostalFormsFile(const meeting::ResolutionsFile& resolutions, meeting::PostalFormsFile& forms) {
    forms = {};
    std::string bytes;
    const MailFileRead read = readBytes(meeting::POSTAL_FORMS_EXT, bytes);
    if (read != MailFileRead::Read) return read;
    const meeting::PostalFormsParse parsed =
        meeting::parsePostalForms(bytes, store, meeting::formLineCount(resolutions));
    forms = parsed.file;
    tellRefusedLines(meeting::POSTAL_FORMS_EXT, parsed.refused);
    return read;
}

MailFileRead readDecisionsFile(meeting::DecisionsFile& decisions) {
    decisions = {};
    std::string bytes;
    const MailFileRead read = readBytes(meeting::DECISIONS_EXT, bytes, DECISIONS_BYTES_MAX);
    if (read != MailFileRead::Read) return read;
    const meeting::DecisionsParse parsed = meeting::parseDecisions(bytes, store);
    decisions = parsed.file;
    tellRefusedLines(meeting::DECISIONS_EXT, parsed.refused);
    return read;
}

int postalFormsRecorded(const meeting::ResolutionsFile& resolutions) {
    const std::string path = mailFilePath(meeting::POSTAL_FORMS_EXT);
    std::string bytes;
    bool cut = false;
    if (path.empty() || !dosfs::exists(path) || !dosfs::readWholeFile(path, bytes, MAIL_FILE_BYTES_MAX, cut)) {
        dosfs::ioResult();
        return 0;
    }
    const auto parsed = meeting::parsePostalForms(bytes, store, meeting::formLineCount(resolutions));
    return static_cast<int>(parsed.file.forms.size());
}

bool writeResolutionsFile(const meeting::ResolutionsFile& file, bool keepBackup) {
    return writeBytes(meeting::RESOLUTIONS_EXT, meeting::RESOLUTIONS_BACKUP_EXT, meeting::formatResolutions(file),
                      keepBackup);
}

bool writePostalFormsFile(const meeting::PostalFormsFile& forms, bool keepBackup) {
    return writeBytes(meeting::POSTAL_FORMS_EXT, meeting::POSTAL_FORMS_BACKUP_EXT,
                      meeting::formatPostalForms(forms, store), keepBackup);
}

bool writeDecisionsFile(const meeting::DecisionsFile& decisions, bool keepBackup) {
    return writeBytes(meeting::DECISIONS_EXT, meeting::DECISIONS_BACKUP_EXT, meeting::formatDecisions(decisions, store),
                      keepBackup);
}

void showRefusedLines(std::string_view fileName, const std::vector<int>& lineNumbers) {
    if (lineNumbers.empty()) return;
    const int count = static_cast<int>(lineNumbers.size());
    std::string first, second, more;
    if (count == 1) {
        first = "La ligne " + numtext::decimal(lineNumbers.front()) + " de " + std::string(fileName);
        second = std::string("est refusée."_cp);
    } else {
        first = std::string("Lignes refusées de "_cp) + std::string(fileName) + " :";
        for (int i = 0; i < count && i < REFUSED_LINES_SHOWN; ++i) {
            if (i > 0) second += ", ";
            second += numtext::decimal(lineNumbers[static_cast<std::size_t>(i)]);
        }
        if (count > REFUSED_LINES_SHOWN) {
            const int others = count - REFUSED_LINES_SHOWN;
            more = "et " + numtext::decimal(others) + (others == 1 ? " autre" : " autres");
        }
    }
    const std::string_view rest = "Le reste du fichier est lu.";
    if (more.empty()) {
        ui::showNotice(300, 140, "Attention !", {{first, 215}, {second, 235}, {rest, 260}}, "VU", 50, 295,
                       ui::slots::MAIL_FILE_BOX.first);
    } else {
        ui::showNotice(300, 150, "Attention !", {{first, 210}, {second, 230}, {more, 250}, {rest, 275}}, "VU", 50,
                       303, ui::slots::MAIL_FILE_BOX.first);
    }
}

}  // namespace desk
