// Info / Règles de calcul: which rules the proxy and majority checks follow,
// the program's own (5 % of the votes) or today's law (10 %).  The choice is
// kept in the general settings file.
#include "data/settings.hpp"
#include "files/settings_file.hpp"
#include "platform/cp437.hpp"
#include "shell/handlers.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"

namespace shell {

namespace {

enum Answer { CANCEL = 0, VALIDATE = 1 };
enum Choice { PROGRAM_RULES = 0, CURRENT_LAW = 1 };

constexpr ui::DialogRadio RADIOS[] = {{200, 220, "Règles d'origine (5 %)"_cp}, {200, 245, "Loi en vigueur (10 %)"}};
constexpr ui::DialogButton BUTTONS[] = {{"Annuler", 380, 300, 80, CANCEL}, {"Valider", 260, 300, 80, VALIDATE}};
constexpr ui::DialogLayout RULE_SET_BOX = {.width = 300, .height = 160, .title = "Règles de calcul"_cp,
                                           .buttons = BUTTONS, .defaultAnswer = VALIDATE, .escapeAnswer = CANCEL,
                                           .firstSlot = ui::slots::QUESTION.first, .radios = RADIOS,
                                           .firstRadioSlot = ui::slots::RULE_SET_RADIOS.first};

}  // namespace

void chooseRuleSet() {
    ui::DialogValues values;
    values.radio = data::ruleSet == data::RuleSet::CurrentLaw ? CURRENT_LAW : PROGRAM_RULES;
    ui::drawDialog(RULE_SET_BOX, &values);
    if (ui::waitDialog(RULE_SET_BOX, &values) == VALIDATE) {
        data::ruleSet = values.radio == CURRENT_LAW ? data::RuleSet::CurrentLaw : data::RuleSet::ProgramRules;
        files::updateGeneralSettings();   // a failure is told over the box
    }
    ui::finishDialog(RULE_SET_BOX);
}

}  // namespace shell
