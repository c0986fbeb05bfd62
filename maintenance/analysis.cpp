// "Analyse": the summary of the file in the store, and from there the votes
// of each co-owner.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/address_entry.hpp"
#include "maintenance/analysis.hpp"
#include "maintenance/entry_support.hpp"
#include "maintenance/maintenance.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "platform/short_text.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace maintenance {
namespace {

using data::store;
using numtext::decimal;
using numtext::rightAligned;
using ui::colour::TEXT;

// The vote screen's strip of zones is numbered as the address entry's.
enum VoteSlot : int {
    // The button's slot; the 9 numbers after it are left without a name, so that the strip starts
    // at the same offset as in the address entry.
    SLOT_BACK = ui::slots::VOTE_COUNT_SCREEN.first,
    SLOT_PREVIOUS = SLOT_BACK + 10,
    SLOT_NEXT,
    SLOT_LETTER_A,   // ..SLOT_LETTER_A + 25 for Z
};
// The letters start 12 past SLOT_BACK, so this range too must hold 38 slots.
static_assert(SLOT_LETTER_A + 25 == ui::slots::VOTE_COUNT_SCREEN.last);

void text(int x, int y, std::string_view s) { gfx::outTextXY(x, y, s); }

// A value cut to the characters of the default font that fit between x and
// the next thing to its right, so a field at its full length never runs
// into the next column.
constexpr int CHAR_WIDTH = 8;
// From x 74 to 450 there are 376 pixels, so 47 characters fit. The max keeps a negative width from
// becoming a huge unsigned count. The result is a view of the text passed in, which must outlive
// it.
std::string_view upTo(std::string_view s, int x, int right) {
    const auto room = static_cast<std::size_t>(std::max(0, (right - x) / CHAR_WIDTH));
    return s.substr(0, std::min(s.size(), room));
}
// The summary's right column, and the inside of its frame.
constexpr int SUMMARY_RIGHT_COLUMN = 450;
// Key names start at 450 and their totals here, which leaves 90 pixels, or 11 characters, for a
// name.
constexpr int SUMMARY_TOTALS_X = 540;
constexpr int SUMMARY_INSIDE_RIGHT = 622;
// The vote screen's panel is cleared up to here, and its key boxes are this wide.
constexpr int PANEL_RIGHT = 450;
// Room for 9 characters of a key name.
constexpr int KEY_BOX_WIDTH = 76;

// The summary: its labels and buttons, then the figures of the file.  Keys
// typed ahead are kept for its buttons.
constexpr ui::DialogText SUMMARY_LABELS[] = {
    {"Nom du fichier  ", 135, TEXT, 23},
    {"Taille       octets en date du ", 155, TEXT, 23},
    {"Correspondant à la copropriété "_cp, 175, TEXT, 23},
    {"Nombre de lots", 255, TEXT, 23},
    {"Nombre de batiments", 275, TEXT, 23},
    {"Nombre de copropriétaires"_cp, 295, TEXT, 23},
    {"Résidants à l'adresse de la copropriété"_cp, 315, TEXT, 24},
    {"Résidants en dehors de la copropriété"_cp, 335, TEXT, 24},
    {"Total quotes-parts", 135, TEXT, 450},
    {"Copropriété"_cp, 155, TEXT, 450},
    {"Total des voix", 295, TEXT, 450},
    {"Copropriété"_cp, 315, TEXT, 450},
    {"Fichier", 335, TEXT, 450},
};
// Each button carries the answer it gives; runAnalysis compares that value to decide whether to
// open the vote screen.
constexpr ui::DialogButton SUMMARY_BUTTONS[] = {
    {"Retour au menu", 96, 384, 142, ANSWER_BACK_TO_MENU},
    {"Voir le nombre de voix de chaque copropriétaire"_cp, 419, 384, 390, ANSWER_SHOW_VOTES},
};
// Both drawDialog and waitDialog receive this same layout, with the figures painted between the
// two calls.
constexpr ui::DialogLayout SUMMARY = {.width = 611, .height = 330, .title = "Informations sur le fichier *.FIC",
                                      .saveBeneath = false, .anchor = ui::TextAnchor::Bottom,
                                      .align = ui::TextAlign::Left, .texts = SUMMARY_LABELS,
                                      .buttons = SUMMARY_BUTTONS, .defaultAnswer = ANSWER_BACK_TO_MENU,
                                      .firstSlot = ui::slots::FILE_SUMMARY.first, .keepTypedAhead = true};
// The answers double as slot numbers, so the two buttons must take up exactly the range reserved
// for the summary.
static_assert(ANSWER_BACK_TO_MENU == ui::slots::FILE_SUMMARY.first && ANSWER_SHOW_VOTES == ui::slots::FILE_SUMMARY.last);

// Co-owner panel of the vote screen: the address entry's texts, with the
// votes beside instead of fields.
void drawVotePanel(int coowner) {
    ui::PointerHidden hidden;
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    gfx::bar(72, 122, 450, 192);
    // Comes after the clearing, so that no co-owner leaves an empty panel rather than the previous
    // one's texts.
    if (coowner == 0) return;
    const data::Coowner& c = store.coowners[static_cast<std::size_t>(coowner)];
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    gfx::setColor(TEXT);
    text(74, 130, upTo(c.name.view(), 74, PANEL_RIGHT));
    if (c.address != 0) {
        const data::PostalAddress& a = store.addresses[static_cast<std::size_t>(c.address)];
        text(74, 144, upTo(a.line.view(), 74, PANEL_RIGHT));
        // Same test as for a resident in the address entry. Such a line holds just the
        // co-ownership's name, so its street address and the co-owner's building are added below.
        if (a.line.view() == store.coownershipName.view()) {
            ShortText<80> line3 = store.coownershipAddress;
            line3 += " Bat: ";
            line3 += c.building.view();
            text(74, 158, upTo(line3.view(), 74, PANEL_RIGHT));
        }
        text(74, 170, postalCodeText(a.postalCode));
        text(122, 170, upTo(a.city.view(), 122, PANEL_RIGHT));
    }
    if (c.correspondent != 0) {
        gfx::setColor(ui::colour::EMPHASIS);
        ShortText<80> line = std::string_view("Correspondant :");
        line += store.correspondents[static_cast<std::size_t>(c.correspondent)].name.view();
        text(74, 184, upTo(line.view(), 74, PANEL_RIGHT));
    }
}

void drawVoteFigures(int coowner) {
    // Indexed by key number, with the first two places unused. The steps of 80, from 175 for key 2
    // to 495 for key 6, must match the captions placed by drawVoteScreen.
    constexpr int KEY_X[data::KEY_COUNT + 1] = {0, 0, 175, 255, 335, 415, 495};
    if (coowner == 0) {   // no co-owner: empty boxes
        ui::drawCaptionBox(70, 244, 90, "");
        ui::drawCaptionBox(70, 288, 90, "");
        for (int k = 2; k <= data::KEY_COUNT; ++k) ui::drawCaptionBox(KEY_X[k], 244, 76, "");
        return;
    }
    // The sums are worked out again for each co-owner shown and one row is copied, so it does not
    // depend on the lifetime of what the call returned.
    const data::KeySums sums = data::coownerKeySums(store)[static_cast<std::size_t>(coowner)];
    ui::drawCaptionBox(70, 244, 90, decimal(sums[data::QPC_KEY]));
    // Can differ from the share in the box above it, for the majority holder.
    ui::drawCaptionBox(70, 288, 90, decimal(votesShownFor(coowner, sums[data::QPC_KEY])));
    // A key in which the co-owner has no share gets an empty box rather than a 0, which also
    // erases the previous figure.
    for (int k = 2; k <= data::KEY_COUNT; ++k)
        ui::drawCaptionBox(KEY_X[k], 244, 76, sums[static_cast<std::size_t>(k)] == 0
                                                  ? std::string()
                                                  : rightAligned(sums[static_cast<std::size_t>(k)], 6));
}

// A position with no co-owner gives 0, which both functions draw as blank, so an empty store can
// be shown too.
void showVoteCoowner(int position) {
    int coowner = coownerAtPosition(position);
    drawVotePanel(coowner);
    drawVoteFigures(coowner);
}

// Draws what does not depend on the co-owner and registers the zones, so it runs once, before the
// first showVoteCoowner.
void drawVoteScreen() {
    ui::openDialog(550, 320, "Nombre de voix par copropriétaire"_cp, ui::Beneath::Redrawn);
    ui::drawCaptionBox(70, 200, 90, "Quote Part");
    ui::drawCaptionBox(70, 222, 90, "Copropriété"_cp);
    ui::drawCaptionBox(70, 266, 90, "Voix");
    ui::drawCaptionBox(175, 200, 395, "Quotes-parts pour un vote à la dépense réelle"_cp);
    // Key 1 is left out of this row because its figure has its own box on the left.
    for (int k = 2; k <= data::KEY_COUNT; ++k)
        ui::drawCaptionBox(175 + 80 * (k - 2), 222, KEY_BOX_WIDTH,
                           upTo(store.keyNames[static_cast<std::size_t>(k)].view(), 0, KEY_BOX_WIDTH));
    ui::drawEtchedFrame(70, 323, 570, 342);
    ui::registerZone(80, 327, 94, 339, SLOT_PREVIOUS, 0);
    ui::registerZone(548, 327, 562, 339, SLOT_NEXT, 0);
    {
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
        gfx::setColor(TEXT);
        text(83, 338, "\x11");
        text(551, 338, "\x10");
        for (int i = 0; i < 26; ++i) {
            // A covers x 116 to 128 and Z 516 to 528, short of the next arrow at 548.
            int x = 116 + 16 * i;
            ui::registerZone(x, 327, x + 12, 339, SLOT_LETTER_A + i, 0);
            char letter[1] = {static_cast<char>('A' + i)};
            text(x + 3, 338, std::string_view(letter, 1));
        }
    }
    ui::drawDefaultButton(320, 379, 134, "Retour au menu", SLOT_BACK);
}

}  // namespace

// Reads counts already in the store, so they must be up to date; drawFileInformation recomputes
// the totals first. With 40 co-owners, 25 residents and 14 non-residents make 39, so the file is
// incomplete.
bool isFileComplete() {
    return store.missingLinkCount == 0 && store.residentCount + store.nonResidentCount == store.coownerCount;
}

// When a reduction applies, the majority holder is shown with as many votes as the others hold
// together. With a total of 1000 and 600 for the holder, he gets 1000 - 600 = 400, while a
// co-owner with 150 keeps 150.
std::int64_t votesShownFor(int coowner, std::int64_t column1Sum) {
    if (store.voteTotalAfterReduction != 0 && coowner == store.majorityHolder)
        return store.keyTotals[data::QPC_KEY] - column1Sum;
    return column1Sum;
}

// A stored total of 0 stands for no reduction, the same convention as in votesShownFor, so the two
// must change together.
std::int32_t voteTotalShown() {
    return store.voteTotalAfterReduction != 0 ? store.voteTotalAfterReduction : store.keyTotals[data::QPC_KEY];
}

void drawFileInformation() {
    // These two calls come first because the figures below are read from the store.
    data::rebuildBuildingTable();
    data::computeTotalsAndVotes();

    ui::drawDialog(SUMMARY);
    ui::PointerHidden hidden;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    gfx::setColor(TEXT);
    text(145, 255, decimal(store.lotCount));
    text(140, 135, upTo(store.currentFileDisplayPath.view(), 140, SUMMARY_RIGHT_COLUMN));
    text(70, 155, rightAligned(store.currentFileSize, 6));
    // A time of 0 means there is no date to show, and the place after the label stays blank.
    if (store.currentFileTime != 0) {
        ShortText<20> date;
        ui::formatFileDate(date, store.currentFileTime);
        text(270, 155, date.view());
    }

    text(180, 275, decimal(store.buildingCount));
    if (store.buildingTableOverflow) {
        gfx::setColor(ui::colour::EMPHASIS);
        text(212, 275, "Plus de 80 batiments !");
    }

    gfx::setColor(ui::colour::EMPHASIS);
    text(23, 195, store.coownershipName.view());
    text(23, 215, store.coownershipAddress.view());
    text(23, 235, store.coownershipPostalCode.view());
    text(80, 235, store.coownershipCity.view());
    gfx::setColor(TEXT);
    text(235, 295, decimal(store.coownerCount));
    text(340, 315, rightAligned(store.residentCount, 4));
    text(340, 335, rightAligned(store.nonResidentCount, 4));
    text(540, 155, rightAligned(store.keyTotals[data::QPC_KEY], 6));
    // The row follows from the key number: key 2 is at y 175 and key 6 at 255. A key with a zero
    // total is skipped and leaves its row empty instead of moving the others up.
    for (int k = 2; k <= data::KEY_COUNT; ++k) {
        std::int32_t total = store.keyTotals[static_cast<std::size_t>(k)];
        if (total == 0) continue;
        int y = 175 + 20 * (k - 2);
        text(450, y, upTo(store.keyNames[static_cast<std::size_t>(k)].view(), SUMMARY_RIGHT_COLUMN, SUMMARY_TOTALS_X));
        text(540, y, rightAligned(total, 6));
    }
    // Goes through voteTotalShown, so that it agrees with the votes shown for each co-owner.
    text(540, 315, rightAligned(voteTotalShown(), 6));
    text(515, 335, isFileComplete() ? "complet" : "Incomplet");
    if (store.coownersWithCorrespondent != 0)
        text(24, 354, "Nombre de correspondants " + decimal(store.coownersWithCorrespondent));
    if (store.missingLinkCount != 0) {
        // A count of three digits or more would end past the frame: the line moves left instead.
        const std::string line = std::string("lot(s) non attribué(s) "_cp) + decimal(store.missingLinkCount);
        // The text has 23 characters before the number. Two digits make 200 pixels and a limit of
        // 422, so the line stays at 420; three digits make 208 and it starts at 414.
        const int width = static_cast<int>(line.size()) * CHAR_WIDTH;
        text(std::min(420, SUMMARY_INSIDE_RIGHT - width), 355, line);
    }
}

// The figures must be painted before the wait begins, since waitDialog returns with the user's
// answer.
int showFileInformation() {
    drawFileInformation();
    return ui::waitDialog(SUMMARY);
}

void runVoteCountScreen() {
    using ui::MouseState;
    // Idempotent on a valid order; repairs one left stale by removed
    // co-owners.  Once a meeting is open the order is fixed.
    if (!store.meetingOpened) data::sortCoownersByName();
    drawVoteScreen();
    int position = 1;
    showVoteCoowner(position);
    for (;;) {
        ui::pollMouse();
        int zone = ui::hitTestZones(MouseState.x, MouseState.y, MouseState.buttons, SLOT_PREVIOUS, SLOT_LETTER_A + 25);
        // With no co-owners the strip is ignored; the previous arrow would otherwise set the
        // position to 0.
        if (zone >= SLOT_PREVIOUS && store.coownerCount > 0) {
            if (zone == SLOT_PREVIOUS) {
                // Both arrows wrap round, so with 40 co-owners the previous arrow goes from 1 to
                // 40 and the next arrow from 40 to 1.
                position = position <= 1 ? store.coownerCount : position - 1;
            } else if (zone == SLOT_NEXT) {
                position = position >= store.coownerCount ? 1 : position + 1;
            } else {
                // The jump writes its result to the address entry's position, from which it is
                // copied back. The arrows here move the local position and leave the shared one
                // alone.
                jumpToLetter(static_cast<char>('A' + zone - SLOT_LETTER_A));
                position = addressEntryPosition;
            }
            showVoteCoowner(position);
        }
        if (ui::hitTestButtons(MouseState.x, MouseState.y, MouseState.buttons, SLOT_BACK, SLOT_BACK) == SLOT_BACK)
            break;
    }
}

void showError(std::string_view line1, std::string_view line2) {
    ui::showNotice(259, 150, "Erreur !", {{line1, 230}, {line2, 250}}, "retour", 75, 296,
                   ui::slots::OPENING_ERROR.first);
}

void runAnalysis() {
    // Without any lot there is nothing to summarise, and the screen is left as it was. Otherwise
    // the summary is recomputed and drawn again after each visit to the votes, until another
    // answer ends the loop.
    if (store.lotCount == 0) return;
    while (showFileInformation() == ANSWER_SHOW_VOTES) runVoteCountScreen();
    desk::drawDesktop();
}

}  // namespace maintenance
