/*
 * Puts the outcome of a ballot on the screen and announces a second vote in a small box. The
 * result goes from the vote in memory through voteResultLines, which gives each line its text,
 * height and verdict mark, to a window drawn by hand here. The dialog engine then just waits for
 * the button. The announcement is wholly described by constant layouts that the engine draws and
 * runs itself.
 */
#include "voting/result_screen.hpp"

#include "data/settings.hpp"
#include "desk/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "voting/result_text.hpp"

namespace voting {

namespace {

constexpr int EDITOR_SLOT = 0;
constexpr int BOX_SLOT = ui::slots::VOTE_BOXES.first;
constexpr int TEXT_X = 6, TEXT_COLOUR = 11, VERDICT_COLOUR = 12;
constexpr int SMALL_FONT_SIZE = 4;

constexpr ui::DialogText ARTICLE_25_1_LINES[] = {{"La résolution a recueilli au"_cp, 215},
                                                 {"moins le tiers des voix :", 235},
                                                 {"second vote immédiat à la"_cp, 255},
                                                 {"majorité de l'article 24"_cp, 275}};
constexpr ui::DialogText ARTICLE_26_1_LINES[] = {{"la moitié des présents et le"_cp, 215},
                                                 {"tiers des voix :", 235},
                                                 {"second vote immédiat à la"_cp, 255},
                                                 {"majorité de l'article 25"_cp, 275}};
constexpr ui::DialogButton SUITE[] = {{"Suite", 320, 305, 65, 0}};
constexpr ui::DialogLayout ARTICLE_25_1 = {.width = 260, .height = 160, .title = "Article 25-1",
                                           .texts = ARTICLE_25_1_LINES, .buttons = SUITE, .defaultAnswer = 0,
                                           .firstSlot = BOX_SLOT, .radios = {}, .fields = {}};
constexpr ui::DialogLayout ARTICLE_26_1 = {.width = 260, .height = 160, .title = "Article 26-1",
                                           .texts = ARTICLE_26_1_LINES, .buttons = SUITE, .defaultAnswer = 0,
                                           .firstSlot = BOX_SLOT, .radios = {}, .fields = {}};

// The result screen is drawn line by line; the engine waits for its button.
constexpr ui::DialogButton BACK_TO_EDITOR[] = {{"Retour à l'éditeur"_cp, 320, 420, 155, 0}};
// Has no title, size or texts because the window is already open when this layout is waited on.
constexpr ui::DialogLayout RESULT_WAIT = {.saveBeneath = false, .buttons = BACK_TO_EDITOR, .defaultAnswer = 0,
                                          .firstSlot = EDITOR_SLOT};

}  // namespace

void showVoteResult(Ballot ballot) {
    const VoteContext vote{data::store, meeting::attendanceList, voteSettings, voteTally, data::ruleSet};
    const std::vector<ResultLine> lines = voteResultLines(vote, ballot, ResultLines::All);
    // What lies beneath is not kept, hence the desktop drawn again at the end.
    ui::openDialog(639, 399, "Résultat du vote"_cp, ui::Beneath::Redrawn);
    {
        // The pointer stays hidden for this block alone, and is back before the wait for the
        // button.
        ui::PointerHidden hidden;
        gfx::setTextStyle(gfx::Font::Small, 0, SMALL_FONT_SIZE);
        for (const ResultLine& l : lines) {
            // The height means two things: a verdict hangs below it, centred on 320, while an
            // ordinary line stands on it. At 200, the first starts at 200 and the second ends
            // there.
            if (l.verdict) {
                gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Top);
                gfx::setColor(VERDICT_COLOUR);
                ui::drawText(l.text, 320, l.y);
            } else {
                gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
                gfx::setColor(TEXT_COLOUR);
                ui::drawText(l.text, TEXT_X, l.y);
            }
        }
        // Back to the default font before the button is drawn, or its label would come out in the
        // small one.
        gfx::setTextStyle(gfx::Font::Default, 0, 1);
    }
    ui::drawDefaultButton(320, 420, 155, "Retour à l'éditeur"_cp, EDITOR_SLOT);
    ui::waitDialog(RESULT_WAIT);
    desk::drawDesktop();
}

// None shows nothing, so a caller can pass the outcome of the first vote untested. Every value
// other than None and Article25_1 gets the 26-1 box, which a new kind of second vote would get
// too.
void announceSecondVote(SecondVote second) {
    if (second == SecondVote::None) return;
    // The answer is dropped, as "Suite" is the one button.
    ui::runDialog(second == SecondVote::Article25_1 ? ARTICLE_25_1 : ARTICLE_26_1);
}

}  // namespace voting
