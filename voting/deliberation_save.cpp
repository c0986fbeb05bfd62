#include "voting/deliberation_save.hpp"

#include "platform/short_text.hpp"
#include "ui/file_selector.hpp"
#include "voting/decision.hpp"
#include "voting/vote.hpp"
#include "voting/vote_round.hpp"

namespace voting {

void saveDeliberation(const DeliberationSaveSteps& steps) {
    for (;;) {
        if (!steps.askSaveText() && steps.confirmDiscard()) return;
        const ShortText<9> kept = ui::currentFileName;
        ui::currentFileName = deliberationFileName(kept.view(), voteSettings.agendaPoint);
        // A text whose vote detail could not be written is not saved yet:
        // the minutes wait for both, and the question comes again.
        const bool saved = steps.saveText() && writeVoteDetailFile(ui::programFilePath(".SCR"),
                                                                   ui::programFilePath(".BBK")) != DetailWrite::Failed;
        if (saved) {
            // The decision's record is shown failing in its box but holds up
            // neither the minutes nor the next deliberation.
            recordDecision();
            steps.appendToMinutes();
        }
        ui::currentFileName = kept;
        if (saved) return;
    }
}

}  // namespace voting
