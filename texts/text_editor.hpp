#pragma once
// The full-screen text editor on the 80 x 25 text screen.  It edits
// editorText in place; callers clear or load the buffer before and save it
// after (texts/text_dialogs.hpp).  A deliberation gives the editor its vote:
//
//   texts::clearEditorText();
//   if (texts::askForTemplate(texts::DELIBERATION_EXT)) texts::loadTemplate(texts::DELIBERATION_EXT);
//   meeting::deliberationVoteState = meeting::DeliberationVoteState::NoVote;
//   const texts::EditorSession session = {.title = "DELIBERATION", .mode = texts::EditorMode::WithVote,
//                                         .voteState = &meeting::deliberationVoteState,
//                                         .voteResult = &voting::voteResultParagraphs};   // what F5 imports
//   while (texts::runTextEditor(session) == texts::EditorExit::ToVote)
//       voting::runVoteRound();   // a vote taken sets VoteDone
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "meeting/vote_state.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_boxes.hpp"

namespace texts {

inline constexpr int EDITOR_VISIBLE_ROWS = 20;
inline constexpr int EDITOR_MAX_TOP = 400;

// The view: the line shown just above the first text row, the cursor's row
// (1..20) and column (1..80).  The current line is editorTopLine + editorCursorRow.
extern int editorTopLine;
extern int editorCursorRow;
extern int editorColumn;
extern bool insertMode;
int editorCurrentLine();

enum class EditorExit : std::uint8_t {
    Escape,   // lastScanCode 01h
    ToVote,   // F6 accepted in WithVote mode; lastScanCode 40h
};

// The paragraphs of the current vote's result, in order; empty ones are
// skipped.
using VoteResultText = std::vector<std::string> (*)();

// What one run of the editor is given.  In WithVote mode the deliberation
// also gives its vote: where it stands, which F5 and F6 read and F5's import
// sets to VoteImported (none: no vote yet), and the result F5 imports at the
// cursor's line once a vote was done.
struct EditorSession {
    std::string_view title;
    EditorMode mode = EditorMode::Plain;
    meeting::DeliberationVoteState* voteState = nullptr;
    VoteResultText voteResult = nullptr;
};

// Switches to the text mode, edits until Esc (or an accepted F6 in WithVote
// mode), then goes back to the graphics screen with the menu bar and the
// desktop.  The key that ended it is also left in ui::lastScanCode.
// editorTextNotes of a file just read are shown first, then forgotten.
EditorExit runTextEditor(const EditorSession& session);

// Imports at the current line (nothing when it would overwrite or push text
// out of the buffer: a box says so).  True when something was imported.
bool importAtCursor(std::span<const ImportItem> items);
// The quorum sentence and the absentees, from the attendance list.
std::vector<ImportItem> quorumImportItems();
bool importQuorumText();

// The pieces of the editor's loop, for tests and benchmarks: the whole text
// screen, the 20 text rows, and one pass on a key (character and scan code)
// or a left click at mouse-driver coordinates.
void drawEditorScreen(std::string_view title, EditorMode mode);
void redrawTextRows();
// The status row, rewritten when it changed; it reads the keyboard's shift
// state, which is an input poll.  The loop calls it each time it polls.
void refreshStatusLine();
struct EditorInput {
    std::uint8_t ch = 0, scan = 0;
    bool click = false;
    int mouseX = 0, mouseY = 0;
};
enum class PassEnd : std::uint8_t { Continue, Escape, ToVote };
PassEnd editorPass(const EditorInput& in, const EditorSession& session);

}  // namespace texts
