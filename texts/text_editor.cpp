// The full-screen text editor.  One key (or click) per pass; only what a key
// changes is redrawn: a cell for a move, a line for typing in insert mode or
// a deletion, a one-row scroll at the edges, the 20 rows for the rest.
#include "texts/text_editor.hpp"

#include <algorithm>

#include "desk/coownership_file.hpp"
#include "meeting/vote_state.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/number_text.hpp"
#include "platform/text_screen.hpp"
#include "ui/screen.hpp"

namespace texts {

int editorTopLine = 0;
int editorCursorRow = 1;
int editorColumn = 1;
bool insertMode = false;

int editorCurrentLine() { return editorTopLine + editorCursorRow; }

namespace {

namespace scan = input::scan;
using meeting::DeliberationVoteState;

// Text attributes: background in the high nibble, character colour in the low one.
constexpr std::uint8_t TITLE_ATTR = 0x1F;    // white on blue
constexpr std::uint8_t BAR_ATTR = 0x4F;      // white on red
constexpr std::uint8_t TEXT_ATTR = 0x1E;     // yellow on blue
constexpr std::uint8_t CURSOR_ATTR = 0x2E;   // yellow on green
constexpr std::uint8_t STATUS_ATTR = 0x4F;   // white on red
constexpr std::uint8_t KEYS_ATTR = 0x3F;     // white on cyan

// Screen rows (1-based) of the layout.
constexpr int TITLE_ROW = 2;
constexpr int BAR_ROW = 3;
constexpr int FIRST_TEXT_ROW = 4;   // text row r is screen row r + 3
constexpr int STATUS_ROW = 24;
constexpr int KEYS_ROW = 25;
constexpr int COLUMNS = textscreen::COLS;
constexpr int PAGE_DOWN_LAST_TOP = 399;

constexpr std::uint8_t TAB = 9;
constexpr std::uint8_t DEL_CHAR = 127;

constexpr std::string_view KEYS_QUORUM = " F1 Aide  F5 Importer quorum                                        ESC Quitter";
constexpr std::string_view KEYS_VOTE = " F1 Aide  F5 Importer vote    F6 accès vote                         ESC Quitter"_cp;
constexpr std::string_view KEYS_PLAIN = " F1 Aide                                                            ESC Quitter";
constexpr std::string_view OVERWRITE_LABEL = "Recouvrement";
constexpr std::string_view INSERT_LABEL = "Insertion   ";
static_assert(KEYS_QUORUM.size() == 79 && KEYS_VOTE.size() == 79 && KEYS_PLAIN.size() == 79);
static_assert(OVERWRITE_LABEL.size() == INSERT_LABEL.size());

const std::string BLANK_ROW(COLUMNS, ' ');
std::string shownStatus;   // what the status row shows, so an unchanged line is not written again

int screenRow(int textRow) { return textRow + FIRST_TEXT_ROW - 1; }

void writeRow(int row, std::string_view text, std::uint8_t attr) { textscreen::writeAt(0, row - 1, text, attr); }

void drawTextRow(int textRow) {
    writeRow(screenRow(textRow), lineText(editorText, editorTopLine + textRow), TEXT_ATTR);
}

void drawCursorCell(std::uint8_t attr) {
    const int col = editorColumn - 1, row = screenRow(editorCursorRow) - 1;
    textscreen::putCell(col, row, textscreen::cellAt(col, row).ch, attr);
}

std::string statusLine() {
    const bool caps = (input::shiftState() & input::SHIFT_CAPS) != 0;
    std::string s = " Ligne:" + numtext::rightAligned(editorCurrentLine(), 3) + " Colonne :" +
                    numtext::rightAligned(editorColumn, 3) + "    ";
    s += insertMode ? INSERT_LABEL : OVERWRITE_LABEL;
    s += "     ";
    s += caps ? "Majuscules" : "Minuscules";
    s.append(26, ' ');
    return s;
}

std::string_view keyLine(EditorMode mode) {
    switch (mode) {
    case EditorMode::WithQuorumImport: return KEYS_QUORUM;
    case EditorMode::WithVote: return KEYS_VOTE;
    case EditorMode::Plain: break;
    }
    return KEYS_PLAIN;
}

void fullRedraw() {
    ui::PointerHidden hidden;
    redrawTextRows();
    drawCursorCell(CURSOR_ATTR);
}

void showReadNotes() {
    const ReadNotes notes = editorTextNotes;
    editorTextNotes = {};
    if (notes.cut) {
        runTextBox(TextBox::TextTooLong);
        fullRedraw();
    }
    if (notes.unmapped) {
        runTextBox(TextBox::UnmappedCharacters);
        fullRedraw();
    }
}

// --- moves ----------------------------------------------------------------------

void moveRight() {
    if (editorColumn < EDITOR_LINE_WIDTH) {
        ++editorColumn;
    } else if (editorCursorRow < EDITOR_VISIBLE_ROWS) {
        editorColumn = 1;
        ++editorCursorRow;
    }
}

void moveLeft() {
    if (editorColumn > 1) {
        --editorColumn;
    } else if (editorCursorRow > 1) {
        editorColumn = EDITOR_LINE_WIDTH;
        --editorCursorRow;
    }
}

void moveDown() {
    if (editorCursorRow < EDITOR_VISIBLE_ROWS) {
        ++editorCursorRow;
    } else if (editorTopLine < EDITOR_MAX_TOP) {
        ++editorTopLine;
        ui::PointerHidden hidden;
        textscreen::scrollRows(FIRST_TEXT_ROW - 1, screenRow(EDITOR_VISIBLE_ROWS) - 1, textscreen::Scroll::Up, TEXT_ATTR);
        drawTextRow(EDITOR_VISIBLE_ROWS);
    }
}

void moveUp() {
    if (editorCursorRow > 1) {
        --editorCursorRow;
    } else if (editorTopLine >= 1) {
        --editorTopLine;
        ui::PointerHidden hidden;
        textscreen::scrollRows(FIRST_TEXT_ROW - 1, screenRow(EDITOR_VISIBLE_ROWS) - 1, textscreen::Scroll::Down, TEXT_ATTR);
        drawTextRow(1);
    }
}

// The next row after Enter or a line that typing filled.
void nextRow() {
    if (editorCursorRow < EDITOR_VISIBLE_ROWS) {
        ++editorCursorRow;
    } else if (editorTopLine < EDITOR_MAX_TOP) {
        ++editorTopLine;
        fullRedraw();
    }
}

void pageDown() {
    editorTopLine += EDITOR_VISIBLE_ROWS;
    if (editorTopLine + EDITOR_VISIBLE_ROWS >= EDITOR_LINE_COUNT) {
        editorTopLine = PAGE_DOWN_LAST_TOP;
        editorCursorRow = 1;
    }
    fullRedraw();
}

void pageUp() {
    editorTopLine = std::max(editorTopLine - EDITOR_VISIBLE_ROWS, 0);
    fullRedraw();
}

void clickAt(int x, int y) {
    editorColumn = std::min(x / 8 + 1, EDITOR_LINE_WIDTH);
    editorCursorRow = std::clamp(y / 8 - 2, 1, EDITOR_VISIBLE_ROWS);
}

// --- editing ------------------------------------------------------------------------

void deleteAtCursor() {
    deleteChar(editorText, editorCurrentLine(), editorColumn);
    ui::PointerHidden hidden;
    drawTextRow(editorCursorRow);
}

// What a typed character becomes: nothing for a control character other
// than Tab (a line end, Ctrl+Z or Esc in a text file would break it), a blank
// for character 255 (the non-breaking space, which would read as a line end).
bool typedCharacter(std::uint8_t ch, char& out) {
    if ((ch < 32 && ch != TAB) || ch == DEL_CHAR) return false;
    out = ch == static_cast<std::uint8_t>(LINE_END_MARK) ? BLANK : static_cast<char>(ch);
    return true;
}

void typeCharacter(char c) {
    const int line = editorCurrentLine();
    {
        ui::PointerHidden hidden;
        if (insertMode) {
            insertChar(editorText, line, editorColumn, c);
            drawTextRow(editorCursorRow);
        } else {
            putChar(editorText, line, editorColumn, c);
            textscreen::writeAt(editorColumn - 1, screenRow(editorCursorRow) - 1, std::string_view(&c, 1), TEXT_ATTR);
        }
    }
    if (editorColumn < EDITOR_LINE_WIDTH) {
        ++editorColumn;
    } else if (line < EDITOR_LINE_COUNT) {
        // The line runs on: saving keeps it one line of the file with the next.
        editorText.continues[static_cast<std::size_t>(line)] = true;
        editorColumn = 1;
        nextRow();
    }
}

// --- imports ----------------------------------------------------------------------------

// A paragraph longer than the editor takes one (the buildings of a vote on
// eighty of them) would lose its end: it goes in as several, each cut at the
// last blank that keeps it within the limit.
void addResultParagraph(std::vector<ImportItem>& items, std::string_view p) {
    while (p.size() > static_cast<std::size_t>(PARAGRAPH_MAX)) {
        std::size_t cut = p.rfind(BLANK, PARAGRAPH_MAX);
        if (cut == std::string_view::npos || cut == 0) cut = PARAGRAPH_MAX;
        items.push_back({std::string(p.substr(0, cut)), 0});
        p.remove_prefix(p[cut] == BLANK ? cut + 1 : cut);
    }
    if (!p.empty()) items.push_back({std::string(p), 0});
}

DeliberationVoteState voteStateOf(const EditorSession& session) {
    return session.voteState != nullptr ? *session.voteState : DeliberationVoteState::NoVote;
}

void importVoteResult(const EditorSession& session) {
    if (!runTextBox(TextBox::ImportVoteResult)) return;
    std::vector<ImportItem> items;
    if (session.voteResult != nullptr)
        for (const std::string& p : session.voteResult()) addResultParagraph(items, p);
    // A result that found no room stays to be imported once room is made.
    if (importAtCursor(items) && session.voteState != nullptr) *session.voteState = DeliberationVoteState::VoteImported;
}

void pressF5(const EditorSession& session) {
    if (session.mode == EditorMode::WithQuorumImport) {
        if (runTextBox(TextBox::ImportQuorum)) importQuorumText();
        fullRedraw();
    } else if (session.mode == EditorMode::WithVote) {
        if (voteStateOf(session) == DeliberationVoteState::VoteDone) {
            importVoteResult(session);
            fullRedraw();
        } else if (voteStateOf(session) == DeliberationVoteState::VoteImported) {
            runTextBox(TextBox::AlreadyImported);
            fullRedraw();
        }
    }
}

// F6 in WithVote mode: true when the editing ends for the vote.
bool pressF6(const EditorSession& session) {
    switch (voteStateOf(session)) {
    case DeliberationVoteState::NoVote: return true;
    case DeliberationVoteState::VoteDone: {
        const bool discard = runTextBox(TextBox::DiscardVote);
        if (!discard) fullRedraw();
        return discard;
    }
    case DeliberationVoteState::VoteImported:
        runTextBox(TextBox::OneVoteOnly);
        fullRedraw();
        return false;
    }
    return false;
}

// A command key: true when the scan code is one (its character is then not typed).
bool runCommand(std::uint8_t code, const EditorSession& session) {
    switch (code) {
    case scan::RIGHT: moveRight(); return true;
    case scan::LEFT: moveLeft(); return true;
    case scan::DOWN: moveDown(); return true;
    case scan::UP: moveUp(); return true;
    case scan::PGDN: pageDown(); return true;
    case scan::PGUP: pageUp(); return true;
    case scan::ENTER:
        editorColumn = 1;
        nextRow();
        return true;
    case scan::BACKSPACE:
        moveLeft();
        deleteAtCursor();
        return true;
    case scan::DEL: deleteAtCursor(); return true;
    case scan::INS: insertMode = !insertMode; return true;
    case scan::F1:
        showHelpBox(session.mode);
        fullRedraw();
        return true;
    case scan::F2:
        blankLine(editorText, editorCurrentLine());
        fullRedraw();
        return true;
    case scan::F3:
        removeLine(editorText, editorCurrentLine());
        fullRedraw();
        return true;
    case scan::F4:
        // Line 420 would be lost: only a blank one makes room.
        if (isBlankLine(editorText, EDITOR_LINE_COUNT)) {
            insertBlankLine(editorText, editorCurrentLine());
            fullRedraw();
        }
        return true;
    case scan::F5: pressF5(session); return true;
    case scan::F6:
    case scan::ESC:
    case scan::CTRL_LEFT:
    case scan::CTRL_RIGHT: return true;
    default: return false;
    }
}

void enterTextMode() {
    gfx::restoreCrtMode();
    textscreen::setCursorShape(textscreen::CursorShape::Hidden);
    textscreen::setTextAttr(TITLE_ATTR);
    textscreen::clrScr();
    ui::showMouse();
}

}  // namespace

void refreshStatusLine() {
    std::string s = statusLine();
    if (s == shownStatus) return;
    writeRow(STATUS_ROW, s, STATUS_ATTR);
    shownStatus = std::move(s);
}

void redrawTextRows() {
    for (int r = 1; r <= EDITOR_VISIBLE_ROWS; ++r) drawTextRow(r);
}

void drawEditorScreen(std::string_view title, EditorMode mode) {
    ui::PointerHidden hidden;
    writeRow(1, BLANK_ROW, TITLE_ATTR);
    writeRow(TITLE_ROW, BLANK_ROW, TITLE_ATTR);
    std::string heading = "EDITEUR DE TEXTE  " + std::string(title);
    const int start = std::max(40 - static_cast<int>(heading.size()) / 2, 1);
    textscreen::writeAt(start - 1, TITLE_ROW - 1, heading, TITLE_ATTR);
    writeRow(BAR_ROW, BLANK_ROW, BAR_ATTR);
    redrawTextRows();
    shownStatus.clear();
    refreshStatusLine();
    writeRow(KEYS_ROW, BLANK_ROW, KEYS_ATTR);
    writeRow(KEYS_ROW, keyLine(mode), KEYS_ATTR);
    drawCursorCell(CURSOR_ATTR);
}

PassEnd editorPass(const EditorInput& in, const EditorSession& session) {
    std::uint8_t ch = in.ch;
    std::uint8_t code = in.scan;
    // A key that gives a character above the blank is that character, whatever
    // its scan code: keypad digits with Num Lock are typed, not taken as arrows.
    if (ch > 32) code = 0;
    {
        ui::PointerHidden hidden;
        drawCursorCell(TEXT_ATTR);
    }
    if (in.click) {
        clickAt(in.mouseX, in.mouseY);
        ch = 0;
    }
    if (code != 0 && runCommand(code, session)) ch = 0;
    char typed = 0;
    if (code != scan::ESC && ch != 0 && typedCharacter(ch, typed)) typeCharacter(typed);
    {
        ui::PointerHidden hidden;
        drawCursorCell(CURSOR_ATTR);
    }
    if (code == scan::ESC) return PassEnd::Escape;
    if (code == scan::F6 && session.mode == EditorMode::WithVote && pressF6(session)) return PassEnd::ToVote;
    return PassEnd::Continue;
}

EditorExit runTextEditor(const EditorSession& session) {
    enterTextMode();
    editorColumn = 1;
    editorCursorRow = 1;
    editorTopLine = 0;
    insertMode = false;
    drawEditorScreen(session.title, session.mode);
    showReadNotes();

    PassEnd end = PassEnd::Continue;
    while (end == PassEnd::Continue) {
        ui::flushKeys();
        EditorInput in;
        for (;;) {
            refreshStatusLine();
            // The pointer first, then the key: a key that arrives while the
            // pointer is read is taken in the same pass, not flushed by the next.
            ui::pollMouse();
            in.ch = ui::pollKey();
            in.scan = ui::lastScanCode;
            in.click = (ui::MouseState.buttons & 1) != 0;
            if (in.ch != 0 || in.scan != 0 || in.click) break;
        }
        in.mouseX = ui::MouseState.x;
        in.mouseY = ui::MouseState.y;
        end = editorPass(in, session);
    }

    desk::reenterGraphics();
    ui::showMouse();
    const bool toVote = end == PassEnd::ToVote;
    ui::lastScanCode = toVote ? scan::F6 : scan::ESC;
    return toVote ? EditorExit::ToVote : EditorExit::Escape;
}

bool importAtCursor(std::span<const ImportItem> items) {
    int needed = 0;
    for (const ImportItem& item : items) needed += paragraphLineCount(item.paragraph) + item.linesLeftAfter;
    const int at = editorCurrentLine();
    if (!importItems(editorText, at, items)) {
        runTextBox(TextBox::NoRoomForImport);
        return false;
    }
    importLine = at + needed;
    return !items.empty();
}

}  // namespace texts
