// "Accusés": the notification record chosen, the sender checked, then the
// forms on the postal stationery loaded in the printer.
#include <string>

#include "data/store.hpp"
#include "data/settings.hpp"
#include "desk/coownership_file.hpp"
#include "desk/settings_file.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "printing/acknowledgments.hpp"
#include "printing/loaded_file.hpp"
#include "printing/notification_file.hpp"
#include "printing/printer_output.hpp"
#include "printing/printing.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace printing {

namespace {

using data::store;


// Leads from a notification record to the printed postal forms. printAcknowledgments checks the
// lots, loads the record's flags, asks for the sender and opens the forms dialog;
// printAcknowledgmentsFor enters at that dialog with flags its caller already has. The dialog can
// print position marks repeatedly, but closes after one run of forms. Flag 0 names a co-owner to
// notify throughout, and acknowledgmentIdentifier carries the text typed in the dialog to the
// forms.
void showUnattributedLots(int count) {
    const std::string first = numtext::decimal(count) + std::string(" lot(s) non attribué(s)"_cp);
    ui::showNotice(222, 120, "Attention !", {{first, 230}, {"à un copropriétaire "_cp, 250}}, "VU", 50, 282);
}

// The record chosen in the file selector, when it is one of the co-ownership
// in memory.  What is chosen here names no file of the meeting: the current
// name stays.
bool loadNotificationRecord(NotificationFlags& flags) {
    ui::openDialog(592, 380, "Chargez le fichier *.NDA", ui::Beneath::Redrawn);
    bool loaded = false;
    {
        // Lives only in this inner block, so it is gone before the desktop is redrawn.
        const ui::CurrentNameKept kept;
        if (const auto path = ui::chooseExistingFile("*.NDA", ".NDA")) {
            ui::showReadingNote(ui::currentFileName.str() + ".NDA");
            const RecordRead read = readNotificationFlags(*path, flags);
            ui::checkIoResult();
            if (read == RecordRead::NotThisCoownership) ui::showNotThisCoownership();
            // True only for a record read as Loaded. Giving up in the selector leaves false and
            // the flags as they were.
            loaded = read == RecordRead::Loaded;
        }
    }
    desk::drawDesktop();
    return loaded;
}

void showFormsNote() {
    const ui::DialogText lines[] = {{"Impression de", 230}, {"l'accusé de réception"_cp, 250}};
    ui::drawDialog({.width = 196, .height = 121, .title = "Patientez", .saveBeneath = false, .texts = lines});
}

// Paints the face colour over the old number first; otherwise 9 would be drawn on top of 10.
void showFormsLeft(int left) {
    ui::PointerHidden hidden;
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    ui::fillRect(310, 270, 340, 280);
    gfx::setColor(ui::colour::TEXT);
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Top);
    ui::drawText(numtext::decimal(left), 320, 270);
}

void printAcknowledgmentForms(const NotificationFlags& flags) {
    for (int i = 0; i < LINES_BEFORE_FIRST_FORM; ++i) printLine();
    // Counted with the same test as the loop below, so the display runs down to 1 on the last
    // form.
    int left = countAddressees(flags);
    showFormsNote();
    for (int p = 1; p <= store.coownerCount; ++p) {
        const int k = store.coownerOrder[static_cast<std::size_t>(p)];
        if (flags[static_cast<std::size_t>(k)] != 0) continue;
        // Shows the number before lowering it, so the form being printed is included: three
        // addressees show 3, 2, 1.
        showFormsLeft(left--);
        writeAcknowledgmentForm(k);
        // Asked after each form; a refusal leaves the remaining co-owners without one, and the
        // caller still finishes the job.
        if (!checkPrinterReady()) break;
    }
}

enum Choice : int { POSITION = 0, PRINT = 1, CANCEL = 2 };
constexpr int IDENTIFIER_SLOT = 4;


void runAcknowledgmentDialog(const NotificationFlags& flags) {
    static constexpr ui::DialogButton BUTTONS[] = {
        {"Positionner", 214, 300, 100, POSITION}, {"Imprimer", 333, 300, 90, PRINT}, {"Annuler", 438, 300, 70, CANCEL}};
    static constexpr ui::DialogText LINES[] = {{"- Vérifiez que votre imprimante est bien"_cp, 260, ui::colour::TEXT, 160},
                                               {"  chargée avec les imprimés de la poste"_cp, 270, ui::colour::TEXT, 160}};
    static constexpr ui::DialogField FIELDS[] = {{300, 220, 170, "- Identificateur ", 20, false}};
    static constexpr ui::DialogLayout LAYOUT = {.width = 360, .height = 160, .title = "Imprimer les accusés"_cp,
                                                .anchor = ui::TextAnchor::Bottom, .align = ui::TextAlign::Left,
                                                .texts = LINES, .buttons = BUTTONS, .defaultAnswer = CANCEL,
                                                .fields = FIELDS, .firstFieldSlot = IDENTIFIER_SLOT};
    // Set afresh at each opening, dropping what was typed the last time. Buildings are numbered
    // from 1, hence the test on the count; a first building named A gives "PV AG A".
    acknowledgmentIdentifier = "PV AG ";
    if (store.buildingCount > 0) acknowledgmentIdentifier += store.buildings[1].name.view();
    ui::DialogValues values;
    values.fields[0] = acknowledgmentIdentifier.view();
    ui::drawDialog(LAYOUT, &values);
    // Only a successful position mark comes back to waiting; printing, giving up or a printer that
    // is not ready leaves the loop.
    for (;;) {
        const int choice = ui::waitDialog(LAYOUT, &values);
        // Taken over before the answer is examined, because writeAcknowledgmentForm reads this
        // variable and not the dialog's values.
        acknowledgmentIdentifier = values.fields[0].view();
        if (choice == POSITION) {
            // A mark is a job of its own, but no document to keep as a PDF.
            beginJob();
            printAlignmentMark();
            const bool ready = checkPrinterReady();
            // The job is finished before ready is acted on, so it is closed in both cases.
            finishPrintJob(JobPdf::Skip);
            if (!ready) break;
            // Enter still answers the default.
            ui::drawDefaultButton(438, 300, 70, "Annuler", CANCEL);
            continue;
        }
        if (choice == PRINT) {
            beginJob(jobOf(DocumentKind::Acknowledgments));
            printAcknowledgmentForms(flags);
            finishPrintJob();
        }
        break;
    }
    ui::finishDialog(LAYOUT);
}

}  // namespace

bool askSender(std::string_view title) {
    enum Answer : int { GIVE_UP = 0, VALIDATE = 1 };
    static constexpr ui::DialogText LINES[] = {{"Nom et adresse de l'expéditeur"_cp, 198}};
    static constexpr ui::DialogButton BUTTONS[] = {{"Annuler", 250, 312, 80, GIVE_UP}, {"Valider", 390, 312, 80, VALIDATE}};
    static constexpr ui::DialogField FIELDS[] = {{210, 222, 250, "Nom", data::SENDER_LINE_MAX, false},
                                                 {210, 247, 250, "Adresse", data::SENDER_LINE_MAX, false},
                                                 {210, 272, 250, "Ville", data::SENDER_LINE_MAX, false}};
    // Built at run time, unlike the constant tables above, because the title comes from the
    // caller.
    const ui::DialogLayout LAYOUT = {.width = 360, .height = 180, .title = title, .texts = LINES, .buttons = BUTTONS,
                                     .defaultAnswer = VALIDATE, .fields = FIELDS, .firstFieldSlot = 4};
    ui::DialogValues values;
    for (int i = 0; i < data::SENDER_LINES; ++i) values.fields[static_cast<std::size_t>(i)] = data::senderLines[static_cast<std::size_t>(i)].view();
    if (ui::runDialog(LAYOUT, values) != VALIDATE) return false;
    data::SenderLines given;
    for (int i = 0; i < data::SENDER_LINES; ++i)
        given[static_cast<std::size_t>(i)] = values.fields[static_cast<std::size_t>(i)].view();
    // Settings are saved only when a line differs. senderLines is replaced first, and accepting
    // unchanged lines still returns true.
    if (given != data::senderLines) {
        data::senderLines = given;
        desk::updateGeneralSettings();
    }
    return true;
}

void printAcknowledgmentsFor(const NotificationFlags& flags) { runAcknowledgmentDialog(flags); }

void printAcknowledgments() {
    if (!takeFileToPrint(PRINT_QUESTION)) return;
    data::computeTotalsAndVotes();
    // A lot without an owner stops the printing here, before any file is chosen. The count is read
    // after the totals have been computed.
    if (store.missingLinkCount != 0) {
        showUnattributedLots(store.missingLinkCount);
        return;
    }
    // Done before the dialog, which proposes the name of the first building in this table.
    data::rebuildBuildingTable();
    // All zeros would name every co-owner, so these flags may be used only after
    // loadNotificationRecord has returned true.
    NotificationFlags flags{};
    // Evaluated from left to right: the sender is not asked for unless a record was loaded, and
    // the dialog does not open if the sender box is given up.
    if (loadNotificationRecord(flags) && askSender(ACKNOWLEDGMENTS_SENDER_TITLE)) runAcknowledgmentDialog(flags);
}

}  // namespace printing
