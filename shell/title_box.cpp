// The box shown once at start-up.  It is drawn over the desktop without
// saving what lies beneath and stays until a handler redraws the desktop.
#include <string>

#include "platform/cp437.hpp"
#include "shell/handlers.hpp"
#include "shell/version.hpp"
#include "ui/dialog.hpp"

namespace shell {

void showTitleBox() {
    const std::string version = "version " + std::string(VERSION_TEXT);
    const ui::DialogText lines[] = {{"Progiciel de gestion des", 215},
                                    {"assemblées générales"_cp, 232},
                                    {"de copropriétaires"_cp, 249},
                                    {version, 290}};
    ui::drawDialog({.width = 280, .height = 170, .title = "TALMEDOR", .saveBeneath = false,
                    .anchor = ui::TextAnchor::Middle, .texts = lines});
}

}  // namespace shell
