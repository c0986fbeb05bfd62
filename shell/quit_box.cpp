// Fichier / Quitter: the only way out of the main loop.
#include "platform/graphics.hpp"
#include "shell/handlers.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace shell {

bool quitRequested = false;

namespace {
constexpr int NO_SLOT = 0, YES_SLOT = 1;
}

void confirmQuit() {
    ui::openDialog(240, 150, "Fin", 1);
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Center);
    ui::drawText("Voulez vous vraiment quitter", 320, 220);
    ui::drawText("le progiciel TALMEDOR et", 320, 240);
    ui::drawText("retourner au DOS ?", 320, 260);
    ui::drawButton(254, 298, 50, "Non", NO_SLOT, ui::ButtonStyle::Raised);
    ui::defaultPending = 0xFF;
    ui::drawButton(394, 298, 50, "Oui", YES_SLOT, ui::ButtonStyle::Raised);
    if (ui::waitForChoice(NO_SLOT, YES_SLOT) == YES_SLOT) quitRequested = true;
    ui::closeDialog();
}

}  // namespace shell
