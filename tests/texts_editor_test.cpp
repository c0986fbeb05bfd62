// The text editor, one key at a time: its screen, its moves and edits, the
// boxes of its function keys and the imports, checked on the 80 x 25 cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attendance_fixture.hpp"
#include "data/settings.hpp"
#include "meeting/vote_state.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/text_screen.hpp"
#include "tests/support/scripted_input.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_editor.hpp"
#include "texts/text_file.hpp"
#include "ui/screen.hpp"

namespace {

using meeting::DeliberationVoteState;
using texts::EditorMode;
using texts::LINE_END_MARK;
namespace scan = input::scan;

// The mark as a one-character string, so that it can be joined to an expected line with +. It
// fills a cell on the screen, but formatText writes a line end in its place.
const std::string M(1, LINE_END_MARK);

// Screen row r (1-based), its 80 characters.
std::string screenRow(int r) {
    // The raw bytes of the cells are collected without conversion, so an expected accent or box
    // character has to be the single CP437 byte, which is what the _cp literals give. Blanks are
    // kept, hence padded() on the other side of most comparisons.
    std::string s;
    for (int c = 0; c < textscreen::COLS; ++c) s += static_cast<char>(textscreen::cellAt(c, r - 1).ch);
    return s;
}
// Takes the column first, both numbers 1-based, where cellAt counts from 0.
std::uint8_t attrAt(int col, int row) { return textscreen::cellAt(col - 1, row - 1).attr; }
// Takes a line of the buffer, 1 to 420, not a row of the screen. Trailing blanks are cut, so a
// blank line equals "" and a blank at column 80 is lost; a test that cares about those blanks
// reads lineText itself.
std::string line(int n) { return std::string(texts::trimTrailingBlanks(texts::lineText(texts::editorText, n))); }
std::string padded(std::string_view s, std::size_t width = 80) {
    std::string out(s);
    // resize also shortens: an expected text longer than the width would lose its end here without
    // a word.
    out.resize(width, ' ');
    return out;
}

// Feeds keys and clicks straight to editorPass, one pass each, so a test can look at the state
// between two keys. That state lives in globals of texts, not in the session, which is why start()
// has to set it back.
struct Editor : ::testing::Test {
    texts::EditorSession session;
    // The session holds a pointer to this member, so a test can set the state beforehand and read
    // what the editor made of it. Each test has its own fixture object and so begins with NoVote.
    DeliberationVoteState vote = DeliberationVoteState::NoVote;   // a deliberation's, for WithVote

    void SetUp() override {
        // Graphics mode has to be on first, because start() goes from there to the text screen
        // with restoreCrtMode.
        gfx::initGraph();
        start(EditorMode::WithQuorumImport);
    }
    // The editor's screen as runTextEditor opens it, without its loop.
    void start(EditorMode m, std::string_view title = "ORDRE DU JOUR") {
        session = {.title = title, .mode = m, .voteState = &vote};
        gfx::restoreCrtMode();
        texts::editorTopLine = 0;
        texts::editorCursorRow = 1;
        texts::editorColumn = 1;
        texts::insertMode = false;
        texts::drawEditorScreen(title, m);
    }
    texts::PassEnd key(std::uint8_t ch, std::uint8_t code) { return texts::editorPass({ch, code}, session); }
    // Character 0 stands for a key that gives no character, so the editor goes by the scan code.
    // With a character other than 0 the same scan code can be typing, as the keypad digits show.
    texts::PassEnd press(std::uint8_t code) { return key(0, code); }
    void type(std::string_view text) {
        for (char c : text) key(static_cast<std::uint8_t>(c), input::scanCodeOfChar(c));
    }
    // A pass with no key, only the mouse flag and a position in driver units of 8 by 8 to a cell,
    // not in columns and rows.
    void click(int x, int y) { texts::editorPass({0, 0, true, x, y}, session); }
    // Puts the cursor somewhere without going through moves. The rows are redrawn because setting
    // the globals changes nothing on the screen, and the tests read the cells.
    void at(int top, int row, int column) {
        texts::editorTopLine = top;
        texts::editorCursorRow = row;
        texts::editorColumn = column;
        texts::redrawTextRows();
    }
    static std::string status() {
        // The status row is refreshed here because no editor loop runs in these tests to do it.
        texts::refreshStatusLine();
        return screenRow(24);
    }
};

// --- the screen -------------------------------------------------------------------

TEST_F(Editor, AFreshStartShowsTheTitleTheTextTheStatusAndTheKeys) {
    texts::setLine(texts::editorText, 1, "Premier point" + M, false);
    texts::setLine(texts::editorText, 20, "vingt", false);
    texts::setLine(texts::editorText, 21, "hors de vue", false);
    // SetUp has already drawn an empty text; the lines set since then appear only with a new
    // drawing.
    start(EditorMode::WithQuorumImport);
    EXPECT_EQ(screenRow(1), padded(""));
    // "EDITEUR DE TEXTE  ORDRE DU JOUR" has 31 characters: from column 40 - 15.
    EXPECT_EQ(screenRow(2), padded(std::string(24, ' ') + "EDITEUR DE TEXTE  ORDRE DU JOUR"));
    EXPECT_EQ(attrAt(25, 2), 0x1F);
    EXPECT_EQ(screenRow(3), padded(""));
    // Only the background half of the attribute is compared, since a blank bar shows no
    // foreground.
    for (int c : {1, 40, 80}) EXPECT_EQ(attrAt(c, 3) & 0xF0, 0x40) << "the red bar, column " << c;
    EXPECT_EQ(screenRow(4), padded("Premier point" + M));
    EXPECT_EQ(screenRow(23), padded("vingt"));
    EXPECT_EQ(attrAt(2, 4), 0x1E) << "yellow on blue";
    // Compared with the cell beside it, 0x1E, only the background differs: the cursor keeps the
    // yellow of the text.
    EXPECT_EQ(attrAt(1, 4), 0x2E) << "the cursor: line 1, column 1, on green";
    EXPECT_EQ(status(), " Ligne:  1 Colonne :  1    Recouvrement     Minuscules" + std::string(26, ' '));
    EXPECT_EQ(attrAt(1, 24), 0x4F);
    EXPECT_EQ(screenRow(25), padded(" F1 Aide  F5 Importer quorum                                        ESC Quitter"));
    EXPECT_EQ(attrAt(80, 25), 0x3F) << "the whole key row is cyan";
}

TEST_F(Editor, TheKeyLineAndTheTitleFollowTheCaller) {
    // The title row is centred on the fixed words plus the title: 18 + 12 characters make 30, so
    // the row starts at column 40 - 15 = 25, after 24 blanks. A trailing blank in a title counts
    // too: 18 + 20 make 38 and start at column 21.
    struct Case { EditorMode mode; std::string_view title; std::string row2; std::string keys; };
    const Case CASES[] = {
        {EditorMode::WithVote, "DELIBERATION", std::string(24, ' ') + "EDITEUR DE TEXTE  DELIBERATION",
         std::string(" F1 Aide  F5 Importer vote    F6 accès vote                         ESC Quitter"_cp)},
        {EditorMode::Plain, "FERMETURE DE SEANCE ", std::string(20, ' ') + "EDITEUR DE TEXTE  FERMETURE DE SEANCE ",
         " F1 Aide                                                            ESC Quitter"},
        {EditorMode::Plain, "", std::string(30, ' ') + "EDITEUR DE TEXTE  ",
         " F1 Aide                                                            ESC Quitter"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.title));
        start(c.mode, c.title);
        EXPECT_EQ(screenRow(2), padded(c.row2));
        EXPECT_EQ(screenRow(25), padded(c.keys));
    }
}

TEST_F(Editor, TheStatusLineFollowsTheCursorTheModeAndCapsLock) {
    at(380, 20, 80);
    press(scan::INS);
    // "Insertion" with 8 blanks takes the same 17 cells as "Recouvrement" with 5, so the word
    // after it stays in its column and nothing of the longer word is left behind.
    EXPECT_EQ(status(), " Ligne:400 Colonne : 80    Insertion        Minuscules" + std::string(26, ' '));
    input::setShiftState(input::SHIFT_CAPS);
    press(scan::LEFT);
    EXPECT_EQ(status(), " Ligne:400 Colonne : 79    Insertion        Majuscules" + std::string(26, ' '));
    EXPECT_EQ(status().size(), 80u);
}

// --- moves ----------------------------------------------------------------------------

TEST_F(Editor, ArrowsPageKeysAndEnterStayWithinTheirBounds) {
    // Each case gives the top line, row and column before the key and the three values wanted
    // after it.
    struct Case {
        const char* what;
        int top, row, column;
        std::uint8_t code;
        int wantTop, wantRow, wantColumn;
    };
    const Case CASES[] = {
        {"Right", 0, 3, 10, scan::RIGHT, 0, 3, 11},
        {"Right at column 80 goes to the next row", 0, 3, 80, scan::RIGHT, 0, 4, 1},
        {"Right at row 20, column 80 does nothing", 5, 20, 80, scan::RIGHT, 5, 20, 80},
        {"Left at column 1 goes to the row above", 0, 3, 1, scan::LEFT, 0, 2, 80},
        {"Left at row 1, column 1 does nothing", 7, 1, 1, scan::LEFT, 7, 1, 1},
        {"Down", 0, 3, 5, scan::DOWN, 0, 4, 5},
        {"Down at row 20 scrolls", 10, 20, 5, scan::DOWN, 11, 20, 5},
        {"Down at row 20 with the top at 400 does nothing", 400, 20, 5, scan::DOWN, 400, 20, 5},
        {"Up at row 1 scrolls back", 10, 1, 5, scan::UP, 9, 1, 5},
        {"Up at row 1 with the top at 0 does nothing", 0, 1, 5, scan::UP, 0, 1, 5},
        {"Page Down", 0, 7, 5, scan::PGDN, 20, 7, 5},
        {"Page Down from 380 stops at 399 on row 1", 380, 7, 5, scan::PGDN, 399, 1, 5},
        {"Page Down from 379", 379, 7, 5, scan::PGDN, 399, 7, 5},
        {"Page Up", 40, 7, 5, scan::PGUP, 20, 7, 5},
        {"Page Up from 10 gives 0, the row kept", 10, 7, 5, scan::PGUP, 0, 7, 5},
        {"Enter", 0, 3, 17, scan::ENTER, 0, 4, 1},
        {"Enter at row 20 moves the text", 3, 20, 17, scan::ENTER, 4, 20, 1},
        {"Enter at row 20 with the top at 400", 400, 20, 17, scan::ENTER, 400, 20, 1},
        {"Ctrl+Left does nothing", 0, 3, 10, scan::CTRL_LEFT, 0, 3, 10},
        {"Ctrl+Right does nothing", 0, 3, 10, scan::CTRL_RIGHT, 0, 3, 10},
        {"Home does nothing", 0, 3, 10, scan::HOME, 0, 3, 10},
        {"End does nothing", 0, 3, 10, scan::END, 0, 3, 10},
        {"F6 outside a deliberation does nothing", 0, 3, 10, scan::F6, 0, 3, 10},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // Sets the full position anew, so a case does not depend on where the one before it ended.
        at(c.top, c.row, c.column);
        EXPECT_EQ(press(c.code), texts::PassEnd::Continue);
        EXPECT_EQ(texts::editorTopLine, c.wantTop);
        EXPECT_EQ(texts::editorCursorRow, c.wantRow);
        EXPECT_EQ(texts::editorColumn, c.wantColumn);
        // Text row 1 is screen row 4, hence the + 3.
        EXPECT_EQ(attrAt(c.wantColumn, c.wantRow + 3), 0x2E) << "the cursor is drawn where it went";
        // The buffer stays blank through the whole table, so a move key taken for a character
        // would show here.
        EXPECT_TRUE(texts::isAllBlank(texts::editorText)) << "moves change no text";
    }
}

TEST_F(Editor, ScrollingShowsTheLinesThatComeIn) {
    for (int n = 1; n <= 30; ++n) texts::setLine(texts::editorText, n, "ligne " + std::to_string(n), false);
    at(0, 20, 1);
    press(scan::DOWN);
    EXPECT_EQ(screenRow(4), padded("ligne 2"));
    EXPECT_EQ(screenRow(23), padded("ligne 21"));
    at(5, 1, 1);
    press(scan::UP);
    EXPECT_EQ(screenRow(4), padded("ligne 5"));
    EXPECT_EQ(screenRow(23), padded("ligne 24"));
    press(scan::PGDN);
    EXPECT_EQ(screenRow(4), padded("ligne 25"));
}

TEST_F(Editor, AClickPlacesTheCursorOnTheCellInDriverUnits) {
    struct Case { const char* what; int x, y, row, column; };
    // The column is x / 8 + 1 and the row is y / 8 - 2, held between 1 and 20. So (72, 40) gives
    // column 10 and row 3, y = 0 gives -2 and is raised to 1, and y = 184 gives 21 and is lowered
    // to 20.
    const Case CASES[] = {
        {"the first text cell, screen row 4", 0, 24, 1, 1},
        {"cell (10, 6)", 72, 40, 3, 10},
        {"within a cell", 79, 47, 3, 10},
        {"above the text rows", 100, 0, 1, 13},
        {"the last text row", 632, 176, 20, 80},
        {"the status row reaches row 20", 0, 184, 20, 1},
        {"the bottom of the range", 639, 199, 20, 80},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // No case expects row 10 or column 40, so a click that did nothing would fail.
        at(30, 10, 40);
        click(c.x, c.y);
        EXPECT_EQ(texts::editorCursorRow, c.row);
        EXPECT_EQ(texts::editorColumn, c.column);
        EXPECT_EQ(texts::editorTopLine, 30) << "a click does not scroll";
    }
}

// --- typing ------------------------------------------------------------------------------

TEST_F(Editor, TypingPastColumn80GoesOnOnTheNextLineAsOneFileLine) {
    // One character more than a line holds: the 80th moves the cursor to the next line, and the b
    // lands there.
    const std::string text = std::string(80, 'a') + "b";
    type(text);
    EXPECT_EQ(line(1), std::string(80, 'a'));
    EXPECT_EQ(line(2), "b");
    EXPECT_EQ(texts::editorCursorRow, 2);
    EXPECT_EQ(texts::editorColumn, 2);
    EXPECT_EQ(screenRow(5), padded("b"));
    EXPECT_EQ(texts::formatText(texts::editorText), text + "\r\n");
}

TEST_F(Editor, TwoTypedLinesStayTwoLines) {
    type("Premier point");
    press(scan::ENTER);
    type("Second point");
    EXPECT_EQ(texts::formatText(texts::editorText), "Premier point\r\nSecond point\r\n");
}

TEST_F(Editor, EnterNeitherSplitsNorInserts) {
    texts::setLine(texts::editorText, 1, "une ligne", false);
    texts::setLine(texts::editorText, 2, "la suivante", false);
    at(0, 1, 4);
    // Enter in the middle of a line only moves the cursor; the characters to its right stay on
    // their line.
    press(scan::ENTER);
    EXPECT_EQ(line(1), "une ligne");
    EXPECT_EQ(line(2), "la suivante");
}

TEST_F(Editor, InsertModePushesTheLineRightAndLosesColumn80) {
    const std::string full = "A" + std::string(78, '.') + "Z";
    texts::setLine(texts::editorText, 1, full, false);
    at(0, 1, 1);
    press(scan::INS);
    type("*");
    EXPECT_EQ(line(1), "*A" + std::string(78, '.'));
    EXPECT_EQ(screenRow(4), "*A" + std::string(78, '.'));
    // The second INS goes back to overwriting with the cursor on column 2, so the # replaces the A
    // and the dots stay where they are.
    press(scan::INS);
    type("#");
    EXPECT_EQ(line(1), "*#" + std::string(78, '.')) << "overwrite again";
}

TEST_F(Editor, BackspaceAndDeleteTakeOutOneCharacter) {
    // The Y sits at column 80, the cell Backspace reaches from column 1 of the row below.
    texts::setLine(texts::editorText, 4, std::string(79, 'x') + "Y", false);
    texts::setLine(texts::editorText, 5, "abc", false);
    at(0, 5, 1);
    press(scan::BACKSPACE);
    EXPECT_EQ(texts::editorCursorRow, 4);
    EXPECT_EQ(texts::editorColumn, 80);
    EXPECT_EQ(line(4), std::string(79, 'x')) << "the character at column 80 of row 4 went";
    EXPECT_EQ(line(5), "abc") << "lines are never joined";

    // There is no row above here, so Backspace cannot step back and removes the character it
    // stands on, as Delete would.
    texts::setLine(texts::editorText, 1, "abc", false);
    at(0, 1, 1);
    press(scan::BACKSPACE);
    EXPECT_EQ(line(1), "bc") << "at row 1, column 1 the character under the cursor";
    EXPECT_EQ(texts::editorColumn, 1);
    at(0, 1, 2);
    // Delete at column 2 takes the c out of "bc" and leaves the cursor in place, where Backspace
    // would have moved it left.
    press(scan::DEL);
    EXPECT_EQ(line(1), "b");
    EXPECT_EQ(texts::editorColumn, 2);
    EXPECT_EQ(screenRow(4), padded("b"));
}

TEST_F(Editor, KeypadDigitsAreTypedNotTakenAsMoves) {
    at(0, 5, 10);
    // With Num Lock on, the keypad sends the arrow's scan code together with a digit. The
    // character has to be looked at first, or the 8 would move the cursor up.
    key('8', scan::UP);
    key('2', scan::DOWN);
    key('5', 0x4C);
    EXPECT_EQ(line(5), std::string(9, ' ') + "825");
    EXPECT_EQ(texts::editorCursorRow, 5);
}

TEST_F(Editor, WhatNoTextFileMayHoldIsNeverTyped) {
    // An empty typed means the key must be refused: no change of text and no step of the cursor.
    struct Case { const char* what; std::uint8_t ch, code; std::string typed; };
    const Case CASES[] = {
        {"Tab is a character", 9, scan::TAB, "\t"},
        {"Ctrl+Z", 26, 0x2C, ""},
        {"Ctrl+J (a line feed)", 10, 0x24, ""},
        {"Ctrl+M (a carriage return)", 13, 0x32, ""},
        {"Ctrl+[ (an escape)", 27, 0x1A, ""},
        {"Ctrl+Backspace", 127, scan::BACKSPACE, ""},
        {"a non-breaking space is a blank", 255, 0x39, " "},
        {"a letter", 0x82, 0x12, "\x82"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // The cases share one buffer, so each starts from a clean line with two dots.
        texts::clearEditorText();
        texts::setLine(texts::editorText, 1, "..", false);
        at(0, 1, 1);
        EXPECT_EQ(key(c.ch, c.code), texts::PassEnd::Continue);
        // A character that is taken overwrites the first dot and leaves the second; after a
        // refused key both dots are still there.
        EXPECT_EQ(texts::lineText(texts::editorText, 1).substr(0, 2), c.typed.empty() ? ".." : c.typed + ".");
        EXPECT_EQ(texts::editorColumn, c.typed.empty() ? 1 : 2);
    }
}

TEST_F(Editor, TypingInTheLastCellOfTheBufferStaysThere) {
    texts::setLine(texts::editorText, 420, "debut", false);
    at(400, 20, 79);
    type("xyz");
    EXPECT_EQ(texts::lineText(texts::editorText, 420), padded("debut", 78) + "xz");
    EXPECT_EQ(texts::editorColumn, 80);
    EXPECT_EQ(texts::editorCursorRow, 20);
    EXPECT_EQ(texts::editorTopLine, 400);
    EXPECT_FALSE(texts::editorText.continues[420]);

    // One line higher, the cursor goes on to line 420.
    at(400, 19, 80);
    type("q");
    EXPECT_EQ(texts::editorCursorRow, 20);
    EXPECT_EQ(texts::editorColumn, 1);
}

TEST_F(Editor, TypingOnRow20MovesTheTextUp) {
    at(0, 20, 80);
    type("ab");
    EXPECT_EQ(texts::editorTopLine, 1);
    EXPECT_EQ(texts::editorCursorRow, 20);
    EXPECT_EQ(line(20), std::string(79, ' ') + "a");
    EXPECT_EQ(line(21), "b");
    EXPECT_EQ(screenRow(23), padded("b"));
}

// --- line keys -------------------------------------------------------------------------------

TEST_F(Editor, TheLineKeysClearRemoveAndInsertLines) {
    for (int n = 1; n <= 5; ++n) texts::setLine(texts::editorText, n, "L" + std::to_string(n), false);
    at(0, 2, 5);
    press(scan::F2);
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(line(3), "L3");
    press(scan::F3);
    EXPECT_EQ(line(2), "L3");
    EXPECT_EQ(line(4), "L5");
    EXPECT_EQ(screenRow(5), padded("L3"));
    press(scan::F4);
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(line(3), "L3");
    EXPECT_EQ(texts::editorCursorRow, 2);
    EXPECT_EQ(texts::editorColumn, 5);
}

TEST_F(Editor, F3OnLine420LeavesItBlankAndF4NeverPushesTextOut) {
    // These accents are not converted to CP437: the bytes are only put in and read back, and no
    // cell is compared with them.
    texts::setLine(texts::editorText, 420, "dernière", false);
    at(400, 20, 1);
    press(scan::F3);
    EXPECT_TRUE(texts::isBlankLine(texts::editorText, 420));

    texts::setLine(texts::editorText, 1, "premier", false);
    texts::setLine(texts::editorText, 420, "dernière", false);
    at(0, 1, 1);
    press(scan::F4);
    EXPECT_EQ(line(1), "premier") << "line 420 holds text: nothing moves";
    EXPECT_EQ(line(420), "dernière");

    texts::blankLine(texts::editorText, 420);
    texts::setLine(texts::editorText, 419, "avant-dernière", false);
    press(scan::F4);
    EXPECT_EQ(line(1), "");
    EXPECT_EQ(line(2), "premier");
    EXPECT_EQ(line(420), "avant-dernière");
}

// --- function keys with boxes, through the editor's own loop ------------------------------------

// Keys for runTextEditor.  The editor empties the keyboard before each key
// it waits for, as the BIOS loop did; a key delivered while it draws its
// screen would be lost there, so the first one waits for that first flush.
struct EditorKeys : scripted::Session {
    EditorKeys() {
        until([] { return input::flushing(); });
    }
};

// Runs the whole editor, loop and boxes included. A box blocks inside runTextEditor, so what it
// shows has to be captured by a step of the script and checked after the editor has returned.
struct EditorRun : Editor {
    // The text rows and the box rows while a box waits.
    std::vector<std::string> boxRows;
    void snapshotBox(int first, int last) {
        // Only the last capture is kept. A test with two boxes copies boxRows away in a step
        // between the two snapshots.
        boxRows.clear();
        for (int r = first; r <= last; ++r) boxRows.push_back(screenRow(r));
    }
    // Queues the capture and does not take it now: it runs when the script gets that far, after
    // the key that opened the box. The row numbers are captured by value because they are gone by
    // then. Returning the session lets further steps be chained.
    scripted::Session& snapshot(scripted::Session& s, int first = 8, int last = 14) {
        return s.then([this, first, last] { snapshotBox(first, last); });
    }
    // The box is 41 cells wide: 19 + 41 + 20 make the 80 of a row. Text of another width would not
    // match.
    static std::string boxRow(std::string_view cp) { return std::string(19, ' ') + std::string(cp) + std::string(20, ' '); }
    // The editor of a deliberation, on this test's vote.
    texts::EditorExit deliberate(texts::VoteResultText result = nullptr) {
        return texts::runTextEditor(
            {.title = "DELIBERATION", .mode = EditorMode::WithVote, .voteState = &vote, .voteResult = result});
    }
};

TEST_F(EditorRun, HelpBoxesShowTheKeysOfTheMode) {
    struct Case { EditorMode mode; std::string row11, row12; };
    // The help box is 61 cells wide and stands after 9 blanks. Rows a mode has no key for are
    // blank inside the frame, so the box has one height in each mode.
    const std::string empty("║                                                           ║"_cp);
    const Case CASES[] = {
        {EditorMode::WithQuorumImport, std::string("║   F5  Transférer le quorum dans l'éditeur                 ║"_cp), empty},
        {EditorMode::WithVote, std::string("║   F5  Transférer les résultats du vote dans l'éditeur     ║"_cp),
         std::string("║   F6  Accéder au vote                                     ║"_cp)},
        {EditorMode::Plain, empty, empty},
    };
    for (const Case& c : CASES) {
        texts::setLine(texts::editorText, 3, "du texte sous la boîte", false);
        EditorKeys s;
        std::vector<std::string> during;
        s.ext(scan::F1);
        // Row 6 is captured a second time after the box has closed, hence the copy into during.
        // Entry i of during is screen row 6 + i.
        snapshot(s, 6, 17).then([&] { during = boxRows; }).key('x', 0x2D);
        snapshot(s, 6, 6).esc();
        EXPECT_EQ(texts::runTextEditor({.title = "AIDE", .mode = c.mode}), texts::EditorExit::Escape);
        ASSERT_EQ(during.size(), 12u);
        auto inBox = [](std::string_view cp) { return std::string(9, ' ') + std::string(cp) + std::string(10, ' '); };
        EXPECT_EQ(during[0].substr(9, 61), std::string("╔═════════════════ Commandes de l'éditeur ══════════════════╗"_cp));
        EXPECT_EQ(during[1], inBox("║   F1  Aide                                                ║"_cp));
        EXPECT_EQ(during[4].substr(9, 61), std::string("║   F4  Insérer une ligne                                   ║"_cp));
        EXPECT_EQ(during[5].substr(9, 61), c.row11);
        EXPECT_EQ(during[6].substr(9, 61), c.row12);
        EXPECT_EQ(during[8].substr(9, 61), std::string("║   Delete     Effacer caractère à l'emplacement du curseur ║"_cp));
        EXPECT_EQ(during[11].substr(9, 61), std::string("╚═══════════════════════════════════════════════════════════╝"_cp));
        EXPECT_EQ(boxRows[0], padded("du texte sous la boîte")) << "the box is gone once a key was pressed";
        // Steps left over would mean that the editor closed before it had read the whole script.
        EXPECT_TRUE(s.allUsed());
        // runTextEditor leaves the text in the buffer, and the next mode would find it there.
        texts::clearEditorText();
    }
}

TEST_F(EditorRun, EscapeLeavesForTheGraphicsScreenWithEscapeInTheScanCode) {
    EditorKeys s;
    s.type("Bonjour").esc();
    EXPECT_EQ(texts::runTextEditor({.title = "ORDRE DU JOUR", .mode = EditorMode::WithQuorumImport}),
              texts::EditorExit::Escape);
    EXPECT_EQ(ui::lastScanCode, scan::ESC);
    EXPECT_TRUE(gfx::inGraphicsMode());
    EXPECT_EQ(line(1), "Bonjour") << "the text stays in the buffer";
    // The next start begins at line 1, column 1, overwriting.
    EditorKeys again;
    again.then([this] { snapshotBox(24, 24); }).esc();
    // Set to the opposite of what is expected: the status row can show "Recouvrement" only if the
    // start itself resets the mode. The cursor had likewise been left behind "Bonjour".
    texts::insertMode = true;
    texts::runTextEditor({.title = "ORDRE DU JOUR", .mode = EditorMode::WithQuorumImport});
    EXPECT_EQ(boxRows[0], " Ligne:  1 Colonne :  1    Recouvrement     Minuscules" + std::string(26, ' '));
}

TEST_F(EditorRun, F6WithoutAVoteLeavesAtOnce) {
    EditorKeys s;
    // With NoVote there is nothing to discard, so no box opens and the script needs no answer.
    s.ext(scan::F6);
    EXPECT_EQ(deliberate(), texts::EditorExit::ToVote);
    EXPECT_EQ(ui::lastScanCode, scan::F6);
}

TEST_F(EditorRun, F6AfterAVoteAsksBeforeDiscardingIt) {
    vote = DeliberationVoteState::VoteDone;
    EditorKeys s;
    s.ext(scan::F6);
    snapshot(s);
    // The x leaves the box open and the n closes it without leaving the editor, so "ok" goes into
    // the text. The second F6 asks again, and the capital O counts as yes just as the small one
    // does.
    s.key('x', 0x2D).key('n', 0x31).type("ok").ext(scan::F6).key('O', 0x18);
    EXPECT_EQ(deliberate(), texts::EditorExit::ToVote);
    ASSERT_EQ(boxRows.size(), 7u);
    EXPECT_EQ(boxRows[0], boxRow("╔═════════════ Attention ═══════════════╗"_cp));
    EXPECT_EQ(boxRows[1], boxRow("║     Voulez vous vraiment détruire     ║"_cp));
    EXPECT_EQ(boxRows[2], boxRow("║          le vote de cette             ║"_cp));
    EXPECT_EQ(boxRows[3], boxRow("║           délibération ?              ║"_cp));
    EXPECT_EQ(boxRows[5], boxRow("║              Oui / Non                ║"_cp));
    EXPECT_EQ(boxRows[6], boxRow("╚═══════════════════════════════════════╝"_cp));
    EXPECT_EQ(attrAt(20, 8), 0x4F);
    EXPECT_EQ(line(1), "ok") << "the x was no answer and was not typed; N went back to the text";
    EXPECT_TRUE(s.allUsed());
}

TEST_F(EditorRun, AfterTheImportOnlyOneVoteIsAllowed) {
    vote = DeliberationVoteState::VoteImported;
    EditorKeys s;
    s.ext(scan::F6);
    snapshot(s);
    // An o would mean yes in a question, but this box only informs: the key closes it and the
    // editor goes on, or the F5 after it would have no effect.
    s.key('o', 0x18);
    std::vector<std::string> oneVote;
    s.then([&] { oneVote = boxRows; }).ext(scan::F5);
    // This box has one row less than the one before, so only rows 8 to 13 are taken.
    snapshot(s, 8, 13);
    s.key(' ', 0x39).esc();
    EXPECT_EQ(deliberate(), texts::EditorExit::Escape);
    ASSERT_EQ(oneVote.size(), 7u);
    EXPECT_EQ(oneVote[1], boxRow("║     Voulez ne pouvez exécuter         ║"_cp));
    EXPECT_EQ(oneVote[3], boxRow("║           délibération !              ║"_cp));
    EXPECT_EQ(oneVote[5], boxRow("║                Retour                 ║"_cp));
    ASSERT_EQ(boxRows.size(), 6u);
    EXPECT_EQ(boxRows[1], boxRow("║          Le résultat du vote          ║"_cp));
    EXPECT_EQ(boxRows[2], boxRow("║          a déja été importé !         ║"_cp));
    EXPECT_EQ(boxRows[4], boxRow("║                 Retour                ║"_cp));
    EXPECT_EQ(boxRows[5], boxRow("╚═══════════════════════════════════════╝"_cp));
    EXPECT_TRUE(texts::isAllBlank(texts::editorText)) << "the keys that closed the boxes typed nothing";
    EXPECT_EQ(vote, DeliberationVoteState::VoteImported);
}

std::vector<std::string> twoResultLines() {
    // Stands in for the function that supplies the result: three strings, the middle one empty,
    // which make two lines of text.
    return {std::string("La résolution est adoptée"_cp), "", "par 600/1000 voix."};
}

TEST_F(EditorRun, F5ImportsTheVoteResultAtTheCursorOnce) {
    vote = DeliberationVoteState::VoteDone;
    texts::setLine(texts::editorText, 2, "Résolution n° 3"_cp, false);
    EditorKeys s;
    s.ext(scan::DOWN).ext(scan::DOWN).ext(scan::F5);
    snapshot(s);
    s.key('o', 0x18).esc();
    EXPECT_EQ(deliberate(&twoResultLines), texts::EditorExit::Escape);
    EXPECT_EQ(boxRows[1], boxRow("║     Voulez vous vraiment importer     ║"_cp));
    EXPECT_EQ(boxRows[2], boxRow("║     les résultats du vote dans        ║"_cp));
    EXPECT_EQ(boxRows[3], boxRow("║     l'éditeur ?                       ║"_cp));
    // The editor writes this through the session's pointer; it is what makes a second F5 refuse.
    EXPECT_EQ(vote, DeliberationVoteState::VoteImported);
    EXPECT_EQ(line(2), std::string("Résolution n° 3"_cp));
    EXPECT_EQ(line(3), std::string("La résolution est adoptée"_cp) + M);
    EXPECT_EQ(line(4), "par 600/1000 voix." + M) << "empty lines of the result are skipped";
    EXPECT_EQ(texts::importLine, 5);
}

TEST_F(EditorRun, NoIsNoImport) {
    vote = DeliberationVoteState::VoteDone;
    EditorKeys s;
    s.ext(scan::F5).key('N', 0x31).esc();
    deliberate(&twoResultLines);
    // A refused import leaves the state as it was, so the result can still be imported with a
    // later F5.
    EXPECT_EQ(vote, DeliberationVoteState::VoteDone);
    EXPECT_TRUE(texts::isAllBlank(texts::editorText));
}

TEST_F(EditorRun, AResultWithoutRoomIsNotImportedAndCanBeImportedLater) {
    vote = DeliberationVoteState::VoteDone;
    texts::setLine(texts::editorText, 1, "ma résolution", false);
    // Text on the last line leaves no room to move the text down for the result. The import is all
    // or nothing: it must not write the first line and then stop.
    texts::setLine(texts::editorText, 420, "tout en bas", false);
    EditorKeys s;
    s.ext(scan::F5).key('o', 0x18);
    snapshot(s);
    s.key(' ', 0x39).esc();
    deliberate(&twoResultLines);
    EXPECT_EQ(boxRows[0], boxRow("╔════════════ Attention ! ══════════════╗"_cp));
    EXPECT_EQ(boxRows[1], boxRow("║     Pas assez de place                ║"_cp));
    EXPECT_EQ(boxRows[2], boxRow("║     dans le texte :                   ║"_cp));
    EXPECT_EQ(boxRows[3], boxRow("║     rien n'est importé                ║"_cp));
    EXPECT_EQ(boxRows[5], boxRow("║                Retour                 ║"_cp));
    EXPECT_EQ(line(1), "ma résolution");
    EXPECT_EQ(line(420), "tout en bas");
    EXPECT_EQ(vote, DeliberationVoteState::VoteDone) << "still to be imported";
}

TEST_F(EditorRun, PlainTextsHaveNoImport) {
    EditorKeys s;
    // Neither key opens a box in this mode. If one did, the x would go to the box and not into the
    // text.
    s.ext(scan::F5).ext(scan::F6).type("x").esc();
    EXPECT_EQ(texts::runTextEditor({.title = "", .mode = EditorMode::Plain}), texts::EditorExit::Escape);
    EXPECT_EQ(line(1), "x");
    EXPECT_TRUE(s.allUsed());
}

TEST_F(EditorRun, ATextReadWithTroubleIsToldWhenTheEditorOpens) {
    texts::editorTextNotes = {.cut = true, .fromUtf8 = true, .unmapped = true};
    scripted::Session s;   // the boxes come before the editor's first flush
    // cellAt counts from 0, so this is column 20, row 8, the upper left corner of the box. Waiting
    // for it makes sure the snapshot is not taken before the box is drawn.
    s.until([] { return textscreen::cellAt(19, 7).ch == 0xC9; });   // a box's corner
    snapshot(s);
    std::vector<std::string> tooLong;
    // Two boxes come one after the other, first for the cut text and then for the characters
    // without an equivalent, so the first capture is saved before the second replaces it.
    s.then([&] { tooLong = boxRows; }).key(' ', 0x39);
    snapshot(s, 8, 13);
    s.key(' ', 0x39).esc();
    texts::runTextEditor({.title = "ORDRE DU JOUR", .mode = EditorMode::WithQuorumImport});
    ASSERT_EQ(tooLong.size(), 7u);
    EXPECT_EQ(tooLong[0], boxRow("╔════════════ Attention ! ══════════════╗"_cp));
    EXPECT_EQ(tooLong[1], boxRow("║     Texte trop long :                 ║"_cp));
    EXPECT_EQ(tooLong[2], boxRow("║     seules les 419 premières          ║"_cp));
    EXPECT_EQ(tooLong[3], boxRow("║     lignes sont chargées              ║"_cp));
    ASSERT_EQ(boxRows.size(), 6u);
    EXPECT_EQ(boxRows[1], boxRow("║     Caractères sans équivalent        ║"_cp));
    EXPECT_EQ(boxRows[2], boxRow("║     remplacés par des blancs          ║"_cp));
    EXPECT_EQ(boxRows[4], boxRow("║                Retour                 ║"_cp));
    // The flag is cleared once the box has been shown, so opening the same text again does not
    // repeat the warning.
    EXPECT_FALSE(texts::editorTextNotes.cut) << "told once";
}

// --- the quorum import ----------------------------------------------------------------------------

struct QuorumImport : EditorRun {
    void SetUp() override {
        EditorRun::SetUp();
        attendancetest::openCoownership(
            {{"BERNARD ANNE", 150}, {"DUPONT JEAN", 300}, {"MARTIN PAUL", 250}, {"PETIT LUC", 300}}, 1000);
    }
};

// 62 characters. With the count in three places and the figures after it, the sentence passes
// column 80 and needs two lines.
const std::string SENTENCE_START("les copropriétaires présents ou représentés sont au nombre de "_cp);

TEST_F(QuorumImport, ThreeAbsenteesGiveTheSentenceThreeLinesTheHeadingAndTwoLinesOfEntries) {
    attendancetest::setRow(2, meeting::AttendanceState::Present);
    EditorKeys s;
    s.ext(scan::DOWN).ext(scan::F5);
    snapshot(s);
    s.key('o', 0x18).esc();
    texts::runTextEditor({.title = "ORDRE DU JOUR", .mode = EditorMode::WithQuorumImport});
    EXPECT_EQ(boxRows[2], boxRow("║     les résultats de la liste des     ║"_cp));
    EXPECT_EQ(boxRows[3], boxRow("║     présents dans l'éditeur ?         ║"_cp));
    const std::string sentence =
        SENTENCE_START + "  1 totalisant 300/1000" + std::string(" èmes des voix de la copropriété."_cp) + M;
    EXPECT_EQ(line(2) + line(3), sentence) << "the sentence takes two lines";
    EXPECT_TRUE(texts::editorText.continues[2]);
    for (int n : {4, 5, 6}) EXPECT_EQ(line(n), "") << "line " << n;
    EXPECT_EQ(line(7), "ABSENTS :" + M);
    // An entry has 39 cells: the name in 32, the shares right-aligned in 5, then 2 blanks. Two
    // entries make 78, so the mark still fits on the line.
    EXPECT_EQ(line(8), "BERNARD ANNE" + std::string(20, ' ') + "  150  " + "MARTIN PAUL" + std::string(21, ' ') +
                           "  250  " + M);
    EXPECT_EQ(line(9), "PETIT LUC" + std::string(23, ' ') + "  300  " + M);
    EXPECT_EQ(line(10), "");
    EXPECT_EQ(texts::importLine, 10);
    // Saved, the sentence is one file line again.
    const std::string bytes = texts::formatText(texts::editorText);
    EXPECT_EQ(bytes.substr(0, 2), "\r\n");
    // The two screen lines are written as one, and the mark at the end gives way to the line end.
    EXPECT_EQ(bytes.substr(2, sentence.size() + 1), sentence.substr(0, sentence.size() - 1) + "\r\n");
}

TEST_F(QuorumImport, AnEvenNumberOfAbsenteesEndsWithALineOfTheMarkAlone) {
    // A represented owner counts as present: 150 + 250 make the 400 in the sentence, and two
    // absentees remain to fill one line of entries.
    attendancetest::setRow(1, meeting::AttendanceState::Represented);
    attendancetest::setRow(3, meeting::AttendanceState::Present);
    texts::setLine(texts::editorText, 1, "garder", false);
    EditorKeys s;
    s.ext(scan::F5).key('O', 0x18).esc();
    texts::runTextEditor({.title = "ORDRE DU JOUR", .mode = EditorMode::WithQuorumImport});
    EXPECT_EQ(line(1) + line(2),
              SENTENCE_START + "  2 totalisant 400/1000" + std::string(" èmes des voix de la copropriété."_cp) + M);
    EXPECT_EQ(line(7), "DUPONT JEAN" + std::string(21, ' ') + "  300  PETIT LUC" + std::string(23, ' ') + "  300  " + M);
    // Entries go in pairs, and after a full last pair there is an empty paragraph, which leaves
    // only its mark. With an odd number the last line holds a single entry and nothing follows it.
    EXPECT_EQ(line(8), M);
    EXPECT_EQ(line(9), "garder") << "the typed line moved down, not overwritten";
}

// Today's law: the postal voters are counted among the present and named
// before the absentees; without any, or under the program's own rules, the
// import is as it always was.
TEST_F(QuorumImport, UnderTodaysLawThePostalVotersAreNamedAmongThePresent) {
    using meeting::AttendanceState;
    const std::string bernard = "BERNARD ANNE" + std::string(20, ' ') + "  150  ";
    const std::string dupont = "DUPONT JEAN" + std::string(21, ' ') + "  300  ";
    const std::string petit = "PETIT LUC" + std::string(23, ' ') + "  300  ";
    const std::string heading = "DONT AYANT VOTE PAR CORRESPONDANCE :";
    struct Case {
        const char* what;
        data::RuleSet rules;
        AttendanceState dupontState, petitState;
        std::vector<std::string> after;   // the paragraphs after the sentence
    };
    // The same three owners are present in each case, by whatever means, so the sentence stays at
    // 300 + 250 + 300 = 850. Only the paragraphs after it change. Two postal voters fill a line
    // without the empty paragraph that an even number of absentees brings.
    const Case cases[] = {
        {"two by post", data::RuleSet::CurrentLaw, AttendanceState::ByPost, AttendanceState::ByPost,
         {heading, dupont + petit, "ABSENTS :", bernard}},
        {"one by post", data::RuleSet::CurrentLaw, AttendanceState::ByPost, AttendanceState::Present,
         {heading, dupont, "ABSENTS :", bernard}},
        {"nobody by post", data::RuleSet::CurrentLaw, AttendanceState::Present, AttendanceState::Present,
         {"ABSENTS :", bernard}},
        {"the program's own rules", data::RuleSet::ProgramRules, AttendanceState::ByPost, AttendanceState::ByPost,
         {"ABSENTS :", bernard}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule set is a global and the rows keep their states, so each turn sets both in full.
        data::ruleSet = c.rules;
        attendancetest::setRow(1, AttendanceState::Absent);
        attendancetest::setRow(2, c.dupontState);
        attendancetest::setRow(3, AttendanceState::Represented);
        attendancetest::setRow(4, c.petitState);
        // Asks for the paragraphs directly, without the editor: they carry no mark yet, and the
        // blank lines before the heading are not paragraphs of their own.
        const std::vector<texts::ImportItem> items = texts::quorumImportItems();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].paragraph,
                  SENTENCE_START + "  3 totalisant 850/1000" + std::string(" èmes des voix de la copropriété."_cp));
        std::vector<std::string> after;
        for (std::size_t i = 1; i < items.size(); ++i) after.push_back(items[i].paragraph);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(QuorumImport, NamesAreCutToTheirColumn) {
    // Replaces the co-ownership opened by SetUp. The name is longer than its 32 cells, and 12345
    // fills the 5 cells of the shares, so the cut name and the number touch.
    attendancetest::openCoownership({{"UN NOM DE TRENTE-HUIT CARACTERES XXXXX", 12345}, {"B", 1}}, 12346);
    const std::vector<texts::ImportItem> items = texts::quorumImportItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2].paragraph, "UN NOM DE TRENTE-HUIT CARACTERES12345  B" + std::string(31, ' ') + "    1  ");
    // Two absentees are an even number, so the empty paragraph comes last.
    EXPECT_EQ(items[3].paragraph, "");
    // With nobody present the sentence is still written, with 0 owners and 0 shares.
    EXPECT_EQ(items[0].paragraph, SENTENCE_START + "  0 totalisant 0/12346" + std::string(" èmes des voix de la copropriété."_cp));
}

}  // namespace
