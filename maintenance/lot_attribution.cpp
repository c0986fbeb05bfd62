// "Attribution des lots": ten lots a page, each with the name of its owner.
// Typing a name gives the lot to the co-owner of that name, creating it when
// nobody has it; a copy mode fills empty owner fields with a copied name.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/store.hpp"
#include "files/coownership_file.hpp"
#include "maintenance/entry_support.hpp"
#include "maintenance/lot_attribution.hpp"
#include "maintenance/maintenance.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "ui/desktop.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace maintenance {
namespace {

using data::store;

constexpr int LOT_ROWS = 10;
constexpr int OWNER_NAME_MAX = 38;

enum Slot : int {
    SLOT_END = 0,
    SLOT_FIRST_ROW = 1,   // owner fields 1..10
    SLOT_PAGE_UP = 11,
    SLOT_PAGE_DOWN = 12,
    SLOT_COPY = 13,
    SLOT_LOTS = 14,
    SLOT_TRACK = 15,
    SLOT_GOTO_CANCEL = 92,
    SLOT_GOTO_OK = 93,
    SLOT_GOTO_FIELD = 94,
};

constexpr int OWNER_X = 227;
constexpr int OWNER_WIDTH = 319;
constexpr int COPY_X = 266, COPY_Y = 400, COPY_WIDTH = 78;

std::int16_t firstVisibleLot = 1;
std::int16_t copiedLot = 0;

int rowY(int row) { return 161 + 20 * (row - 1); }   // row 1..10
int lotOfRow(int row) { return firstVisibleLot + row - 1; }
bool rowHasLot(int row) {
    int n = lotOfRow(row);
    return row >= 1 && row <= LOT_ROWS && n >= 1 && n <= store.lotCount;
}

std::string_view ownerName(int lot) {
    int k = store.lots[static_cast<std::size_t>(lot)].owner;
    if (k < 1 || k > store.coownerCount) return {};
    return store.coowners[static_cast<std::size_t>(k)].name.view();
}

void pageUp() { firstVisibleLot = static_cast<std::int16_t>(firstVisibleLot > 10 ? firstVisibleLot - 10 : 1); }
void pageDown() {
    firstVisibleLot = static_cast<std::int16_t>(std::min(firstVisibleLot + LOT_ROWS, lastPageFirstLot()));
}

void drawCopyButton() {
    ui::drawButton(COPY_X, COPY_Y, COPY_WIDTH, "Copier", SLOT_COPY, ui::ButtonStyle::Raised);
}

void drawOwnerCell(int row) {
    ui::PointerHidden hidden;
    int y = rowY(row);
    gfx::setFillStyle(gfx::FillPattern::Solid, 8);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    gfx::setColor(10);
    gfx::bar(OWNER_X + 2, y + 2, OWNER_X + OWNER_WIDTH - 2, y + 14);
    if (!rowHasLot(row)) return;
    int lot = lotOfRow(row);
    std::string_view name = ownerName(lot);
    if (!name.empty()) gfx::outTextXY(OWNER_X + 7, y + 6, name);
    if (lot == copiedLot) ui::invertRect(OWNER_X + 2, y + 2, OWNER_X + OWNER_WIDTH - 2, y + 14);
}

void drawLotRows() {
    ui::PointerHidden hidden;
    gfx::setFillStyle(gfx::FillPattern::Solid, 8);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    for (int row = 1; row <= LOT_ROWS; ++row) {
        int y = rowY(row);
        gfx::setColor(5);
        gfx::bar(69, y + 2, 111, y + 14);
        gfx::bar(121, y + 2, 151, y + 14);
        gfx::bar(161, y + 2, 215, y + 14);
        if (rowHasLot(row)) {
            const data::Lot& lot = store.lots[static_cast<std::size_t>(lotOfRow(row))];
            gfx::outTextXY(70, y + 6, lot.number.view());
            gfx::outTextXY(126, y + 6, lot.building.view());
            const std::int32_t qpc = lot.quoteParts[data::QPC_KEY];
            if (qpc > 0) gfx::outTextXY(159, y + 6, numberText(qpc, 6));
        }
        drawOwnerCell(row);
    }
}

void drawAttributionScreen() {
    using ui::ButtonStyle;
    ui::openDialog(600, 346, "Attribution des lots", 0);
    ui::drawEtchedFrame(40, 120, 600, 376);
    ui::drawButton(488, 400, 118, "Fin de saisie", SLOT_END, ButtonStyle::Raised);
    for (int row = 1; row <= LOT_ROWS; ++row) ui::drawField(row, OWNER_X, rowY(row), OWNER_WIDTH, "", "");
    ui::registerZone(564, 183, 584, 337, SLOT_TRACK, 0);
    {
        ui::PointerHidden hidden;
        gfx::setLineStyle(gfx::LineStyle::Solid, 0, gfx::NORM_WIDTH);
        gfx::setColor(9);
        gfx::line(563, 183, 563, 337);
        gfx::setColor(7);
        gfx::line(564, 183, 564, 337);
        gfx::setColor(9);
        gfx::line(584, 183, 584, 337);
        gfx::line(585, 183, 585, 337);
    }
    ui::drawButton(88, 146, 53, "Lots", SLOT_LOTS, ButtonStyle::Raised);
    ui::drawButton(574, 172, 22, "\x1E", SLOT_PAGE_UP, ButtonStyle::Raised);
    ui::drawButton(574, 350, 22, "\x1F", SLOT_PAGE_DOWN, ButtonStyle::Raised);
    drawCopyButton();
    ui::drawCaptionBox(119, 136, 34, "Bat");
    ui::drawCaptionBox(159, 136, 62, "Q.P.C");
    ui::drawCaptionBox(227, 136, 319, "Appartenants à"_cp);
    for (int row = 1; row <= LOT_ROWS; ++row) {
        int y = rowY(row);
        ui::drawCaptionBox(63, y, 50, "");
        ui::drawCaptionBox(119, y, 34, "");
        ui::drawCaptionBox(159, y, 62, "");
    }
}

// Copy mode off: no copied name, so later fields never open pre-filled.
void copyModeOff() {
    ui::copyMode = 0;
    ui::copyBuffer.clear();
    copiedLot = 0;
    ui::defaultPending = 0;
    drawCopyButton();
}

// "Copier": copies the owner of the row being edited (or just edited) and
// toggles copy mode; with no row or no owner to copy, copy mode goes off.
void toggleCopyMode(int currentRow) {
    std::string name;
    if (rowHasLot(currentRow)) name = ownerName(lotOfRow(currentRow));
    if (name.empty()) {
        copyModeOff();
        return;
    }
    ui::copyBuffer = name;
    copiedLot = static_cast<std::int16_t>(lotOfRow(currentRow));
    ui::copyMode = static_cast<std::uint8_t>(ui::copyMode + 1);
    if (ui::copyMode % 2 == 1) {
        ui::defaultPending = 0xFF;   // the red label tells the user Enter now copies
        drawCopyButton();
    } else {
        copyModeOff();
    }
}

// Gives the row's lot to the co-owner of that name, creating the co-owner when
// nobody has the name.  A full co-owner table refuses the name and the lot
// keeps its owner.
bool attributeLot(std::string_view name, int row0) {
    data::Lot& lot = store.lots[static_cast<std::size_t>(firstVisibleLot + row0)];
    for (int k = 1; k <= store.coownerCount; ++k) {
        if (store.coowners[static_cast<std::size_t>(k)].name == name) {
            lot.owner = static_cast<std::int16_t>(k);
            return true;
        }
    }
    if (store.coownerCount >= data::MAX_COOWNERS) {
        showTableFull(FullTable::Coowners);
        if (ui::copyMode % 2 == 1) {   // the box took the default away from "Copier"
            ui::defaultPending = 0xFF;
            drawCopyButton();
        }
        return false;
    }
    int k = ++store.coownerCount;
    data::Coowner& added = store.coowners[static_cast<std::size_t>(k)];
    added = data::Coowner{};
    added.name = name;
    lot.owner = static_cast<std::int16_t>(k);
    return true;
}

enum class EditEnd { Enter, Click, Refused };

EditEnd editLotOwner(int row0) {
    int lotIndex = firstVisibleLot + row0;
    std::string current(ownerName(lotIndex));
    std::string result = ui::editField(row0 + 1, ui::TEXT_CHARS, current, OWNER_NAME_MAX);
    bool enter = ui::lastExitKey == 13;
    bool refused = false;
    // An untouched field keeps the owner, even one whose stored name the
    // editor would have capitalised.
    if (!entryUnchanged(result, current)) {
        if (result.empty()) store.lots[static_cast<std::size_t>(lotIndex)].owner = 0;
        else refused = !attributeLot(result, row0);
    }
    drawOwnerCell(row0 + 1);
    if (refused) {
        ui::lastExitKey = 0;
        return EditEnd::Refused;
    }
    return enter ? EditEnd::Enter : EditEnd::Click;
}

}  // namespace

int lastPageFirstLot() { return std::max(1, store.lotCount - (LOT_ROWS - 1)); }

int askLotToShow(int first) {
    using ui::ButtonStyle;
    std::uint8_t keptCopyMode = ui::copyMode;
    ui::copyMode = 0;
    ui::drawShadowPanel(196, 150, 444, 249, 1);
    ui::drawButton(248, 220, 69, "Annuler", SLOT_GOTO_CANCEL, ButtonStyle::Raised);
    ui::defaultPending = 0xFF;
    ui::drawButton(386, 220, 69, "Valider", SLOT_GOTO_OK, ButtonStyle::Raised);
    ui::drawField(SLOT_GOTO_FIELD, 370, 173, 48, "Voir le lot numéro "_cp, "");
    std::string text;
    int choice = -1;
    for (;;) {
        text = ui::editField(SLOT_GOTO_FIELD, ui::TEXT_CHARS, text, 5);
        bool enter = ui::lastExitKey == 13;
        // The press that ended the edit is already in MouseState.
        choice = ui::hitTestButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons, SLOT_GOTO_CANCEL,
                                    SLOT_GOTO_OK);
        if (enter || choice != -1) break;
    }
    int result = first;
    if (!text.empty() && choice == SLOT_GOTO_OK) {
        for (int n = 1; n <= store.lotCount; ++n) {
            if (store.lots[static_cast<std::size_t>(n)].number == text) {
                result = std::min(n, lastPageFirstLot());
                break;
            }
        }
    }
    ui::copyMode = keptCopyMode;
    ui::closeDialog();
    return result;
}

void runLotAttribution() {
    using ui::MouseState;
    firstVisibleLot = 1;
    copiedLot = 0;
    ui::copyMode = 0;
    ui::copyBuffer.clear();
    drawAttributionScreen();
    drawLotRows();

    int currentRow = -1;
    bool clickPending = false;   // an edit ended by a press: that press acts now
    for (;;) {
        if (!clickPending) ui::pollMouse();
        clickPending = false;
        bool redraw = false;

        if (ui::hitTestZones(MouseState.x, MouseState.y, MouseState.buttons, SLOT_TRACK, SLOT_TRACK) == SLOT_TRACK) {
            firstVisibleLot = static_cast<std::int16_t>(askLotToShow(firstVisibleLot));
            redraw = true;
        }
        switch (ui::hitTestButtons(MouseState.x, MouseState.y, MouseState.buttons, SLOT_PAGE_UP, SLOT_LOTS)) {
        case SLOT_PAGE_UP: pageUp(); redraw = true; break;
        case SLOT_PAGE_DOWN: pageDown(); redraw = true; break;
        case SLOT_LOTS:
            firstVisibleLot = static_cast<std::int16_t>(askLotToShow(firstVisibleLot));
            redraw = true;
            break;
        case SLOT_COPY: toggleCopyMode(currentRow); redraw = true; break;
        default: break;
        }
        if (redraw) drawLotRows();

        currentRow = ui::hitTestFields(MouseState.x, MouseState.y, MouseState.buttons, SLOT_FIRST_ROW,
                                       SLOT_FIRST_ROW + LOT_ROWS - 1);
        if (!rowHasLot(currentRow)) currentRow = -1;   // rows past the last lot cannot be edited
        while (currentRow >= 1) {
            EditEnd end = editLotOwner(currentRow - 1);
            if (end == EditEnd::Click) clickPending = true;
            if (end != EditEnd::Enter) break;
            ++currentRow;
            if (!rowHasLot(currentRow)) {
                currentRow = 1;
                pageDown();
                drawLotRows();
            }
        }

        if (ui::hitTestButtons(MouseState.x, MouseState.y, MouseState.buttons, SLOT_END, SLOT_END) == SLOT_END) break;
    }
    copiedLot = 0;
    ui::copyMode = 0;
    ui::copyBuffer.clear();
    files::drawDesktop();
}

}  // namespace maintenance
