// "A propos de Talmedor...": the information box, then the limits of the files.
#include <string>

#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "platform/ems.hpp"
#include "platform/memory_info.hpp"
#include "platform/number_text.hpp"
#include "shell/handlers.hpp"
#include "shell/version.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace shell {

namespace {

// Builds two modal boxes on one shared layout: the version with the free memory, and the fixed
// capacities of the data. Each handler first makes its strings, then points the dialog lines at
// them and hands these to the common layout with a single button. The strings and arrays are
// locals of the handler, which does not return until the dialog is over, so what the layout refers
// to stays alive.
constexpr int RETURN = 0;
constexpr int EDITOR_LINES = 420;
constexpr int LIMIT_COLOUR = ui::colour::EMPHASIS;

std::string versionLine() { return "TALMEDOR version " + std::string(VERSION_TEXT); }

// Both boxes: "Retour", the default, with the pointer brought onto it.
ui::DialogLayout informationBox(int width, int height, std::span<const ui::DialogText> lines,
                                std::span<const ui::DialogButton> button) {
    return {.width = width, .height = height, .title = "Informations ", .anchor = ui::TextAnchor::Middle,
            .texts = lines, .buttons = button, .defaultAnswer = RETURN, .firstSlot = ui::slots::NOTICE.first,
            .pointerX = 320, .pointerY = 380};
}

struct LimitLine { std::string_view label; int value; int y; };
// Rows step by 20 from 210 to 310, inside the frame drawn from 195 to 320; a seventh row at 330
// would fall below it.
constexpr LimitLine LIMITS[] = {
    {"Nombre de lots                :", data::MAX_LOTS, 210},
    {"Nombre de copropriétaires     :"_cp, data::MAX_COOWNERS, 230},
    {"Nombre d'adresses différentes :"_cp, data::MAX_ADDRESSES, 250},
    {"Nombre de correspondants      :", data::MAX_CORRESPONDENTS, 270},
    {"Nombre de batiments           :", data::MAX_BUILDINGS, 290},
    {"Nombre de lignes de l'éditeur :"_cp, EDITOR_LINES, 310},
};

}  // namespace

void showAboutBox() {
    const std::string version = versionLine();
    const std::string dos =
        std::string("Mémoire DOS disponible:"_cp) + numtext::rightAligned(meminfo::freeConventionalKb(), 6) + " Ko";
    // An expanded-memory page is 16 KB, so 10 free pages show as 160 Ko.
    const std::string expanded =
        std::string("Mémoire EMS disponible:"_cp) + numtext::rightAligned(ems::freePages() * 16L, 6) + " Ko";
    // The expanded-memory line must stay last: taking the first five entries then drops it alone.
    const ui::DialogText lines[] = {
        {version, 120}, {"Progiciel de gestion des", 140}, {"assemblées générales "_cp, 155},
        {"de copropriétaires"_cp, 170}, {dos, 360}, {expanded, 375},
    };
    const ui::DialogButton button[] = {{"Retour", 320, 400, 66, RETURN}};
    // The expanded-memory line only while it is in use.
    ui::runDialog(informationBox(314, 350, std::span(lines).first(ui::emsInUse ? 6 : 5), button));
}

void showLimitsBox() {
    const std::string version = versionLine();
    std::string limitTexts[std::size(LIMITS)];
    // The two headings fill entries 0 and 1, so limit i goes to entry 2 + i.
    ui::DialogText lines[2 + std::size(LIMITS)] = {{version, 168}, {"Limites des fichiers", 184}};
    for (std::size_t i = 0; i < std::size(LIMITS); ++i) {
        limitTexts[i] = std::string(LIMITS[i].label) + numtext::rightAligned(LIMITS[i].value, 5);
        lines[2 + i] = {limitTexts[i], LIMITS[i].y, LIMIT_COLOUR};
    }
    const ui::DialogButton button[] = {{"Retour", 320, 350, 66, RETURN}};
    const ui::DialogLayout box = informationBox(340, 250, lines, button);
    // Drawn and awaited in separate calls, because the inner frame has to go on top of the box
    // before the wait begins.
    ui::drawDialog(box);
    ui::drawEtchedFrame(162, 195, 475, 320);
    ui::waitDialog(box);
    ui::finishDialog(box);
}

}  // namespace shell
