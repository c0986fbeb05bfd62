// Courrier / "Notifications": after the meeting, the letter notifying the
// minutes to every opponent and défaillant of the decisions recorded in
// "<name>.DEC", each followed by the minutes (".P_V") and starting a page,
// through one print job that keeps each recipient's letter in a PDF of its
// own in "<name>-notifications/", listed in its "envoi.csv".  The sending
// date asked is recorded in the ".RES" (NOTIF), from which the deadlines
// count the period to contest.  Nothing is sent: the user sends them.
#include <optional>
#include <string>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "desk/mail_files.hpp"
#include "mail/coownership_taken.hpp"
#include "mail/letters.hpp"
#include "mail/mail.hpp"
#include "mail/notification_text.hpp"
#include "meeting/deadlines.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "printing/acknowledgments.hpp"
#include "printing/printer_output.hpp"
#include "printing/text_printout.hpp"
#include "ui/boxes.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/slots.hpp"

namespace mail {

namespace {

using data::store;

// The minutes grow with every meeting of the file; far more than any holds.
constexpr std::size_t MINUTES_BYTES_MAX = 64u << 20;

void showBox(std::string_view first, std::string_view second, std::string_view third = {}) {
    showMailBox("Attention !", first, second, third);
}

data::Date today() {
    const sysclock::DateTime now = sysclock::now();
    return {now.day, now.month, now.year};
}

// --- the sending date -----------------------------------------------------------------------
// 320 × 150 from (160, 165): the question at y 212, the field at (330, 238)
// 90 wide, "Annuler" and "Valider" (the default) at y 290.

enum Answer : int { CANCEL = 0, VALIDATE = 1 };

std::optional<data::Date> askSendingDate(const data::Date& meeting) {
    static constexpr ui::DialogText LINES[] = {{"Date d'envoi des notifications"_cp, 212}};
    static constexpr ui::DialogButton BUTTONS[] = {{"Annuler", 250, 290, 80, CANCEL}, {"Valider", 390, 290, 80, VALIDATE}};
    static constexpr ui::DialogField FIELDS[] = {{330, 238, 90, "JJ/MM/AAAA ", 10, false}};
    static constexpr ui::DialogLayout LAYOUT = {.width = 320, .height = 150, .title = "Notifications",
                                                .texts = LINES, .buttons = BUTTONS, .defaultAnswer = VALIDATE,
                                                .escapeAnswer = CANCEL,
                                                .firstSlot = ui::slots::SENDING_DATE_FORM.first,
                                                .fields = FIELDS,
                                                .firstFieldSlot = ui::slots::SENDING_DATE_FORM.first + 2,
                                                .fieldEntry = ui::FieldEntry::EnterAnswers};
    ui::DialogValues values;
    values.fields[0] = data::formatDate(today());
    for (;;) {
        if (ui::runDialog(LAYOUT, values) != VALIDATE) return std::nullopt;
        const auto date = data::parseDate(values.fields[0].view());
        if (!date) {
            showBox("Cette date n'existe pas :", "JJ/MM/AAAA, par exemple 02/04/2027.");
            continue;
        }
        if (data::dayNumber(*date) < data::dayNumber(meeting)) {
            showBox("L'envoi ne peut précéder"_cp, std::string("l'assemblée du "_cp) + data::formatDate(meeting) + ".");
            continue;
        }
        if (meeting::notificationLate(*date, meeting)) {
            const std::string last = data::longFrenchDate(meeting::lastDayToNotify(meeting)) + ".";
            const int go = ui::askYesNo(340, 150, "Attention !",
                                        {{"Le délai d'un mois est dépassé :"_cp, 215},
                                         {std::string("dernier jour le "_cp) + last, 235},
                                         {"Imprimer quand même ?"_cp, 255}});
            if (go != 1) continue;
        }
        return date;
    }
}

// --- the minutes ------------------------------------------------------------------------------

// The whole ".P_V" as written, which follows every letter.
bool readMinutes(std::string& minutes) {
    const std::string path = desk::mailFilePath(".P_V");
    bool cut = false;
    if (dosfs::readWholeFile(path, minutes, MINUTES_BYTES_MAX, cut)) {
        if (!cut) return true;
        ui::showDosError(dosfs::NOT_ENOUGH_MEMORY);
        return false;
    }
    const int code = dosfs::ioResult();
    if (code == dosfs::FILE_NOT_FOUND)
        showBox(std::string("Le procès-verbal "_cp) + desk::mailFileName(".P_V"), "est introuvable : il suit",
                "chaque lettre de notification.");
    else
        ui::showDosError(code != 0 ? code : dosfs::DISK_READ_ERROR);
    return false;
}

// --- the print job -----------------------------------------------------------------------------

// Each letter on a page of its own, kept whole as a form, then the minutes
// from the next page; the letters printed, as envoi.csv lists them.
std::vector<Dispatch> printLettersOf(const NotificationRun& run, const std::vector<NotificationRecipient>& recipients,
                                     const std::string& minutes) {
    std::vector<Dispatch> letters;
    int used = 0;
    for (const NotificationRecipient& r : recipients) {
        if (printing::jobStopped()) break;
        if (!letters.empty()) {
            printing::endPage();
            used = printing::linesAfterPageEnd();
        }
        const std::string stem = letterFileStem(r.recipient.row, r.recipient.name);
        printing::beginDocument(printing::DocumentKind::Notification, r.recipient.name, stem);
        printing::printFitted(used, blockOfLines(notificationLetter(run, r)), printing::Block::Form);
        printing::endPage();
        printing::printedLineCount = static_cast<std::uint8_t>(printing::linesAfterPageEnd());
        printing::writeTextPrintout(minutes);
        used = printing::printedLineCount;
        letters.push_back({r.recipient, stem + ".pdf"});
    }
    return letters;
}

void offerAcknowledgments(const std::vector<NotificationRecipient>& recipients) {
    const int count = static_cast<int>(recipients.size());
    const std::string forWhom = numtext::decimal(count) + (count == 1 ? " destinataire ?" : " destinataires ?");
    if (ui::askYesNo(340, 150, "Accusés de réception"_cp,
                     {{"Imprimer les accusés de réception"_cp, 215}, {"des mêmes"_cp, 235}, {forWhom, 255}}) != 1)
        return;
    printing::NotificationFlags flags;
    flags.fill(1);
    for (const NotificationRecipient& r : recipients)
        if (r.recipient.coowner >= 1 && r.recipient.coowner <= data::MAX_COOWNERS)
            flags[static_cast<std::size_t>(r.recipient.coowner)] = 0;
    printing::printAcknowledgmentsFor(flags);
}

}  // namespace

void runNotifications() {
    if (!takeCoownership()) return;
    meeting::ResolutionsFile resolutions;
    if (desk::readResolutionsFile(resolutions) == desk::MailFileRead::Failed) return;
    if (!meetingDateGiven(resolutions)) return;
    meeting::DecisionsFile decisions;
    if (desk::readDecisionsFile(decisions) == desk::MailFileRead::Failed) return;
    if (decisions.decisions.empty()) {
        showBox("Aucune décision n'est"_cp, "enregistrée : chaque délibération"_cp, "votée l'enregistre."_cp);
        return;
    }
    meeting::PostalFormsFile forms;
    if (desk::readPostalFormsFile(resolutions, forms) == desk::MailFileRead::Failed) return;
    const std::vector<NotificationRecipient> recipients = notificationRecipients(store, decisions, resolutions, forms);
    if (recipients.empty()) {
        showBox("Aucun opposant ni défaillant :"_cp, "il n'y a rien à notifier."_cp);
        return;
    }
    std::string minutes;
    if (!readMinutes(minutes)) return;
    const auto sending = askSendingDate(resolutions.meetingDate);
    desk::drawDesktop();
    if (!sending || !printing::askSender("Expéditeur des notifications"_cp)) return;
    const std::string folder = lettersFolder(NOTIFICATIONS_FOLDER_KIND);
    if (folder.empty() || !makeLettersFolder(folder)) return;
    const NotificationRun run = notificationRunOf(store, resolutions.meetingDate, *sending, senderBlock());
    printing::PrintJob job = printing::jobOf(printing::DocumentKind::Notifications);
    job.partsFolder = dosfs::hostPath(folder);
    if (!printing::startPrintJob(job)) return;
    const std::vector<Dispatch> letters = printLettersOf(run, recipients, minutes);
    const printing::JobEnd end = printing::finishPrintJob();
    desk::drawDesktop();
    if (!end.through) return;
    // Printed: the period to contest counts from this day.
    resolutions.hasNotification = true;
    resolutions.notificationDate = *sending;
    desk::writeResolutionsFile(resolutions, true);
    // The list names only letters whose PDF is there.
    constexpr LettersNoun NOTIFICATIONS = {" notification enregistrée dans"_cp, " notifications enregistrées dans"_cp};
    if (end.pdfsWritten && end.partFiles == static_cast<int>(letters.size()) && writeDispatchList(folder, letters))
        showLettersWritten("Notifications", NOTIFICATIONS, folder, static_cast<int>(letters.size()));
    offerAcknowledgments(recipients);
    desk::drawDesktop();
}

}  // namespace mail
