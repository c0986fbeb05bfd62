// The questions and file steps around the editor.
#include "texts/text_dialogs.hpp"

#include <string>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "texts/text_file.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/widgets.hpp"

namespace texts {

namespace {

// Asks the questions that surround the editor and carries out the file steps their answers call
// for. offerToSaveText ties the saving side together: it asks, saves under a chosen name and, if
// wanted, appends the text to the minutes, starting again from the question when the save fails.
// Loading and saving both go through the file selector and redraw the desktop afterwards, whatever
// the outcome.
enum { NO = 0, YES = 1 };


std::string fileName(std::string_view extension) {
    // The current name may carry trailing blanks; they are dropped so that "ABC  " with PRO gives
    // "ABC.PRO".
    std::string name(ui::currentFileName.view());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name + "." + std::string(extension);
}

void reportFailedWrite() {
    const int code = dosfs::ioResult();
    // A write can fail with no DOS code pending; the general disk write error is then shown, so
    // the user is told in either case.
    ui::showDosError(code != 0 ? code : dosfs::DISK_WRITE_ERROR);
}

}  // namespace

bool askForTemplate(std::string_view extension) {
    const std::string second = "texte type *." + std::string(extension) + " sur une";
    const ui::DialogText lines[] = {{"Voulez vous récupérer un"_cp, 220}, {second, 240}, {"unité disque ?"_cp, 260}};
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 260, 296, 50, NO}, {"Oui", 379, 296, 50, YES}};
    return ui::runDialog({.width = 226, .height = 144, .title = "Attention", .texts = lines, .buttons = BUTTONS,
                          .defaultAnswer = YES, .radios = {}, .fields = {}}) == YES;
}

void loadTemplate(std::string_view extension) {
    {
        // The inner block ends this guard before drawDesktop runs, so the desktop is drawn with
        // the former name back in place.
        const ui::CurrentNameKept kept;   // loading a template never changes the current name
        const std::string mask = "*." + std::string(extension);
        ui::openDialog(592, 380, "Chargez le fichier " + mask, ui::Beneath::Redrawn);
        // If the selector is left without a file, nothing is read and editorText keeps its
        // contents.
        if (const auto path = ui::chooseExistingFile(mask, "." + std::string(extension))) {
            ui::showReadingNote(fileName(extension));
            readTextFile(*path);
            ui::checkIoResult();
        }
    }
    desk::drawDesktop();
}

bool askSaveText() {
    constexpr ui::DialogText LINES[] = {{"Voulez vous sauvegarder", 230}, {"le texte de l'éditeur ?"_cp, 250}};
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 261, 285, 50, NO}, {"Oui", 382, 285, 50, YES}};
    return ui::runDialog({.width = 226, .height = 124, .title = "Attention", .texts = LINES, .buttons = BUTTONS,
                          .defaultAnswer = YES, .radios = {}, .fields = {}}) == YES;
}

bool confirmDiscardText() {
    // Named by outcome because this question is put the other way round: Oui answers DISCARD and
    // Non answers KEEP. True therefore means the text is kept, as it does for Oui in askSaveText.
    enum { DISCARD = 0, KEEP = 1 };
    constexpr ui::DialogText LINES[] = {
        {"Le texte de l'éditeur ne sera"_cp, 180}, {"pas conservé en mémoire vive."_cp, 200},
        {"La seule façon de le conserver"_cp, 220}, {"est d'en faire une sauvegarde", 240},
        {"sur disque .", 260},                     {"Voulez vous détruire le texte ?"_cp, 289},
    };
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 260, 330, 50, KEEP}, {"Oui", 379, 330, 50, DISCARD}};
    return ui::runDialog({.width = 260, .height = 220, .title = "Attention !", .texts = LINES, .buttons = BUTTONS,
                          .defaultAnswer = KEEP, .radios = {}, .fields = {}}) == KEEP;
}

SaveResult saveTextAs(std::string_view extension) {
    const std::string ext(extension);
    ui::openDialog(592, 380, "Sauvegarde du fichier *" + ext, ui::Beneath::Redrawn);
    ui::runFileSelector("*." + ext, fileName(extension));
    SaveResult result = SaveResult::NotChosen;
    if (ui::fileChosen && ui::nameChosen()) {
        // Both paths are built only after the selector has run, because they follow the name
        // chosen in it.
        const std::string path = ui::programFilePath("." + ext);
        const std::string backup = ui::programFilePath(textBackupExtension(extension));
        ui::showWritingNote(fileName(extension));
        if (writeTextFile(path, backup)) {
            ui::checkIoResult();   // a backup that could not be kept is told; the text is saved
            result = SaveResult::Saved;
        } else {
            reportFailedWrite();
            result = SaveResult::Failed;
        }
    }
    desk::drawDesktop();
    return result;
}

bool appendToMinutes() {
    // An empty base path means there is no co-ownership file yet to name the minutes after.
    if (data::store.currentBasePath.empty()) {
        desk::showSaveCoownershipFirst();
        return false;
    }
    if (appendTextToFile(data::store.currentBasePath.str() + std::string(MINUTES_EXT))) return true;
    reportFailedWrite();
    return false;
}

bool offerToSaveText(std::string_view extension, bool withDiscardWarning, bool toMinutes) {
    for (;;) {
        // The second question comes only after a Non to the first, and only when the warning is
        // wanted; otherwise that Non ends the matter at once.
        const bool keep = askSaveText() || (withDiscardWarning && confirmDiscardText());
        if (!keep) return false;
        switch (saveTextAs(extension)) {
        case SaveResult::Saved:
            // The append's result does not change the answer, which speaks of the save alone;
            // appendToMinutes shows its own box when it fails.
            if (toMinutes) appendToMinutes();
            return true;
        case SaveResult::NotChosen: return false;
        // Leaves the switch but not the loop, so the user may try another name or give up the
        // text.
        case SaveResult::Failed: break;   // nothing went to the minutes: ask again
        }
    }
}

}  // namespace texts
