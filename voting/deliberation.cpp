// Séance / Délibération: the text of one resolution in the editor, its vote
// reached with F6 and imported with F5, then the text saved beside its vote
// detail and added to the minutes.
#include "desk/coownership_file.hpp"
#include "meeting/vote_state.hpp"
#include "platform/cp437.hpp"
#include "texts/text_dialogs.hpp"
#include "texts/text_editor.hpp"
#include "ui/dialog.hpp"
#include "voting/deliberation_save.hpp"
#include "voting/vote.hpp"
#include "voting/vote_round.hpp"
#include "voting/voting.hpp"

namespace voting {

namespace {

enum Answer { KEEP = 0, DESTROY = 1 };

constexpr ui::DialogText DESTROY_LINES[] = {
    {"Le texte de l'éditeur et le"_cp, 170},     {"résultat du vote ne seront"_cp, 190},
    {"pas conservés en mémoire vive."_cp, 210},  {"La seule façon de les conserver"_cp, 230},
    {"est d'en faire une sauvegarde", 250},       {"sur disque .", 270},
    {"Etes vous d'accord pour les", 290},         {"détruire ?"_cp, 310},
};
constexpr ui::DialogButton DESTROY_BUTTONS[] = {{"Non", 260, 345, 50, KEEP}, {"Oui", 379, 345, 50, DESTROY}};
// Not saved beneath: the desktop is drawn again afterwards.
constexpr ui::DialogLayout DESTROY_BOX = {.width = 260, .height = 240, .title = "Attention !", .saveBeneath = false,
                                          .texts = DESTROY_LINES, .buttons = DESTROY_BUTTONS, .defaultAnswer = KEEP};

// "Oui" loses the text and its vote, as the box says.
bool confirmDestroy() {
    const bool destroy = ui::runDialog(DESTROY_BOX) == DESTROY;
    desk::drawDesktop();
    return destroy;
}

bool saveText() { return texts::saveTextAs(texts::DELIBERATION_EXT) == texts::SaveResult::Saved; }

}  // namespace

void runDeliberation() {
    texts::clearEditorText();
    if (texts::askForTemplate(texts::DELIBERATION_EXT)) texts::loadTemplate(texts::DELIBERATION_EXT);
    meeting::deliberationVoteState = meeting::DeliberationVoteState::NoVote;
    voteSettings.amendedResolution = false;   // each resolution is amended or not on its own
    const texts::EditorSession session = {.title = "DELIBERATION",
                                          .mode = texts::EditorMode::WithVote,
                                          .voteState = &meeting::deliberationVoteState,
                                          .voteResult = &voteResultParagraphs};
    // The editor asks before a vote is replaced and refuses one after the import.
    while (texts::runTextEditor(session) == texts::EditorExit::ToVote) runVoteRound();
    saveDeliberation({.askSaveText = texts::askSaveText,
                      .confirmDiscard = confirmDestroy,
                      .saveText = saveText,
                      .appendToMinutes = [] { texts::appendToMinutes(); }});
}

}  // namespace voting
