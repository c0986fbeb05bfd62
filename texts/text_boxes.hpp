#pragma once
// The editor's own boxes, drawn on the text screen white on red: the help box
// of F1 and the "Attention" boxes.  Each waits for a key with the blocking key
// read; the caller redraws the text rows afterwards.
#include <cstdint>

namespace texts {

enum class EditorMode : std::uint8_t { WithQuorumImport = 0, WithVote = 1, Plain = 2 };

enum class TextBox : std::uint8_t {
    ImportVoteResult,   // Oui / Non
    DiscardVote,        // Oui / Non
    OneVoteOnly,        // Retour
    ImportQuorum,       // Oui / Non
    AlreadyImported,    // Retour
    TextTooLong,        // Retour: a file was read up to the buffer's capacity
    NoRoomForImport,    // Retour: an import that would have overwritten text was not made
    UnmappedCharacters, // Retour: characters of a UTF-8 file without CP437 form became blanks
};

// The key that answered the last box (upper-cased for the Oui / Non boxes).
extern std::uint8_t lastAnswerKey;

// Draws the box and waits: a Oui / Non box for "O" or "N" (either case; other
// keys are ignored) and answers true for "O"; a Retour box for any key.
bool runTextBox(TextBox box);
void drawTextBox(TextBox box);

// The help box of F1 for the mode; waits for any key.
void showHelpBox(EditorMode mode);
void drawHelpBox(EditorMode mode);

}  // namespace texts
