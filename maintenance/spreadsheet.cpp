// Fichier / "Tableur...": a co-ownership taken from a spreadsheet's ".CSV",
// or the one in memory written as one, a row per lot.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fic_file.hpp"
#include "data/sheet_codec.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/file_questions.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace maintenance {
namespace {

using data::store;

// --- the box ---------------------------------------------------------------------------

enum SheetChoice : int { IMPORT, EXPORT, CANCEL };
constexpr ui::DialogButton SHEET_BUTTONS[] = {
    {"Importer un tableur", 320, 225, 170, IMPORT},
    {"Exporter le fichier", 320, 265, 170, EXPORT},
    {"Annuler", 320, 305, 170, CANCEL},
};
constexpr ui::DialogLayout SHEET_BOX = {.width = 210, .height = 170, .title = "Tableur", .buttons = SHEET_BUTTONS,
                                        .defaultAnswer = CANCEL, .escapeAnswer = CANCEL,
                                        .firstSlot = ui::slots::SPREADSHEET_BOX.first};
static_assert(ui::slots::SPREADSHEET_BOX.count() == std::size(SHEET_BUTTONS));

// --- small boxes -------------------------------------------------------------------------

constexpr std::string_view SHEET_EXT = ".CSV";
constexpr std::string_view REPORT_EXT = ".ERR";
// What the box lists of a refused sheet; the report beside it has them all.
constexpr std::size_t ERRORS_SHOWN = 5;
constexpr std::size_t ERROR_CHARS_SHOWN = 70;

void showNotAPlainFile(std::string_view fileName) {
    const std::string first = "Le fichier " + std::string(fileName);
    ui::showNotice(240, 140, "Attention !", {{first, 220}, {"est introuvable ou n'est", 240}, {"pas un fichier ordinaire", 260}},
                   "VU", 50, 297);
}

void showSheetTooLarge() {
    ui::showNotice(222, 140, "Attention !", {{"Fichier trop grand !", 220}, {"Limite atteinte :", 240}, {"16 Mo", 260}}, "VU",
                   50, 297);
}

// The first errors, how many more, and where the whole list is.
void showRefusal(const data::SheetResult& r, std::string_view sheetName, std::string_view reportName, bool reportWritten) {
    std::vector<std::string> lines;
    lines.push_back("Le fichier " + std::string(sheetName) + std::string(" n'est pas importé :"_cp));
    for (std::size_t i = 0; i < std::min(ERRORS_SHOWN, r.errors.size()); ++i)
        lines.push_back(data::sheetMessageText(r.errors[i], r).substr(0, ERROR_CHARS_SHOWN));
    const std::size_t more = r.errorCount() - std::min(ERRORS_SHOWN, r.errors.size());
    if (more > 0) lines.push_back("et " + numtext::decimal(static_cast<std::int64_t>(more)) + " autre(s) erreur(s)");
    if (reportWritten) lines.push_back(std::string("Liste complète dans "_cp) + std::string(reportName));

    constexpr int TOP = 160, STEP = 20, LEFT = 40;
    std::vector<ui::DialogText> texts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The errors between the first line and the last two, a little apart from them.
        const int gap = i == 0 ? 0 : (i <= std::min(ERRORS_SHOWN, r.errors.size()) ? 5 : 10);
        texts.push_back({lines[i], TOP + gap + STEP * static_cast<int>(i), ui::colour::TEXT, LEFT});
    }
    // Too large to save what it covers: the desktop is drawn again after it.
    constexpr ui::DialogButton BUTTONS[] = {{"VU", 320, 350, 50, 0}};
    ui::runDialog({.width = 600, .height = 270, .title = "Attention !", .saveBeneath = false,
                   .align = ui::TextAlign::Left, .texts = texts, .buttons = BUTTONS, .defaultAnswer = 0,
                   .escapeAnswer = 0, .firstSlot = ui::slots::NOTICE.first});
    desk::drawDesktop();
}

void showNotes(const data::SheetResult& r, std::string_view reportName, bool reportWritten) {
    const std::string first = numtext::decimal(static_cast<std::int64_t>(r.noteCount())) + " cellule(s) avec un";
    const std::string last = reportWritten ? "voir " + std::string(reportName) : std::string();
    ui::showNotice(300, 170, "Attention !",
                   {{first, 205},
                    {"caractère sans équivalent,"_cp, 225},
                    {reportWritten ? "changé en blanc :"_cp : "changé en blanc."_cp, 245},
                    {last, 265}},
                   "VU", 50, 300);
}

// Saving over a file that is there already: "Non" is the default, and Esc answers it too.
bool askReplaceExistingFile(std::string_view fileName) {
    enum { NO = 0, YES = 1 };
    const std::string first = "Le fichier " + std::string(fileName);
    const ui::DialogText lines[] = {{first, 220}, {"existe déja sur le disque."_cp, 240}, {"Faut il le remplacer ?", 260}};
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 255, 296, 50, NO}, {"Oui", 380, 296, 50, YES}};
    return ui::runDialog({.width = 238, .height = 152, .title = "Attention !", .texts = lines, .buttons = BUTTONS,
                          .defaultAnswer = NO, .escapeAnswer = NO, .firstSlot = ui::slots::QUESTION.first}) == YES;
}

// --- import ------------------------------------------------------------------------------

// The sheet read while it is checked: the co-ownership in memory stays
// untouched until the whole sheet is found good.
struct Imported {
    data::CoownershipStore store;
    data::FicSideLines side;
};

// The name a person chose for a sheet and its report, and the directory they are in.
struct ChosenSheet {
    std::string path, name, reportPath, reportName;
};

// The selector on "*.CSV" until the name chosen is a plain file that can be
// read, or the user leaves.
std::optional<ChosenSheet> chooseSheet() {
    for (;;) {
        ui::openDialog(592, 380, "Importer un tableur *.csv", ui::Beneath::Redrawn);
        if (!ui::runFileSelector("*.CSV", "")) return std::nullopt;
        if (!ui::nameChosen()) continue;
        const std::string base = dosfs::withoutFillBlanks(ui::currentFileName.view());
        ChosenSheet chosen{ui::programFilePath(SHEET_EXT), base + std::string(SHEET_EXT), ui::programFilePath(REPORT_EXT),
                           base + std::string(REPORT_EXT)};
        if (dosfs::exists(chosen.path)) return chosen;
        desk::drawDesktop();
        showNotAPlainFile(chosen.name);
    }
}

// The bytes of the sheet, or nothing (told in a box) when it is too large
// for a co-ownership or cannot be read.
std::optional<std::string> readSheet(const ChosenSheet& sheet) {
    std::uint32_t size = 0, time = 0;
    if (!dosfs::sizeAndTime(sheet.path, size, time)) {
        ui::checkIoResult();
        return std::nullopt;
    }
    if (size > data::SHEET_MAX_BYTES) {
        showSheetTooLarge();
        return std::nullopt;
    }
    ui::showReadingNote(sheet.name);
    std::string bytes;
    bool cut = false;
    if (!dosfs::readWholeFile(sheet.path, bytes, data::SHEET_MAX_BYTES, cut)) {
        ui::checkIoResult();
        return std::nullopt;
    }
    if (cut) {
        showSheetTooLarge();
        return std::nullopt;
    }
    return bytes;
}

// The report beside the sheet; false (and the DOS box) when it cannot be written.
bool writeReport(const ChosenSheet& sheet, const data::SheetResult& r) {
    const bool written = data::writeFileSafely(sheet.reportPath, "", data::formatSheetReport(r, sheet.name));
    ui::checkIoResult();
    return written;
}

void importSheet() {
    const ShortText<79> previousDirectory = ui::workDirectory;
    const ShortText<9> previousName = ui::currentFileName;
    auto keepPreviousName = [&] {
        ui::workDirectory = previousDirectory;
        ui::currentFileName = previousName;
        desk::drawDesktop();
    };
    const std::optional<ChosenSheet> sheet = chooseSheet();
    if (!sheet) return keepPreviousName();
    desk::drawDesktop();
    const std::optional<std::string> bytes = readSheet(*sheet);
    if (!bytes) return keepPreviousName();

    static Imported imported;   // far too big for the stack; only this screen uses it
    const data::SheetResult result = data::parseSheet(*bytes, imported.store, imported.side);
    desk::drawDesktop();
    if (!result.accepted()) {
        const bool written = writeReport(*sheet, result);
        showRefusal(result, sheet->name, sheet->reportName, written);
        return keepPreviousName();
    }
    if (store.lotCount != 0 && !askToDestroyFileInMemory()) return keepPreviousName();

    // A co-ownership never saved: it takes a name of its own when it is,
    // never the sheet's, whose ".CSV" the mail-merge would write over.
    meeting::clearAttendance();
    data::replaceCoownership(imported.store, imported.side);
    ui::currentFileName = "SANSNOM";
    meeting::advancePhase(meeting::Phase::FileInStore);
    desk::drawDesktop();
    if (result.noteCount() != 0) {
        const bool written = writeReport(*sheet, result);
        showNotes(result, sheet->reportName, written);
    }

    runAnalysis();
    offerToSave();
    // The side file a read would have written, for the mail-merge's ID and ADRESSE_2.
    if (!store.currentFileHostPath.empty()) {
        data::writeSideFile(std::string(store.currentBasePath.view()) + ".TMP");
        ui::checkIoResult();
    }
    desk::drawDesktop();
}

// --- export ------------------------------------------------------------------------------

// A name beside the file's own that the mail-merge's "<name>.CSV" is not.
std::string exportName(std::string_view fileName) {
    std::string name = dosfs::withoutFillBlanks(fileName);
    name.resize(std::min<std::size_t>(name.size(), ShortText<9>::CAPACITY - 2));
    return name + "-L";
}

void exportSheet() {
    if (store.lotCount == 0) {
        desk::loadCoownershipFile();
        if (!desk::lastLoadSucceeded() || store.lotCount == 0) return;
    }
    // The sheet names nothing of the co-ownership: the names come back once it is written.
    const ui::CurrentNameKept names;
    ui::openDialog(592, 380, "Exporter le fichier *.csv", ui::Beneath::Redrawn);
    if (!ui::runFileSelector("*.CSV", exportName(ui::currentFileName.view()) + std::string(SHEET_EXT)) ||
        !ui::nameChosen()) {
        desk::drawDesktop();
        return;
    }
    const std::string path = ui::programFilePath(SHEET_EXT);
    const std::string name = dosfs::withoutFillBlanks(ui::currentFileName.view()) + std::string(SHEET_EXT);
    desk::drawDesktop();
    if (dosfs::exists(path) && !askReplaceExistingFile(name)) {
        desk::drawDesktop();
        return;
    }
    ui::showWritingNote(name);
    data::writeFileSafely(path, "", data::formatSheet(store, data::currentSideLines()));
    ui::checkIoResult();
    desk::drawDesktop();
}

}  // namespace

void runSpreadsheet() {
    switch (ui::runDialog(SHEET_BOX)) {
        case IMPORT: importSheet(); break;
        case EXPORT: exportSheet(); break;
        default: break;
    }
}

}  // namespace maintenance
