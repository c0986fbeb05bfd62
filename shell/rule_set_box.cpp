// Info / Règles de calcul: which rules the proxy and majority checks follow,
// the program's own (5 % of the votes) or today's law (10 %).  The choice is
// kept in the general settings file.  The program's own rules know no
// postal vote: going back to them asks before the postal voters of the list
// become absent.
#include "data/settings.hpp"
#include "desk/settings_file.hpp"
#include "meeting/attendance_list.hpp"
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

enum PostalAnswer { KEEP_RULES = 0, CLEAR_POSTAL = 1 };
constexpr ui::DialogText POSTAL_LINES[] = {{"Des votes par correspondance", 230}, {"seront remis en absents.", 250}};
constexpr ui::DialogButton POSTAL_BUTTONS[] = {{"Non", 260, 285, 50, KEEP_RULES}, {"Oui", 379, 285, 50, CLEAR_POSTAL}};
constexpr ui::DialogLayout POSTAL_WARNING = {.width = 250, .height = 130, .title = "Attention !",
                                             .texts = POSTAL_LINES, .buttons = POSTAL_BUTTONS,
                                             .defaultAnswer = KEEP_RULES, .escapeAnswer = KEEP_RULES,
                                             .firstSlot = ui::slots::RULE_SET_WARNING.first};

// Whether the rules chosen may come in force; "Oui" to the question puts the
// postal voters back among the absent, "Non" keeps today's law.
bool postalVotesAllow(data::RuleSet chosen) {
    if (chosen != data::RuleSet::ProgramRules || data::ruleSet != data::RuleSet::CurrentLaw) return true;
    meeting::countAttendance();
    if (meeting::postalCount == 0) return true;
    if (ui::runDialog(POSTAL_WARNING) != CLEAR_POSTAL) return false;
    meeting::clearPostalVotes();
    return true;
}

}  // namespace

void chooseRuleSet() {
    ui::DialogValues values;
    values.radio = data::ruleSet == data::RuleSet::CurrentLaw ? CURRENT_LAW : PROGRAM_RULES;
    ui::drawDialog(RULE_SET_BOX, &values);
    if (ui::waitDialog(RULE_SET_BOX, &values) == VALIDATE) {
        const data::RuleSet chosen = values.radio == CURRENT_LAW ? data::RuleSet::CurrentLaw : data::RuleSet::ProgramRules;
        if (postalVotesAllow(chosen)) {
            data::ruleSet = chosen;
            desk::updateGeneralSettings();   // a failure is told over the box
        }
    }
    ui::finishDialog(RULE_SET_BOX);
}

}  // namespace shell
