// "A propos de Talmedor...": the information box, then the limits of the files.
#include <cstdio>
#include <string>

#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "platform/ems.hpp"
#include "platform/graphics.hpp"
#include "platform/memory_info.hpp"
#include "shell/handlers.hpp"
#include "shell/version.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace shell {

namespace {

constexpr int RETURN_SLOT = 0;
constexpr int EDITOR_LINES = 420;

// A number right-aligned in the given width, as Str(value:width) writes it.
std::string rightAligned(long value, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    return buf;
}

std::string versionLine() { return "TALMEDOR version " + std::string(VERSION_TEXT); }

void waitForReturn(int buttonY) {
    ui::defaultPending = 0xFF;
    ui::drawButton(320, buttonY, 66, "Retour", RETURN_SLOT, ui::ButtonStyle::Raised);
    ui::moveMouse(320, 380);
    ui::waitForButton(RETURN_SLOT);
    ui::closeDialog();
}

struct LimitLine { std::string_view label; int value; int y; };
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
    ui::openDialog(314, 350, "Informations ", 1);
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Center);
    ui::drawText(versionLine(), 320, 120);
    ui::drawText("Progiciel de gestion des", 320, 140);
    ui::drawText("assemblées générales "_cp, 320, 155);
    ui::drawText("de copropriétaires"_cp, 320, 170);
    ui::drawText(std::string("Mémoire DOS disponible:"_cp) + rightAligned(meminfo::freeConventionalKb(), 6) + " Ko",
                 320, 360);
    if (ui::emsInUse)
        ui::drawText(std::string("Mémoire EMS disponible:"_cp) + rightAligned(ems::freePages() * 16L, 6) + " Ko",
                     320, 375);
    waitForReturn(400);
}

void showLimitsBox() {
    ui::openDialog(340, 250, "Informations ", 1);
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Center);
    ui::drawText(versionLine(), 320, 168);
    ui::drawText("Limites des fichiers", 320, 184);
    gfx::setColor(12);
    for (const LimitLine& l : LIMITS) ui::drawText(std::string(l.label) + rightAligned(l.value, 5), 320, l.y);
    ui::drawEtchedFrame(162, 195, 475, 320);
    waitForReturn(350);
}

}  // namespace shell
