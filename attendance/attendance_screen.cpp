// The screen "Liste des copropriétaires présents et représentés": ten lines
// of co-owners with their P and R cells, the NP field of the proxies held,
// the votes of those present or represented and their running total.
#include "attendance/attendance_screen.hpp"

#include <string>

#include "attendance/blank_proxy_draw.hpp"
#include "ui/letter_jump_panel.hpp"
#include "attendance/proxy_verification.hpp"
#include "desk/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/colours.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace attendance {

// Shared by drawing and presses: the first row shown, whether draw mode is on, and the row a
// holder is being designated for (0 for none). runAttendanceScreen resets it on every entry.
AttendanceScreenState attendanceScreen;

namespace {

using numtext::rightAligned;

// The cells borrow the desktop's and the default label's colours; a postal
// vote is the P cell in yellow with a black "C".
constexpr int PRESENT_COLOUR = ui::colour::DESKTOP, REPRESENTED_COLOUR = ui::colour::RED,
              EMPTY_CELL_COLOUR = ui::colour::FACE, POSTAL_COLOUR = 14;
constexpr std::string_view POSTAL_MARK = "C";
// Centres of the swatches. The press areas below are built around them: 363 to 381 about 372, and
// 390 to 408 about 399. Move them together.
constexpr int P_CELL_X = 372, R_CELL_X = 399, CELL_SIZE = 20;

// All four edges belong to the rectangle.
struct Rect {
    int x1, y1, x2, y2;
    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
constexpr Rect presentCell(int k) { return {363, 147 + 20 * k, 381, 165 + 20 * k}; }
constexpr Rect representedCell(int k) { return {390, 147 + 20 * k, 408, 165 + 20 * k}; }
constexpr Rect nameZone(int k) { return {63, 148 + 20 * k, 337, 162 + 20 * k}; }

// On a short or last page this can lie past the last co-owner, so code that indexes the list with
// it must test meeting::rowExists first.
int rowOnLine(int line) { return attendanceScreen.listTop + line; }

void drawButtons() {
    ui::drawButton(146, 411, 212, "Vérification des pouvoirs"_cp, VERIFY_BUTTON_SLOT, ui::ButtonStyle::Raised);
    ui::drawButton(328, 411, 129, "tirage au sort", DRAW_BUTTON_SLOT,
                   attendanceScreen.drawMode ? ui::ButtonStyle::Pressed : ui::ButtonStyle::Raised);
    ui::drawDefaultButton(535, 411, 137, "Retour au menu", RETURN_BUTTON_SLOT);
}

// The votes come before the total: drawVotesColumn refreshes the sum that drawTotal prints.
void redrawPage() {
    drawNamesAndProxyColumn();
    drawVotesColumn();
    drawTotal();
    drawStateCells();
}

// A press at (x, y) on the areas that answer in the current mode.
void onPress(int x, int y) {
    // The panel is tried first and works in both modes, so the list can still be scrolled during a
    // draw.
    const ui::PanelHit hit = ui::letterJumpPanelAt(ATTENDANCE_PANEL_TOP, x, y);
    if (hit.kind == ui::PanelHitKind::Letter) {
        jumpToLetter(hit.letter);
        return;
    }
    if (hit.kind != ui::PanelHitKind::None) {
        // For the panel's other areas the new top is computed and stored here; a letter leaves
        // through jumpToLetter, which does its own redraw.
        attendanceScreen.listTop =
            static_cast<std::int16_t>(ui::applyPanelHit(hit, attendanceScreen.listTop, data::store.coownerCount, meeting::rowName));
        redrawPage();
        return;
    }
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
        // Draw mode turns the P and R cells off and makes the names the targets. The first press
        // on a name runs the draw for that line; once designatingFor is set, a press picks the
        // holder instead.
        if (attendanceScreen.drawMode) {
            if (!nameZone(k).contains(x, y)) continue;
            if (attendanceScreen.designatingFor != 0) designateHolder(k);
            else runBlankProxyDraw(k);
        } else if (presentCell(k).contains(x, y)) {
            togglePresent(k);
        } else if (representedCell(k).contains(x, y)) {
            toggleRepresented(k);
        }
    }
}

void onDrawButton() {
    meeting::countAttendance();
    const int n = data::store.coownerCount;
    // A postal voter counts as present, but never holds a proxy.
    const int present = meeting::presentCount + meeting::postalCount;
    // A draw needs somebody present to receive the proxy and somebody left who is neither present
    // nor voting by post. With 10 co-owners, 7 present and 3 postal, 7 + 3 is not below 10 and the
    // refusal is shown.
    if (!attendanceScreen.drawMode && n > 0 && meeting::presentCount >= 1 && present < n) {
        armDraw();
    } else if (attendanceScreen.drawMode) {
        disarmDraw();
    } else {
        showDrawImpossible();
    }
}

void onVerifyButton() {
    // The button stays drawn during draw mode but does nothing, so that verification cannot start
    // in the middle of a draw.
    if (attendanceScreen.drawMode) return;
    meeting::countAttendance();
    // Postal voters alone are not enough, as they hold no proxies to verify.
    if (meeting::presentCount < 1) return;
    runProxyVerification();
    // The whole screen is drawn again, frame included, since the verification has drawn over it.
    drawAttendanceScreen();
}

}  // namespace

// Top of a line's caption boxes, at the same 20-pixel step as the press areas; a change here must
// be made there as well.
int lineY(int line) { return 146 + 20 * line; }

// Draws only the fixed parts. The rows, the buttons and the total are left to the caller, and the
// NP heading can be omitted for a list without that column.
void drawListScreenFrame(std::string_view title, std::string_view nameCaption, ProxyColumn proxyColumn) {
    ui::openDialog(600, 380, title, ui::Beneath::Redrawn);
    ui::drawEtchedFrame(40, 100, 600, 386);
    ui::drawEtchedFrame(544, 119, 590, 373);
    ui::drawLetterJumpPanel(ATTENDANCE_PANEL_TOP);
    ui::drawCaptionBox(60, 120, 280, nameCaption);
    ui::drawCaptionBox(360, 120, 20, "P");
    ui::drawCaptionBox(387, 120, 20, "R");
    if (proxyColumn == ProxyColumn::Shown) ui::drawCaptionBox(413, 120, 30, "NP");
    ui::drawCaptionBox(460, 120, 70, "Voix");
}

// A row past the end is drawn as absent, which wipes what an earlier page left in its cells.
void drawStateCellsOfLine(int line, int row) {
    const int cy = lineY(line) + 10;
    meeting::AttendanceState state = meeting::rowExists(row) ? meeting::attendanceList[static_cast<std::size_t>(row)].attendanceState
                                           : meeting::AttendanceState::Absent;
    ui::PointerHidden hidden;
    const bool postal = state == meeting::AttendanceState::ByPost;
    ui::drawSwatch(P_CELL_X, cy, CELL_SIZE,
                   state == meeting::AttendanceState::Present ? PRESENT_COLOUR
                   : postal                                  ? POSTAL_COLOUR
                                                             : EMPTY_CELL_COLOUR);
    ui::drawSwatch(R_CELL_X, cy, CELL_SIZE,
                   state == meeting::AttendanceState::Represented ? REPRESENTED_COLOUR : EMPTY_CELL_COLOUR);
    // Drawn after the swatch, which would otherwise cover the letter.
    if (postal) {
        gfx::setColor(ui::colour::BLACK);
        ui::drawCenteredText(POSTAL_MARK, P_CELL_X, cy);
    }
}

void drawAttendanceScreen() {
    drawListScreenFrame("Liste des copropriétaires présents et représentés"_cp, "Copropriétaires"_cp,
                        ProxyColumn::Shown);
    drawButtons();
    redrawPage();
}

void drawNamesAndProxyColumn() {
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) ui::drawCaptionBoxLeft(60, lineY(k), 280, meeting::rowName(rowOnLine(k)));
    drawProxyColumn();
}

void drawProxyColumn() {
    ui::PointerHidden hidden;
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
        const int row = rowOnLine(k);
        const int slot = FIRST_PROXY_FIELD_SLOT + k;
        const int y = lineY(k) + 1;
        // Drawn empty first, which removes the figure of the row shown here before. A count of 0
        // then stays blank.
        ui::drawField(slot, 416, y, 26, "", "");
        const int count = meeting::rowExists(row) ? meeting::attendanceList[static_cast<std::size_t>(row)].proxyCount : 0;
        if (count == 0) continue;
        const std::string text = rightAligned(count, 2);
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
        gfx::setColor(ui::colour::TEXT);
        ui::drawText(text, 416 + 7, y + 6);
        // The widget keeps the same text as the screen, so that the field does not hold an empty
        // value under a visible number.
        ui::widget(slot).value = text;
    }
}

void drawVotesColumn() {
    // Must run before drawTotal, which prints this sum without computing it.
    meeting::sumPresentOrRepresentedVotes();
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
        const int row = rowOnLine(k);
        // The existence test comes first and guards the index. Postal voters are not absent, so
        // their votes are shown too.
        const bool shown =
            meeting::rowExists(row) && meeting::attendanceList[static_cast<std::size_t>(row)].attendanceState != meeting::AttendanceState::Absent;
        ui::drawCaptionBox(460, lineY(k), 70, shown ? rightAligned(meeting::rowVotes(row), 6) : std::string());
    }
}

// A total of 0 leaves the box blank.
void drawTotal() {
    ui::drawCaptionBox(460, 354, 70,
                       meeting::presentOrRepresentedVotes != 0 ? rightAligned(meeting::presentOrRepresentedVotes, 6) : std::string());
    ui::PointerHidden hidden;
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Bottom);
    gfx::setColor(ui::colour::TEXT);
    ui::drawText("Total", 430, 370);
}

void drawStateCells() {
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) drawStateCellsOfLine(k, rowOnLine(k));
}

// Names are left out because a change of state does not alter them. Proxy counts are redrawn for
// every line, since one toggle may affect another row.
void drawAfterStateChange() {
    drawProxyColumn();
    drawVotesColumn();
    drawTotal();
    drawStateCells();
}

void togglePresent(int line) {
    // The meeting rules decide whether the row may change; when they refuse, nothing is redrawn.
    if (meeting::togglePresentRow(rowOnLine(line))) drawAfterStateChange();
}

void toggleRepresented(int line) {
    if (meeting::toggleRepresentedRow(rowOnLine(line))) drawAfterStateChange();
}

void jumpToLetter(char letter) {
    attendanceScreen.listTop = static_cast<std::int16_t>(ui::topForLetter(letter, data::store.coownerCount, meeting::rowName));
    redrawPage();
}

void runAttendanceScreen() {
    // Marks, candidates and screen state are reset before the first drawing, which already reads
    // listTop and drawMode.
    clearVerificationMarks();
    drawCandidates.fill(0);
    drawCandidateCount = 0;
    attendanceScreen = AttendanceScreenState{};
    drawAttendanceScreen();
    // A button still down from what opened the screen is not a press on it.
    bool leftWasDown = ui::MouseState.buttons != 0;
    for (;;) {
        ui::pollMouse();
        // A press is the moment the left button alone goes down. Holding it does not repeat, so a
        // cell is toggled once per click.
        const bool press = ui::MouseState.buttons == 1 && !leftWasDown;
        if (press) onPress(ui::MouseState.x, ui::MouseState.y);

        // Tests the whole range of slots between the two, so the draw button's slot must lie
        // inside it.
        const int choice = ui::hitTestButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons,
                                              VERIFY_BUTTON_SLOT, RETURN_BUTTON_SLOT);
        if (choice == RETURN_BUTTON_SLOT) break;
        if (choice == VERIFY_BUTTON_SLOT) onVerifyButton();
        if (choice == DRAW_BUTTON_SLOT) onDrawButton();

        // A press already taken by a button must not open a field as well. The NP fields start at
        // x = 416, right of the R cells that end at 408, so onPress has not acted on it either.
        if (press && choice < 0) {
            const int field = ui::hitTestFields(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons,
                                                FIRST_PROXY_FIELD_SLOT, FIRST_PROXY_FIELD_SLOT + ui::LINES_PER_PAGE - 1);
            if (field >= 0) editProxyCount(field - FIRST_PROXY_FIELD_SLOT);
        }
        // Set again on each turn, because a box or a field run above may have left another default
        // behind.
        ui::setDefaultButton(RETURN_BUTTON_SLOT);
        // Taken after whatever ran: a box waits for the release of the press
        // that closed it, and the next press must count.
        leftWasDown = ui::MouseState.buttons != 0;
    }
    desk::drawDesktop();
}

}  // namespace attendance
