#pragma once
// The end of a deliberation, once the text is left: the text saved under a
// name built from the co-ownership's and the agenda point, the vote detail
// beside it, the text appended to the minutes.  The steps that belong to the
// editor's texts are handed in, so that this order holds whatever screens
// they use.
#include <functional>

namespace voting {

struct DeliberationSaveSteps {
    // "Voulez vous sauvegarder le texte de l'éditeur ?": true for "Oui".
    std::function<bool()> askSaveText;
    // The box that warns the text and the vote will be lost: true when the user agrees to destroy them.
    std::function<bool()> confirmDiscard;
    // Saves the text through the file selector proposing ui::currentFileName
    // with the deliberation's extension; the name chosen is left in
    // ui::currentFileName.  False when nothing was saved (left with
    // "Annuler", an empty name, a failed write).
    std::function<bool()> saveText;
    // Appends the text to the minutes.
    std::function<void()> appendToMinutes;
};

// Asks, saves and appends.  A save that did not happen (the text, or its
// vote detail, not written) asks again rather than drop the text and its
// vote, and adds nothing to the minutes; only "Non" then an agreed
// destruction ends without saving.  The vote detail is written only when the
// deliberation carries a vote, and then, under today's law, its decision
// into "<name>.DEC".  ui::currentFileName is the same afterwards as
// before, so the next deliberation proposes a name built from it again.
void saveDeliberation(const DeliberationSaveSteps& steps);

}  // namespace voting
