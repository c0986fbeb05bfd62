// The patterned desktop below the menu bar and the "Copropriété" panel.
#include "ui/desktop.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "ui/colours.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace ui {

using gfx::FillPattern;
using gfx::HJust;
using gfx::VJust;
using namespace colour;

void drawDesktop(const CoownershipPanel& panel) {
    PointerHidden hidden;
    gfx::setFillStyle(FillPattern::Interleave, DESKTOP);
    gfx::bar(0, 23, 639, 479);
    drawCoownershipPanel(panel);
}

void drawCoownershipPanel(const CoownershipPanel& panel) {
    PointerHidden hidden;
    drawShadowPanel(360, 360, 620, 470, Beneath::Redrawn);
    for (int y : {383, 386}) {
        gfx::setColor(BLACK);
        gfx::line(370, y, 610, y);
        gfx::setColor(LIGHT);
        gfx::line(370, y + 1, 610, y + 1);
    }
    // The title in the stroked font, drawn twice for a shadow.
    gfx::setTextStyle(gfx::Font::Small, 0, 1);
    gfx::setUserCharSize(3, 2, 3, 2);
    gfx::setTextJustify(HJust::Center, VJust::Center);
    gfx::setColor(BLACK);
    gfx::outTextXY(492, 370, "Copropriété"_cp);
    gfx::setColor(TEXT);
    gfx::outTextXY(490, 372, "Copropriété"_cp);

    // Long names are not cut: they stay centred on the panel.
    gfx::setTextStyle(gfx::Font::Default, 0, 1);
    gfx::setTextJustify(HJust::Center, VJust::Center);
    gfx::setColor(TEXT);
    gfx::outTextXY(489, 409, panel.name);
    gfx::outTextXY(489, 429, panel.address);
    gfx::outTextXY(489, 449, std::string(panel.postalCode) + "  " + std::string(panel.city));
    drawEtchedFrame(370, 396, 610, 456);
}

}  // namespace ui
