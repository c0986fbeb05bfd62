// Courrier / "Echéancier": the deadlines of the meeting the ".RES" gives,
// in a box and on a printed page.  Each date in full, with its distance in
// days from the meeting; none is moved off a weekend or a public holiday.
#include <array>
#include <string>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "desk/mail_files.hpp"
#include "mail/coownership_taken.hpp"
#include "mail/mail.hpp"
#include "meeting/deadlines.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "printing/printer_output.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"

namespace mail {

namespace {

using meeting::DeadlineStep;

// Read by the same index as the steps of meeting::Deadlines, on screen and on paper, so the order
// here must follow DeadlineStep. A step added without its label would still compile and show an
// empty text.
constexpr std::array<std::string_view, meeting::DEADLINE_STEPS> STEP_LABELS = {
    "Envoi des convocations au plus tard",
    "Arrivée des formulaires au plus tard"_cp,
    "Assemblée générale"_cp,
    "Notification du PV au plus tard",
    "Fin du délai de contestation"_cp,
};

// "J-21", "J", "J+31": the day counted from the meeting.
std::string dayCount(int days) {
    if (days == 0) return "J";
    // The sign goes into the prefix and the number is made positive: -21 gives "J-" then "21", 31
    // gives "J+31".
    return (days < 0 ? "J-" : "J+") + numtext::decimal(days < 0 ? -days : days);
}

// The contest period is explained by the notification date when the deadlines were counted from
// it, otherwise by the last day allowed for notifying.
std::string contestNote(const meeting::Deadlines& d) {
    if (d.fromNotification)
        return std::string("(deux mois après la notification du "_cp) + data::longFrenchDate(d.notifiedOn) + ")";
    return std::string("(deux mois après le dernier jour pour notifier)"_cp);
}

constexpr std::string_view WORKS_NOTE = "Travaux votés (art. 25 et 26) : après ce délai, sauf urgence."_cp;
constexpr std::string_view NOT_MOVED_NOTE = "Dates non reportées : week-ends et jours fériés compris."_cp;

data::Date today() {
    const sysclock::DateTime now = sysclock::now();
    return {now.day, now.month, now.year};
}

// The difference is today minus the meeting, so ten days before it the line ends with "J-10". The
// clock is read at each call: a box left open past midnight can show another day than the page
// printed from it.
std::string todayLine(const meeting::Deadlines& d) {
    const data::Date t = today();
    return std::string("Aujourd'hui : ") + data::longFrenchDate(t) + ", " +
           dayCount(data::dayNumber(t) - data::dayNumber(d.of(DeadlineStep::Meeting).date));
}

// Keeps the last two digits, with a leading zero: 7 gives "07", 30 gives "30". The number must not
// be negative, or the characters would fall outside the digits.
std::string twoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

// "Assemblée générale du 15/03/2027 à 18:30", and its place on the page.
std::string meetingLine(const meeting::ResolutionsFile& f, bool withPlace) {
    std::string line = std::string("Assemblée générale du "_cp) + data::formatDate(f.meetingDate) +
                       std::string(" à "_cp) + twoDigits(f.hour) + ":" + twoDigits(f.minute);
    // An empty place adds nothing, so the line never ends with a dangling comma.
    if (withPlace && !f.place.empty()) line += ", " + f.place.str();
    return line;
}

// --- the box -----------------------------------------------------------------------------
// 600 × 300 from (20, 90): the meeting centred at y 140, then the steps in
// three columns, the label at x 40, the date at x 336, the count at x 556,
// every 20 pixels from y 166; the notes from y 266, today at y 332;
// "Imprimer" and "Retour" (the default, and Esc) at y 364.

enum Answer : int { RETURN = 0, PRINT = 1 };
constexpr int LABEL_X = 40, DATE_X = 336, COUNT_X = 556, NOTE_X = 64;
// The five labelled steps take y 166 to 246, which leaves one row before the notes at 266. A sixth
// would be written over the first note, so the lower lines must move with the table.
constexpr int stepY(int i) { return 166 + 20 * i; }

int runDeadlinesBox(const meeting::ResolutionsFile& f, const meeting::Deadlines& d) {
    // These strings stay alive until the dialog returns, and the arrays never reallocate, so
    // entries of texts that only refer to them remain valid while the vector grows.
    std::array<std::string, meeting::DEADLINE_STEPS> dates, counts;
    std::vector<ui::DialogText> texts;
    const std::string heading = meetingLine(f, false);
    // Centred on x 320, the middle of a box 600 wide starting at 20, counting 8 pixels a
    // character: 40 characters start at 160 and end at 480. This needs one byte per character, as
    // in CP437.
    texts.push_back({heading, 140, ui::colour::EMPHASIS, 320 - 4 * static_cast<int>(heading.size())});
    for (std::size_t i = 0; i < meeting::DEADLINE_STEPS; ++i) {
        dates[i] = data::longFrenchDate(d.steps[i].date);
        counts[i] = dayCount(d.steps[i].daysFromMeeting);
        const int y = stepY(static_cast<int>(i));
        texts.push_back({STEP_LABELS[i], y, ui::colour::TEXT, LABEL_X});
        texts.push_back({dates[i], y, ui::colour::EMPHASIS, DATE_X});
        texts.push_back({counts[i], y, ui::colour::TEXT, COUNT_X});
    }
    // Kept in named strings for the same reason as the dates: a temporary would be gone before
    // runDialog reads the texts.
    const std::string note = contestNote(d), now = todayLine(d);
    texts.push_back({note, 266, ui::colour::TEXT, NOTE_X});
    texts.push_back({WORKS_NOTE, 290, ui::colour::TEXT, LABEL_X});
    texts.push_back({NOT_MOVED_NOTE, 308, ui::colour::TEXT, LABEL_X});
    texts.push_back({now, 332, ui::colour::TEXT, LABEL_X});
    static constexpr ui::DialogButton BUTTONS[] = {{"Imprimer", 250, 364, 90, PRINT}, {"Retour", 390, 364, 90, RETURN}};
    // Too large to be saved beneath: the desktop is drawn again afterwards.
    const ui::DialogLayout layout = {.width = 600, .height = 300, .title = "Echéancier"_cp, .saveBeneath = false,
                                     .align = ui::TextAlign::Left, .texts = texts, .buttons = BUTTONS,
                                     .defaultAnswer = RETURN, .escapeAnswer = RETURN,
                                     .firstSlot = ui::slots::MAIL_BOXES.first};
    return ui::runDialog(layout);
}

// --- the page ------------------------------------------------------------------------------

void printDeadlines(const meeting::ResolutionsFile& f, const meeting::Deadlines& d) {
    // When the job does not start nothing is printed, and finishPrintJob is not called either; it
    // is reached only at the end of a started page.
    if (!printing::startPrintJob(printing::jobOf(printing::DocumentKind::Deadlines))) return;
    const data::CoownershipStore& s = data::store;
    printing::printLine();
    printing::printAt(22, "ECHEANCIER DE L'ASSEMBLEE GENERALE");
    printing::printLine();
    printing::printLine();
    printing::printAt(5, "COPROPRIETE " + s.coownershipName.str());
    printing::printLine();
    printing::printAt(5, s.coownershipAddress.view());
    printing::printLine();
    printing::printAt(5, s.coownershipPostalCode.str() + "   " + s.coownershipCity.str());
    printing::printLine();
    printing::printLine();
    // Starting at column 5 leaves PAGE_WIDTH - 5 characters before the edge, a limit that matters
    // here because the place has a free length.
    printing::printAt(5, meetingLine(f, true), printing::PAGE_WIDTH - 5);
    printing::printLine();
    printing::printLine();
    // The label has 40 columns, from 5 to 45, and the longest one takes 36; the date has 28, up to
    // the day count at 73. A longer label must be checked against the date's column.
    for (std::size_t i = 0; i < meeting::DEADLINE_STEPS; ++i) {
        printing::printAt(5, STEP_LABELS[i]);
        printing::printAt(45, data::longFrenchDate(d.steps[i].date));
        printing::printAt(73, dayCount(d.steps[i].daysFromMeeting));
        printing::printLine();
        printing::printLine();
    }
    printing::printAt(9, contestNote(d));
    printing::printLine();
    printing::printLine();
    printing::printAt(5, WORKS_NOTE);
    printing::printLine();
    printing::printAt(5, NOT_MOVED_NOTE);
    printing::printLine();
    printing::printAt(5, "J : le jour de l'assemblée, J-21 : 21 jours avant, J+31 : 31 jours après."_cp);
    printing::printLine();
    printing::printLine();
    printing::printAt(5, todayLine(d));
    printing::printLine();
    printing::finishPrintJob();
}

// Same words and layout as the box of meetingDateGiven, but shown when deadlinesOf gives no result
// instead of on the hasMeeting flag.
void showNoMeetingDate() {
    ui::showNotice(300, 150, "Attention !",
                   {{"La date de l'assemblée"_cp, 220}, {"n'est pas fixée : voyez"_cp, 240},
                    {"Courrier / Résolutions"_cp, 260}},
                   "VU", 50, 297, ui::slots::MAIL_BOXES.first);
}

}  // namespace

// The order matters: the co-ownership first, since its mail files lie beside its own file, then
// the resolutions, then the deadlines worked out from them. Each step that fails ends the screen
// before the box is opened.
void runDeadlines() {
    if (!takeCoownership()) return;
    meeting::ResolutionsFile file;
    // Only a failed read stops here. With any other outcome the file goes on to deadlinesOf, and
    // if no deadlines come out of it the user is told that the date is missing.
    if (desk::readResolutionsFile(file) == desk::MailFileRead::Failed) return;
    const auto deadlines = meeting::deadlinesOf(file);
    if (!deadlines) {
        showNoMeetingDate();
        return;
    }
    const int answer = runDeadlinesBox(file, *deadlines);
    // The box did not save what lay beneath it, so the desktop is redrawn whatever the answer, and
    // before any printing starts.
    desk::drawDesktop();
    if (answer == PRINT) printDeadlines(file, *deadlines);
}

}  // namespace mail
