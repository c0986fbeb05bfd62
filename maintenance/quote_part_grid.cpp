// "Répartition des Tantièmes par lots": the number, building and six
// quote-parts of every lot, ten lots a page, with the column totals, the key
// names and a copy mode that fills empty cells.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/go_to_lot.hpp"
#include "maintenance/maintenance.hpp"
#include "maintenance/quote_part_grid.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace maintenance {

namespace grid {

int keepTopInFile(int top, int lotCount) {
    const int lastTop = std::max(1, lotCount - (GRID_ROWS - 1));
    return std::clamp(top, 1, lastTop);
}

int topAfterPageUp(int top, int lotCount) {
    return keepTopInFile(top <= GRID_ROWS ? 1 : top - GRID_ROWS, lotCount);
}

// The last page always ends with the last lot.
int topAfterPageDown(int top, int lotCount) {
    return keepTopInFile(top < lotCount - 19 ? top + GRID_ROWS : lotCount - (GRID_ROWS - 1), lotCount);
}

}  // namespace grid

namespace {

using data::store;
using grid::GRID_ROWS;
using ui::CharSet;

constexpr std::string_view TITLE = "Répartition des Tantièmes par lots"_cp;

constexpr int ROW_TOP = 133;
constexpr int ROW_STEP = 20;
constexpr int HEAD_Y = 112;
constexpr int TOTALS_Y = 340;
constexpr int BOX_WIDTH = 77;

enum Column : int {
    COL_NUMBER = 0,
    COL_BUILDING = 1,
    COL_QPC = 2,    // quote-part column k sits at COL_QPC + k - 1
    COL_KEY6 = 7,
    COLUMNS = 8,
};

enum Slot : int {
    SLOT_END = ui::slots::QUOTE_PART_GRID.first,
    SLOT_LOTS,
    SLOT_UP,
    SLOT_DOWN,
    SLOT_COPY,
    SLOT_TRACK,
    SLOT_FIRST_CELL,                                               // row by row, COLUMNS a row
    SLOT_FIRST_KEY_NAME = SLOT_FIRST_CELL + GRID_ROWS * COLUMNS,   // keys 2..6
    SLOT_LAST_KEY_NAME = SLOT_FIRST_KEY_NAME + data::KEY_COUNT - 2,
};
static_assert(SLOT_LAST_KEY_NAME == ui::slots::QUOTE_PART_GRID.last);

struct CellColumn { int x, width; CharSet chars; int maxLength; };
constexpr std::array<CellColumn, COLUMNS> CELLS = {{
    {25, 46, CharSet::Text, 5},
    {74, 30, CharSet::Text, 3},
    {107, 76, CharSet::Digits, 6},
    {186, 77, CharSet::Digits, 6},
    {266, 77, CharSet::Digits, 6},
    {346, 77, CharSet::Digits, 6},
    {426, 77, CharSet::Digits, 6},
    {506, 77, CharSet::Digits, 6},
}};

// Totals boxes and key-name fields, by key 1..6 (the key names start at key 2).
constexpr std::array<int, data::KEY_COUNT + 1> KEY_X = {0, 106, 186, 266, 346, 426, 506};
constexpr int KEY_NAME_LENGTH = 9;

constexpr int keyOfColumn(int col) { return col - COL_QPC + 1; }
constexpr int rowY(int row) { return ROW_TOP + ROW_STEP * row; }
constexpr int cellSlot(int row, int col) { return SLOT_FIRST_CELL + row * COLUMNS + col; }
constexpr int keyNameSlot(int key) { return SLOT_FIRST_KEY_NAME + key - 2; }

std::int16_t gridTop = 1;
// Kept by difference after each edit; wide enough that no file can wrap them.
std::array<std::int64_t, data::KEY_COUNT + 1> columnTotals{};
int copySourceLot = 0;       // 0: no source cell
int copySourceColumn = 0;    // column + 1; 0: none

int lotOfRow(int row) { return gridTop + row; }
bool rowHoldsLot(int row) { return lotOfRow(row) >= 1 && lotOfRow(row) <= store.lotCount; }
data::Lot& lotAt(int lot) { return store.lots[static_cast<std::size_t>(lot)]; }

// Figures stand right-aligned in eight places in the cells and the totals.
constexpr int FIGURE_WIDTH = 8;
std::string figureText(std::int64_t value) { return numtext::rightAligned(value, FIGURE_WIDTH); }

std::string quotePartText(std::int32_t value) { return value == 0 ? std::string() : figureText(value); }

// Digits with an optional minus sign (a value read from a file may carry one);
// anything else reads as 0.
std::int32_t parseQuotePart(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::int32_t value = numtext::parseDigits(text).value_or(0);
    return negative ? -value : value;
}

bool copyOn() { return ui::copyMode == ui::CopyMode::On; }

// --- drawing -----------------------------------------------------------------

void drawCell(int row, int col) {
    const CellColumn& c = CELLS[static_cast<std::size_t>(col)];
    const int y = rowY(row);
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    gfx::bar(c.x + 3, y + 2, c.x + c.width - 1, y + 14);
    if (!rowHoldsLot(row)) return;
    const int lot = lotOfRow(row);
    const data::Lot& l = lotAt(lot);
    gfx::setColor(ui::colour::VALUE);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    switch (col) {
        case COL_NUMBER: gfx::outTextXY(32, y + 6, l.number.view()); break;
        case COL_BUILDING: gfx::outTextXY(c.x + 6, y + 6, l.building.view()); break;
        default: {
            const std::string text = quotePartText(l.quoteParts[static_cast<std::size_t>(keyOfColumn(col))]);
            if (!text.empty()) gfx::outTextXY(c.x, y + 6, text);
            break;
        }
    }
    if (lot == copySourceLot && col + 1 == copySourceColumn)
        ui::invertRect(c.x + 3, y + 2, c.x + c.width - 1, y + 14);
}

void drawRows() {
    ui::PointerHidden hidden;
    for (int row = 0; row < GRID_ROWS; ++row)
        for (int col = 0; col < COLUMNS; ++col) drawCell(row, col);
}

void drawKeyName(int key) {
    ui::PointerHidden hidden;
    const int x = KEY_X[static_cast<std::size_t>(key)];
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    gfx::bar(x + 3, 114, x + 75, 126);
    gfx::setColor(ui::colour::VALUE);
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Top);
    // A longer name read from a file is kept whole but shown only as far as
    // its column goes.
    const std::string_view name = store.keyNames[static_cast<std::size_t>(key)].view();
    gfx::outTextXY(x + 39, HEAD_Y + 6, name.substr(0, KEY_NAME_LENGTH));
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
}

void drawTotal(int key) {
    const std::int64_t total = columnTotals[static_cast<std::size_t>(key)];
    ui::drawCaptionBox(KEY_X[static_cast<std::size_t>(key)], TOTALS_Y, BOX_WIDTH,
                       total == 0 ? std::string() : figureText(total));
}

// While copy mode is on, "Copier" is the default: Enter copies.
void drawCopyButton() {
    if (copyOn()) ui::drawDefaultButton(227, 414, 77, "Copier", SLOT_COPY);
    else ui::drawButton(227, 414, 77, "Copier", SLOT_COPY, ui::ButtonStyle::Raised);
}

void computeTotals() {
    columnTotals = {};
    for (int lot = 1; lot <= store.lotCount; ++lot)
        for (int key = 1; key <= data::KEY_COUNT; ++key)
            columnTotals[static_cast<std::size_t>(key)] += lotAt(lot).quoteParts[static_cast<std::size_t>(key)];
}

void drawTrack() {
    ui::PointerHidden hidden;
    gfx::setLineStyle(gfx::LineStyle::Solid, 0, gfx::NORM_WIDTH);
    using ui::colour::LIGHT, ui::colour::SHADE;
    constexpr std::array<std::array<int, 2>, 4> LINES = {{{591, SHADE}, {592, LIGHT}, {612, SHADE}, {613, SHADE}}};
    for (const auto& l : LINES) {
        gfx::setColor(l[1]);
        gfx::line(l[0], 134, l[0], 311);
    }
    ui::registerZone(592, 154, 612, 309, SLOT_TRACK, 0);
}

void drawScreen() {
    ui::openDialog(620, 380, TITLE, ui::Beneath::Redrawn);

    ui::drawButton(526, 414, 120, "Fin de saisie", SLOT_END, ui::ButtonStyle::Raised);
    drawCopyButton();
    ui::drawButton(602, 144, 22, "\x1E", SLOT_UP, ui::ButtonStyle::Raised);
    ui::drawButton(602, 322, 22, "\x1F", SLOT_DOWN, ui::ButtonStyle::Raised);

    for (int row = 0; row < GRID_ROWS; ++row)
        for (int col = 0; col < COLUMNS; ++col) {
            const CellColumn& c = CELLS[static_cast<std::size_t>(col)];
            ui::drawField(cellSlot(row, col), c.x, rowY(row), c.width, "", "");
        }
    for (int key = 2; key <= data::KEY_COUNT; ++key)
        ui::drawField(keyNameSlot(key), KEY_X[static_cast<std::size_t>(key)], HEAD_Y, BOX_WIDTH, "", "");

    ui::drawEtchedFrame(20, 100, 620, 380);
    ui::drawButton(48, 120, 48, "Lots", SLOT_LOTS, ui::ButtonStyle::Raised);
    ui::drawCaptionBox(74, HEAD_Y, 29, "Bat");
    ui::drawCaptionBox(106, HEAD_Y, BOX_WIDTH, "Q.P.C.");
    for (int key = 2; key <= data::KEY_COUNT; ++key) drawKeyName(key);
    drawTrack();

    computeTotals();
    for (int key = 1; key <= data::KEY_COUNT; ++key) drawTotal(key);
    {
        ui::PointerHidden hidden;
        gfx::setColor(ui::colour::TEXT);
        gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Bottom);
        gfx::outTextXY(71, 354, "Totaux");
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    }
    drawRows();
}

// --- paging --------------------------------------------------------------------

void goToLot() {
    gridTop = static_cast<std::int16_t>(grid::keepTopInFile(askLotToShow(gridTop), store.lotCount));
}

// --- copy mode -------------------------------------------------------------------

struct EditedCell {
    bool valid = false;
    int lot = 0;        // 0 for a key name
    int column = 0;     // column + 1; 0 for a key name
    std::string text;   // as the edit left it
};

void clearCopy() {
    ui::copyMode = ui::CopyMode::Off;
    ui::copyBuffer.clear();
    copySourceLot = 0;
    copySourceColumn = 0;
}

void pressCopy(const EditedCell& last) {
    if (!last.valid) {
        clearCopy();
        drawCopyButton();
        return;
    }
    ui::copyBuffer = last.text;
    if (!last.text.empty()) {
        copySourceLot = last.lot;
        copySourceColumn = last.column;
        ui::copyMode = copyOn() ? ui::CopyMode::Off : ui::CopyMode::On;
    }
    if (!copyOn()) clearCopy();
    drawCopyButton();
}

// --- editing ---------------------------------------------------------------------

void showTotalsTooLarge() {
    ui::showNotice(222, 140, "Attention !",
                   {{"Totaux trop grands !", 220}, {"Limite atteinte :", 240}, {"2147483647 tantièmes"_cp, 260}}, "VU", 50,
                   297, ui::slots::GRID_TOTALS_BOX.first);
}

// Edits one cell of the page and stores the result at once.
std::string editCell(int row, int col) {
    const CellColumn& c = CELLS[static_cast<std::size_t>(col)];
    data::Lot& lot = lotAt(lotOfRow(row));
    const int slot = cellSlot(row, col);
    std::string text;
    switch (col) {
        case COL_NUMBER:
            text = ui::editField(slot, ui::allowedChars(c.chars), lot.number.view(), c.maxLength);
            lot.number = text;
            break;
        case COL_BUILDING:
            text = ui::editField(slot, ui::allowedChars(c.chars), lot.building.view(), c.maxLength);
            lot.building = text;
            break;
        default: {
            const int key = keyOfColumn(col);
            std::int32_t& value = lot.quoteParts[static_cast<std::size_t>(key)];
            text = ui::editField(slot, ui::allowedChars(c.chars), value == 0 ? std::string() : numtext::decimal(value),
                                 c.maxLength);
            const std::int32_t oldValue = value;
            value = parseQuotePart(text);
            // A value that takes a total past 32 bits would be saved in a
            // file that no reading takes back: the cell keeps its value.
            if (value != oldValue && !data::figuresFit(store)) {
                value = oldValue;
                text = oldValue == 0 ? std::string() : numtext::decimal(oldValue);
                showTotalsTooLarge();
            }
            columnTotals[static_cast<std::size_t>(key)] += static_cast<std::int64_t>(value) - oldValue;
            drawTotal(key);
            break;
        }
    }
    ui::PointerHidden hidden;
    drawCell(row, col);
    return text;
}

EditedCell editKeyName(int key) {
    const int slot = keyNameSlot(key);
    ShortText<15>& name = store.keyNames[static_cast<std::size_t>(key)];
    const std::string text = ui::editField(slot, ui::TEXT_CHARS, name.view(), KEY_NAME_LENGTH);
    name = text;
    drawKeyName(key);
    return {true, 0, 0, text};
}

// Enter walks a page the way it is typed: building, Q.P.C., keys 2 to 6, then
// the building of the next row, and from the last row on to the next page.
// Enter in a lot number ends the walk, as does any click.
EditedCell editFrom(int slot) {
    if (slot >= SLOT_FIRST_KEY_NAME) return editKeyName(slot - SLOT_FIRST_KEY_NAME + 2);
    int row = (slot - SLOT_FIRST_CELL) / COLUMNS;
    int col = (slot - SLOT_FIRST_CELL) % COLUMNS;
    for (;;) {
        EditedCell edited{true, lotOfRow(row), col + 1, editCell(row, col)};
        if (!ui::editEndedWithEnter() || col == COL_NUMBER) return edited;
        if (col < COL_KEY6) {
            ++col;
            continue;
        }
        col = COL_BUILDING;
        ++row;
        if (row == GRID_ROWS || !rowHoldsLot(row)) {
            gridTop = static_cast<std::int16_t>(grid::topAfterPageDown(gridTop, store.lotCount));
            row = 0;
            drawRows();
        }
    }
}

int cellUnder(const ui::PolledMouse& m) {
    const int slot = ui::hitTestFields(m.x, m.y, m.buttons, SLOT_FIRST_CELL, SLOT_LAST_KEY_NAME);
    if (slot < 0 || slot >= SLOT_FIRST_KEY_NAME) return slot;
    // Rows past the last lot stand for no lot: they cannot be edited.
    return rowHoldsLot((slot - SLOT_FIRST_CELL) / COLUMNS) ? slot : -1;
}

// What a button of the grid does; the default ("Copier" while copy is on)
// may answer Enter in any of the hit tests.
void pressButton(int slot, const EditedCell& last) {
    switch (slot) {
        case SLOT_LOTS: goToLot(); break;
        case SLOT_UP: gridTop = static_cast<std::int16_t>(grid::topAfterPageUp(gridTop, store.lotCount)); break;
        case SLOT_DOWN: gridTop = static_cast<std::int16_t>(grid::topAfterPageDown(gridTop, store.lotCount)); break;
        case SLOT_COPY: pressCopy(last); break;
        default: break;
    }
    // A click on any button takes the default away; copy mode keeps it.
    if (slot != SLOT_COPY && copyOn()) drawCopyButton();
}

}  // namespace

namespace grid {

void drawGridScreen() {
    gridTop = 1;
    drawScreen();
}

void showGridPage(int top) {
    gridTop = static_cast<std::int16_t>(keepTopInFile(top, store.lotCount));
    drawRows();
}

}  // namespace grid

void runQuotePartGrid() {
    clearCopy();
    gridTop = 1;
    drawScreen();

    EditedCell last;              // the cell whose edit a click ended, seen by the next pass
    bool clickPending = false;    // that click has not been through the hit tests yet
    for (;;) {
        if (!clickPending) ui::pollMouse();
        clickPending = false;
        // Each test reads the state afresh: a button that answered has waited
        // for the release, so no later test sees that click again.
        const ui::PolledMouse& m = ui::MouseState;

        const int button = ui::hitTestButtons(m.x, m.y, m.buttons, SLOT_LOTS, SLOT_COPY);
        if (button >= 0) {
            pressButton(button, last);
            drawRows();
        }
        if (ui::hitTestZones(m.x, m.y, m.buttons, SLOT_TRACK, SLOT_TRACK) == SLOT_TRACK) {
            goToLot();
            if (copyOn()) drawCopyButton();
            drawRows();
        }
        const int end = ui::hitTestButtons(m.x, m.y, m.buttons, SLOT_END, SLOT_END);
        if (end == SLOT_END) break;
        if (end >= 0) {
            pressButton(end, last);
            drawRows();
        }

        last = {};
        const int cell = cellUnder(m);
        if (cell >= 0) {
            last = editFrom(cell);
            clickPending = !ui::editEndedWithEnter();
        }
    }

    // Later forms must never open pre-filled.
    clearCopy();
    ui::clearDefaultButton();
    desk::drawDesktop();
}

}  // namespace maintenance
