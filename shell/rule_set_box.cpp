// Info / Règles de calcul: which rules the proxy and majority checks follow,
// the program's own (5 % of the votes) or today's law (10 %).  The choice is
// kept in the general settings file.
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "printing/printer_settings.hpp"
#include "shell/handlers.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace shell {

namespace {

constexpr int CANCEL_SLOT = 0, VALIDATE_SLOT = 1;
constexpr int ORIGINAL_SLOT = 2, CURRENT_SLOT = 3;
constexpr int RADIO_ON = 2, RADIO_OFF = 1;

}  // namespace

void chooseRuleSet() {
    using printing::RuleSet;
    ui::openDialog(300, 160, "Règles de calcul"_cp, 1);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    const bool current = printing::ruleSet == RuleSet::Current;
    ui::drawRadioButton(200, 220, "Règles d'origine (5 %)"_cp, ORIGINAL_SLOT, current ? RADIO_OFF : RADIO_ON);
    ui::drawRadioButton(200, 245, "Loi en vigueur (10 %)", CURRENT_SLOT, current ? RADIO_ON : RADIO_OFF);
    ui::drawButton(380, 300, 80, "Annuler", CANCEL_SLOT, ui::ButtonStyle::Raised);
    ui::defaultPending = 0xFF;
    ui::drawButton(260, 300, 80, "Valider", VALIDATE_SLOT, ui::ButtonStyle::Raised);
    ui::flushKeys();
    int answer;
    do {
        ui::pollMouse();
        ui::hitTestRadioButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons, ORIGINAL_SLOT,
                                CURRENT_SLOT);
        answer = ui::hitButtons(CANCEL_SLOT, VALIDATE_SLOT);
        if (answer == -1 && ui::lastScanCode == input::scan::ESC) answer = CANCEL_SLOT;
    } while (answer == -1);
    ui::lastButtonChoice = static_cast<std::int16_t>(answer);
    if (answer == VALIDATE_SLOT) {
        printing::ruleSet = ui::widget(CURRENT_SLOT).state == RADIO_ON ? RuleSet::Current : RuleSet::Original;
        printing::writeGeneralSettings();
    }
    ui::closeDialog();
}

}  // namespace shell
