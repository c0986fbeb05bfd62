// "Attribution des lots": ten lots a page, each with the name of its owner.
// Typing a name gives the lot to the co-owner of that name, creating it when
// nobody has it; a copy mode fills empty owner fields with a copied name.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/entry_support.hpp"
#include "maintenance/go_to_lot.hpp"
#include "maintenance/maintenance.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/colours.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace maintenance {
namespace {

using data::store;

constexpr int LOT_ROWS = 10;
constexpr int OWNER_NAME_MAX = 38;

enum Slot : int {
    SLOT_END = ui::slots::LOT_ATTRIBUTION.first,
    SLOT_FIRST_ROW,   // owner fields of rows 1..10
    SLOT_PAGE_UP = SLOT_FIRST_ROW + LOT_ROWS,
    SLOT_PAGE_DOWN,
    SLOT_COPY,
    SLOT_LOTS,
    SLOT_TRACK,
};
static_assert(SLOT_TRACK == ui::slots::LOT_ATTRIBUTION.last);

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

bool copyOn() { return ui::copyMode == ui::CopyMode::On; }

// While copy mode is on, the red label tells the user Enter now copies.
void drawCopyButton() {
    if (copyOn()) ui::drawDefaultButton(COPY_X, COPY_Y, COPY_WIDTH, "Copier", SLOT_COPY);
    else ui::drawButton(COPY_X, COPY_Y, COPY_WIDTH, "Copier", SLOT_COPY, ui::ButtonStyle::Raised);
}

void drawOwnerCell(int row) {
    ui::PointerHidden hidden;
    int y = rowY(row);
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    gfx::setColor(ui::colour::VALUE);
    gfx::bar(OWNER_X + 2, y + 2, OWNER_X + OWNER_WIDTH - 2, y + 14);
    if (!rowHasLot(row)) return;
    int lot = lotOfRow(row);
    std::string_view name = ownerName(lot);
    if (!name.empty()) gfx::outTextXY(OWNER_X + 7, y + 6, name);
    if (lot == copiedLot) ui::invertRect(OWNER_X + 2, y + 2, OWNER_X + OWNER_WIDTH - 2, y + 14);
}

void drawLotRows() {
    ui::PointerHidden hidden;
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    for (int row = 1; row <= LOT_ROWS; ++row) {
        int y = rowY(row);
        gfx::setColor(ui::colour::CAPTION);
        gfx::bar(69, y + 2, 111, y + 14);
        gfx::bar(121, y + 2, 151, y + 14);
        gfx::bar(161, y + 2, 215, y + 14);
        if (rowHasLot(row)) {
            const data::Lot& lot = store.lots[static_cast<std::size_t>(lotOfRow(row))];
            gfx::outTextXY(70, y + 6, lot.number.view());
            gfx::outTextXY(126, y + 6, lot.building.view());
            const std::int32_t qpc = lot.quoteParts[data::QPC_KEY];
            if (qpc > 0) gfx::outTextXY(159, y + 6, numtext::rightAligned(qpc, 6));
        }
        drawOwnerCell(row);
    }
}

void drawAttributionScreen() {
    using ui::ButtonStyle;
    ui::openDialog(600, 346, "Attribution des lots", ui::Beneath::Redrawn);
    ui::drawEtchedFrame(40, 120, 600, 376);
    ui::drawButton(488, 400, 118, "Fin de saisie", SLOT_END, ButtonStyle::Raised);
    for (int row = 1; row <= LOT_ROWS; ++row)
        ui::drawField(SLOT_FIRST_ROW + row - 1, OWNER_X, rowY(row), OWNER_WIDTH, "", "");
    ui::registerZone(564, 183, 584, 337, SLOT_TRACK, 0);
    {
        ui::PointerHidden hidden;
        gfx::setLineStyle(gfx::LineStyle::Solid, 0, gfx::NORM_WIDTH);
        gfx::setColor(ui::colour::SHADE);
        gfx::line(563, 183, 563, 337);
        gfx::setColor(ui::colour::LIGHT);
        gfx::line(564, 183, 564, 337);
        gfx::setColor(ui::colour::SHADE);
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
    ui::copyMode = ui::CopyMode::Off;
    ui::copyBuffer.clear();
    copiedLot = 0;
    drawCopyButton();
}

// "Copier": copies the owner of the row being edited (or just edited) and
// toggles copy mode; with no row or no owner to copy, copy mode goes off.
void toggleCopyMode(int currentRow) {
    std::string name;
    if (rowHasLot(currentRow)) name = ownerName(lotOfRow(currentRow));
    if (name.empty() || copyOn()) {
        copyModeOff();
        return;
    }
    ui::copyBuffer = name;
    copiedLot = static_cast<std::int16_t>(lotOfRow(currentRow));
    ui::copyMode = ui::CopyMode::On;
    drawCopyButton();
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
        if (copyOn()) drawCopyButton();   // the box took the default away from "Copier"
        return false;
    }
    int k = ++store.coownerCount;
    data::Coowner& added = store.coowners[static_cast<std::size_t>(k)];
    added = data::Coowner{};
    added.name = name;
    lot.owner = static_cast<std::int16_t>(k);
    return true;
}

EditEnd editLotOwner(int row0) {
    int lotIndex = firstVisibleLot + row0;
    std::string current(ownerName(lotIndex));
    std::string result = ui::editField(SLOT_FIRST_ROW + row0, ui::TEXT_CHARS, current, OWNER_NAME_MAX);
    const EditEnd end = endOfEdit();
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
    return end;
}

}  // namespace

void runLotAttribution() {
    using ui::MouseState;
    firstVisibleLot = 1;
    copiedLot = 0;
    ui::copyMode = ui::CopyMode::Off;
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

        const int field = ui::hitTestFields(MouseState.x, MouseState.y, MouseState.buttons, SLOT_FIRST_ROW,
                                            SLOT_FIRST_ROW + LOT_ROWS - 1);
        currentRow = field < 0 ? -1 : field - SLOT_FIRST_ROW + 1;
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
    ui::copyMode = ui::CopyMode::Off;
    ui::copyBuffer.clear();
    desk::drawDesktop();
}

}  // namespace maintenance
