// The three menu items that edit a text of the meeting.
#include "texts/texts.hpp"

#include "meeting/phase.hpp"
#include "platform/dos_files.hpp"
#include "texts/closing_lists.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_dialogs.hpp"
#include "texts/text_editor.hpp"
#include "ui/file_boxes.hpp"

namespace texts {

namespace {

// Each menu item clears the editor text they share, loads a template if the user asks for one,
// runs the editor, then offers to save under the same extension; clearing comes first so a
// declined template leaves nothing from the previous item.
void startText(std::string_view extension) {
    clearEditorText();
    if (askForTemplate(extension)) loadTemplate(extension);
}

}  // namespace

void runAgenda() {
    startText(AGENDA_EXT);
    runTextEditor({.title = "ORDRE DU JOUR", .mode = EditorMode::WithQuorumImport});
    offerToSaveText(AGENDA_EXT, true, true);
    // Reached whatever came of the save offer, whose outcome is not consulted here.
    meeting::advancePhase(meeting::Phase::AgendaWritten);
}

void runClosing() {
    startText(CLOSING_EXT);
    runTextEditor({.title = "FERMETURE DE SEANCE ", .mode = EditorMode::Plain});
    offerToSaveText(CLOSING_EXT, true, true);
    if (!writeClosingLists()) {
        const int code = dosfs::ioResult();
        // A failed write can leave code 0, which would report no error, so DISK_WRITE_ERROR is
        // shown instead; any other code is shown as it is.
        ui::showDosError(code != 0 ? code : dosfs::DISK_WRITE_ERROR);
    }
}

void runLegalTexts() {
    startText(HELP_TEXT_EXT);
    runTextEditor({.title = "", .mode = EditorMode::Plain});
    offerToSaveText(HELP_TEXT_EXT, false, false);
}

}  // namespace texts
