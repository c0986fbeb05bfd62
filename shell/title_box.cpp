// The box shown once at start-up.  It is drawn over the desktop without
// saving what lies beneath and stays until a handler redraws the desktop.
#include <string>

#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "shell/handlers.hpp"
#include "shell/version.hpp"
#include "ui/widgets.hpp"

namespace shell {

void showTitleBox() {
    ui::openDialog(280, 170, "TALMEDOR", 0);
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Center);
    ui::drawText("Progiciel de gestion des", 320, 215);
    ui::drawText("assemblées générales"_cp, 320, 232);
    ui::drawText("de copropriétaires"_cp, 320, 249);
    ui::drawText("version " + std::string(VERSION_TEXT), 320, 290);
}

}  // namespace shell
