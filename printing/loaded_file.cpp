// The question about the file already in memory, shared by every document.
#include "printing/loaded_file.hpp"

#include <string>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "printing/printer_output.hpp"
#include "ui/dialog.hpp"
#include "ui/file_selector.hpp"

namespace printing {

namespace {

using data::store;

enum Answer : int { NO = 0, YES = 1 };

// The box answers true only for "Oui", which is also its default answer.
bool askUseFileInMemory(std::string_view question) {
    const std::string first = "Le fichier " + store.currentFileFullName.str();
    const ui::DialogText lines[] = {{first, 220}, {"est déja en mémoire vive !"_cp, 240}, {question, 260}};
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 255, 296, 50, NO}, {"Oui", 380, 296, 50, YES}};
    return ui::runDialog({.width = 238, .height = 152, .title = "Attention !", .texts = lines, .buttons = BUTTONS,
                          .defaultAnswer = YES, .pointerX = 320, .pointerY = 290}) == YES;
}

}  // namespace

bool takeFileToPrint(std::string_view question) {
    // Only the print question is skipped for a PDF-only printer; the conversion question is still
    // put to the user.
    if (store.lotCount != 0 && question == PRINT_QUESTION && pdfOnlyPrinter()) return true;
    if (store.lotCount != 0) {
        if (askUseFileInMemory(question)) return true;
        // Loading would replace the store the meeting is working on, so this return must stay
        // ahead of the load.
        if (store.meetingOpened) return false;
    }
    desk::loadCoownershipFile();
    // A file that loads but holds no lots counts as no file, by the same test as the one made on
    // entry.
    return ui::fileChosen && desk::lastLoadSucceeded() && store.lotCount != 0;
}

}  // namespace printing
