#include "maintenance/go_to_lot.hpp"

#include <algorithm>

#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "ui/dialog.hpp"
#include "ui/fields.hpp"
#include "ui/slots.hpp"

namespace maintenance {

namespace {

using data::store;

constexpr int LOT_ROWS = 10;
enum Answer : int { CANCEL = 0, SHOW = 1 };

constexpr ui::DialogButton BUTTONS[] = {{"Annuler", 248, 220, 69, CANCEL}, {"Valider", 386, 220, 69, SHOW}};
constexpr ui::DialogField FIELD[] = {{370, 173, 48, "Voir le lot numéro "_cp, 5}};
// A panel over the page rather than a window; the field is open at once,
// Enter shows the lot, and keys typed ahead go to the field.
constexpr ui::DialogLayout PANEL = {.buttons = BUTTONS, .defaultAnswer = SHOW,
                                   .firstSlot = ui::slots::GO_TO_LOT.first, .fields = FIELD,
                                   .firstFieldSlot = ui::slots::GO_TO_LOT.first + 2,
                                   .fieldEntry = ui::FieldEntry::AlwaysOpen, .fieldsAfterButtons = true,
                                   .keepTypedAhead = true, .panel = {196, 150, 444, 249}};
static_assert(ui::slots::GO_TO_LOT.count() == 3);

}  // namespace

int lastPageFirstLot() { return std::max(1, store.lotCount - (LOT_ROWS - 1)); }

int askLotToShow(int first) {
    // The number is typed afresh, never taken from the copy of a lot page.
    const ui::CopyMode keptCopyMode = ui::copyMode;
    ui::copyMode = ui::CopyMode::Off;
    ui::DialogValues values;
    const int answer = ui::runDialog(PANEL, values);
    ui::copyMode = keptCopyMode;
    const std::string_view number = values.fields[0].view();
    if (answer != SHOW || number.empty()) return first;
    for (int n = 1; n <= store.lotCount; ++n)
        if (store.lots[static_cast<std::size_t>(n)].number == number) return std::min(n, lastPageFirstLot());
    return first;
}

}  // namespace maintenance
