// The editor's help box and "Attention" boxes on the text screen.
#include "texts/text_boxes.hpp"

#include <span>
#include <string_view>

#include "platform/cp437.hpp"
#include "platform/input.hpp"
#include "platform/text_screen.hpp"
#include "ui/screen.hpp"

namespace texts {

// Draws fixed boxes straight onto the text screen and reads the key that closes them. The rows of
// an "Attention" box and its way of waiting come from one table function, which both the drawing
// and the key loop consult. The help box is assembled from shared rows plus rows chosen by editor
// mode, and keeps the same height in every mode. Row widths are checked while compiling, so a
// badly padded row stops the build. The closing key is left in lastAnswerKey, which the next box
// overwrites.
std::uint8_t lastAnswerKey = 0;

namespace {

// A text-mode attribute: the low half (F) is the bright white foreground, the high half (4) the
// red background.
constexpr std::uint8_t WHITE_ON_RED = 0x4F;

// Counts both borders: from column 20 the box covers columns 20 to 60.
constexpr int BOX_WIDTH = 41;
constexpr int BOX_COLUMN = 20;   // 1-based screen column of the boxes' left edge
// With five rows the top border is on row 8, the text on rows 9 to 13 and the bottom border on row
// 14.
constexpr int BOX_FIRST_ROW = 8;
constexpr int HELP_WIDTH = 61;
constexpr int HELP_COLUMN = 10;
// The top border is on row 6, ten command rows follow on 7 to 16, and the bottom border is on row
// 17.
constexpr int HELP_FIRST_ROW = 6;

// The widths below are compared with size(), so these literals must hold one byte for each screen
// column once _cp has converted them.
constexpr std::string_view ATTENTION_TOP = "╔═════════════ Attention ═══════════════╗"_cp;
constexpr std::string_view ATTENTION_NOTE_TOP = "╔════════════ Attention ! ══════════════╗"_cp;
constexpr std::string_view BOX_BOTTOM = "╚═══════════════════════════════════════╝"_cp;
constexpr std::string_view BOX_EMPTY = "║                                       ║"_cp;
constexpr std::string_view YES_NO = "║              Oui / Non                ║"_cp;
constexpr std::string_view BACK = "║                Retour                 ║"_cp;

enum class Wait : std::uint8_t { YesNo, AnyKey };

// What differs from box to box; the bottom border is common and is drawn separately. Only the
// first rowCount entries of rows are drawn and checked, so a shorter box leaves the rest empty.
struct BoxText {
    std::string_view top;
    std::string_view rows[5];
    int rowCount;
    Wait wait;
};

// Being constexpr, it serves both the drawing at run time and the width check at compile time.
// Each case must set rowCount to the rows it fills and choose a wait that suits the last one:
// YesNo under "Oui / Non", AnyKey under "Retour".
constexpr BoxText boxText(TextBox box) {
    switch (box) {
    case TextBox::ImportVoteResult:
        return {ATTENTION_TOP,
                {"║     Voulez vous vraiment importer     ║"_cp, "║     les résultats du vote dans        ║"_cp,
                 "║     l'éditeur ?                       ║"_cp, BOX_EMPTY, YES_NO},
                5, Wait::YesNo};
    case TextBox::DiscardVote:
        return {ATTENTION_TOP,
                {"║     Voulez vous vraiment détruire     ║"_cp, "║          le vote de cette             ║"_cp,
                 "║           délibération ?              ║"_cp, BOX_EMPTY, YES_NO},
                5, Wait::YesNo};
    case TextBox::OneVoteOnly:
        return {ATTENTION_TOP,
                {"║     Voulez ne pouvez exécuter         ║"_cp, "║        qu'un seul vote par            ║"_cp,
                 "║           délibération !              ║"_cp, BOX_EMPTY, BACK},
                5, Wait::AnyKey};
    case TextBox::ImportQuorum:
        return {ATTENTION_TOP,
                {"║     Voulez vous vraiment importer     ║"_cp, "║     les résultats de la liste des     ║"_cp,
                 "║     présents dans l'éditeur ?         ║"_cp, BOX_EMPTY, YES_NO},
                5, Wait::YesNo};
    case TextBox::AlreadyImported:
        return {ATTENTION_TOP,
                {"║          Le résultat du vote          ║"_cp, "║          a déja été importé !         ║"_cp, BOX_EMPTY,
                 "║                 Retour                ║"_cp, {}},
                4, Wait::AnyKey};
    case TextBox::TextTooLong:
        return {ATTENTION_NOTE_TOP,
                {"║     Texte trop long :                 ║"_cp, "║     seules les 419 premières          ║"_cp,
                 "║     lignes sont chargées              ║"_cp, BOX_EMPTY, BACK},
                5, Wait::AnyKey};
    case TextBox::NoRoomForImport:
        return {ATTENTION_NOTE_TOP,
                {"║     Pas assez de place                ║"_cp, "║     dans le texte :                   ║"_cp,
                 "║     rien n'est importé                ║"_cp, BOX_EMPTY, BACK},
                5, Wait::AnyKey};
    case TextBox::UnmappedCharacters:
        return {ATTENTION_NOTE_TOP,
                {"║     Caractères sans équivalent        ║"_cp, "║     remplacés par des blancs          ║"_cp, BOX_EMPTY,
                 BACK, {}},
                4, Wait::AnyKey};
    }
    // Reached only by a value that is none of the enumerators: the result has no rows, and its
    // wait is YesNo, the zero value.
    return {};
}

// The boxes are listed by hand: a new TextBox value must be added here as well, or its rows go
// unchecked.
constexpr bool boxesHaveTheirWidth() {
    for (TextBox b : {TextBox::ImportVoteResult, TextBox::DiscardVote, TextBox::OneVoteOnly, TextBox::ImportQuorum,
                      TextBox::AlreadyImported, TextBox::TextTooLong, TextBox::NoRoomForImport,
                      TextBox::UnmappedCharacters}) {
        const BoxText t = boxText(b);
        if (t.top.size() != BOX_WIDTH) return false;
        for (int i = 0; i < t.rowCount; ++i)
            if (t.rows[i].size() != BOX_WIDTH) return false;
    }
    return BOX_BOTTOM.size() == BOX_WIDTH;
}
static_assert(boxesHaveTheirWidth());

constexpr std::string_view HELP_TOP = "╔═════════════════ Commandes de l'éditeur ══════════════════╗"_cp;
constexpr std::string_view HELP_EMPTY = "║                                                           ║"_cp;
constexpr std::string_view HELP_ROWS_BEFORE[] = {
    "║   F1  Aide                                                ║"_cp,
    "║   F2  Effacer une ligne                                   ║"_cp,
    "║   F3  Supprimer une ligne                                 ║"_cp,
    "║   F4  Insérer une ligne                                   ║"_cp,
};
constexpr std::string_view HELP_F5_QUORUM = "║   F5  Transférer le quorum dans l'éditeur                 ║"_cp;
constexpr std::string_view HELP_F5_VOTE = "║   F5  Transférer les résultats du vote dans l'éditeur     ║"_cp;
constexpr std::string_view HELP_F6_VOTE = "║   F6  Accéder au vote                                     ║"_cp;
constexpr std::string_view HELP_ROWS_AFTER[] = {
    "║   Backspace  Effacer caractère à gauche du curseur        ║"_cp,
    "║   Delete     Effacer caractère à l'emplacement du curseur ║"_cp,
    "║   Insert     Mode insertion/recouvrement                  ║"_cp,
    "║   Esc        Sortir de l'éditeur                          ║"_cp,
};
constexpr std::string_view HELP_BOTTOM = "╚═══════════════════════════════════════════════════════════╝"_cp;

// Checks the F5 and F6 variants of every mode, including those that are never on screen together.
constexpr bool helpHasItsWidth() {
    for (std::string_view s : HELP_ROWS_BEFORE)
        if (s.size() != HELP_WIDTH) return false;
    for (std::string_view s : HELP_ROWS_AFTER)
        if (s.size() != HELP_WIDTH) return false;
    return HELP_TOP.size() == HELP_WIDTH && HELP_EMPTY.size() == HELP_WIDTH && HELP_F5_QUORUM.size() == HELP_WIDTH &&
           HELP_F5_VOTE.size() == HELP_WIDTH && HELP_F6_VOTE.size() == HELP_WIDTH && HELP_BOTTOM.size() == HELP_WIDTH;
}
static_assert(helpHasItsWidth());

// Takes 1-based positions, as the constants above give them, and passes 0-based ones on: column
// 20, row 8 becomes 19, 7.
void drawRow(int column, int row, std::string_view text) {
    textscreen::writeAt(column - 1, row - 1, text, WHITE_ON_RED);
}

// Changes only a to z; any other byte, accented CP437 letters included, comes back as it is.
std::uint8_t upper(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c; }

}  // namespace

void drawTextBox(TextBox box) {
    const BoxText t = boxText(box);
    // Held until the function returns, so that the pointer stays off the screen while all the rows
    // are written.
    ui::PointerHidden hidden;
    int row = BOX_FIRST_ROW;
    drawRow(BOX_COLUMN, row++, t.top);
    for (int i = 0; i < t.rowCount; ++i) drawRow(BOX_COLUMN, row++, t.rows[i]);
    drawRow(BOX_COLUMN, row, BOX_BOTTOM);
}

bool runTextBox(TextBox box) {
    drawTextBox(box);
    // In a box that only informs, the key is stored as read, without upper-casing, and the false
    // returned is no refusal.
    if (boxText(box).wait == Wait::AnyKey) {
        lastAnswerKey = input::readKey().ch;
        return false;
    }
    // Left only by O or N: Esc and Enter are read and dropped, and lastAnswerKey changes only when
    // an answer is accepted.
    for (;;) {
        const std::uint8_t key = upper(input::readKey().ch);
        if (key == 'O' || key == 'N') {
            lastAnswerKey = key;
            return key == 'O';
        }
    }
}

void drawHelpBox(EditorMode mode) {
    ui::PointerHidden hidden;
    int row = HELP_FIRST_ROW;
    drawRow(HELP_COLUMN, row++, HELP_TOP);
    for (std::string_view s : HELP_ROWS_BEFORE) drawRow(HELP_COLUMN, row++, s);
    // The F5 row follows the mode; Plain gets an empty row in its place so that the rows below do
    // not move up.
    drawRow(HELP_COLUMN, row++,
            mode == EditorMode::WithQuorumImport ? HELP_F5_QUORUM
            : mode == EditorMode::WithVote       ? HELP_F5_VOTE
                                                 : HELP_EMPTY);
    // Only the mode with a vote offers F6; the others show an empty row here for the same reason.
    drawRow(HELP_COLUMN, row++, mode == EditorMode::WithVote ? HELP_F6_VOTE : HELP_EMPTY);
    for (std::string_view s : HELP_ROWS_AFTER) drawRow(HELP_COLUMN, row++, s);
    drawRow(HELP_COLUMN, row, HELP_BOTTOM);
}

void showHelpBox(EditorMode mode) {
    drawHelpBox(mode);
    // The key is consumed here and does not reach the editor as a command or a character; the
    // caller can find it in lastAnswerKey.
    lastAnswerKey = input::readKey().ch;
}

}  // namespace texts
