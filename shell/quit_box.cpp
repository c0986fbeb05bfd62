// Fichier / Quitter: the only way out of the main loop.
#include "platform/file_lock.hpp"
#include "shell/handlers.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"

namespace shell {

// The main loop tests this only at the end of a pass, so the menu update and mouse poll after the
// handler still run once it is set.
bool quitRequested = false;

namespace {

enum Answer { NO = 0, YES = 1 };

constexpr ui::DialogText LINES[] = {
    {"Voulez vous vraiment quitter", 220}, {"le progiciel TALMEDOR et", 240}, {"retourner au DOS ?", 260}};
constexpr ui::DialogButton BUTTONS[] = {{"Non", 254, 298, 50, NO}, {"Oui", 394, 298, 50, YES}};
// Enter answers "Oui" here, whereas the Reset box defaults to "Non".
constexpr ui::DialogLayout QUIT_BOX = {.width = 240, .height = 150, .title = "Fin", .anchor = ui::TextAnchor::Middle,
                                       .texts = LINES, .buttons = BUTTONS, .defaultAnswer = YES,
                                       .firstSlot = ui::slots::QUESTION.first};

}  // namespace

void confirmQuit() {
    if (ui::runDialog(QUIT_BOX) != YES) return;
    quitRequested = true;
    // Released here because shutDown only frees expanded memory and closes the graphics.
    filelock::release();
}

}  // namespace shell
