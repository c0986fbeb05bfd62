/*
 * Interprets a finished field edit for the entry screens, telling whether the text changed, how
 * the edit ended and what number it holds, and announces a full table.
 */
#include "maintenance/entry_support.hpp"


#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/fields.hpp"
#include "ui/slots.hpp"

namespace maintenance {

bool entryUnchanged(std::string_view typed, std::string_view stored) {
    // Stored "dupont" handed back as "DUPONT" matches the second test, so a change of capitals
    // alone counts as untouched.
    return typed == stored || typed == numtext::fieldForm(stored);
}

// Never yields Refused; the caller substitutes it, as editLotOwner does when attributeLot fails.
EditEnd endOfEdit() { return ui::editEndedWithEnter() ? EditEnd::Enter : EditEnd::Click; }

// A typed "0" and an unreadable text give the same result.
std::int32_t digitsValue(std::string_view text) { return numtext::parseDigits(text).value_or(0); }

void showTableFull(FullTable table) {
    const std::string_view what = table == FullTable::Coowners    ? "700 copropriétaires"_cp
                                  : table == FullTable::Addresses ? "700 adresses"_cp
                                                                  : "700 correspondants"_cp;
    ui::showNotice(260, 140, "Attention !", {{"Capacité maximale atteinte :"_cp, 222}, {what, 242}, {"Saisie refusée"_cp, 262}},
                   "VU", 50, 294, ui::slots::TABLE_FULL.first);
}

}  // namespace maintenance
