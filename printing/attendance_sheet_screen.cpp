// "Feuille de présence": the meeting's kind, date and place, then the sheet
// on the printer or in the ".L_P" file.
#include <string>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/document_files.hpp"
#include "printing/loaded_file.hpp"
#include "printing/printer_output.hpp"
#include "printing/printing.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/fields.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace printing {

namespace {

using data::store;

// Each hit test is asked for a range of slots: buttons 0 to 2, radios 3 and 4, option boxes 5 and
// 6, fields 7 to 11. A group must therefore stay consecutive, and DATE_FIELD the lowest of the
// fields, because runMeetingInfoDialog() takes a slot above it for a place field.
enum Slot : int {
    PRINT = 0, CANCEL = 1, EXPORT = 2,
    ANNUAL = 3, EXTRAORDINARY = 4,
    SAME_PLACE = 5, OTHER_PLACE = 6,
    DATE_FIELD = 7, POSTAL_CODE_FIELD = 8, CITY_FIELD = 9, LINE2_FIELD = 10, LINE1_FIELD = 11,
};

// One editable line of the meeting place: where it is drawn, what may be typed in it and where
// Enter leads.
struct PlaceField {
    int slot, x, y, width;
    std::string_view label;
    bool digits;
    int maxLength;
    int next;   // edited next when Enter ends this one; -1: none
};
// Enter runs from the first address line to the second, the postal code and the city, where -1
// ends the chain. Each maxLength stays within the ShortText size that MeetingInfo gives the same
// value.
constexpr PlaceField PLACE_FIELDS[] = {
    {LINE1_FIELD, 215, 270, 293, "Adresse", false, 30, LINE2_FIELD},
    {LINE2_FIELD, 215, 300, 293, "", false, 30, POSTAL_CODE_FIELD},
    {POSTAL_CODE_FIELD, 215, 330, 53, "Code postal", true, 5, CITY_FIELD},
    {CITY_FIELD, 325, 330, 183, "Ville", false, 20, -1},
};

// A slot outside the table, such as DATE_FIELD, gives nullptr, which ends the loop of editPlace()
// before it starts.
const PlaceField* placeField(int slot) {
    for (const PlaceField& f : PLACE_FIELDS)
        if (f.slot == slot) return &f;
    return nullptr;
}

// Slots without a case of their own read the city, so only slots of PLACE_FIELDS belong here;
// setPlaceValue() follows the same rule.
std::string_view placeValue(const MeetingInfo& info, int slot) {
    switch (slot) {
    case LINE1_FIELD: return info.placeLine1.view();
    case LINE2_FIELD: return info.placeLine2.view();
    case POSTAL_CODE_FIELD: return info.placePostalCode.view();
    default: return info.placeCity.view();
    }
}

void setPlaceValue(MeetingInfo& info, int slot, std::string_view value) {
    switch (slot) {
    case LINE1_FIELD: info.placeLine1 = value; break;
    case LINE2_FIELD: info.placeLine2 = value; break;
    case POSTAL_CODE_FIELD: info.placePostalCode = value; break;
    default: info.placeCity = value; break;
    }
}

// Clearing placeIsOther also closes the place fields to editing, since runMeetingInfoDialog()
// tests it before calling editPlace().
void placeAtTheCoownership(MeetingInfo& info) {
    info.placeLine1 = store.coownershipName.view();
    info.placeLine2 = store.coownershipAddress.view();
    info.placePostalCode = store.coownershipPostalCode.view();
    info.placeCity = store.coownershipCity.view();
    info.placeIsOther = false;
}

void showMeetingPlace(const MeetingInfo& info) {
    ui::drawField(DATE_FIELD, 353, 170, 155, "date de la réunion"_cp, info.meetingDate.view());
    for (const PlaceField& f : PLACE_FIELDS) ui::drawField(f.slot, f.x, f.y, f.width, f.label, placeValue(info, f.slot));
}

void drawPrintButton() {
    ui::drawDefaultButton(396, 385, 230, "Imprimer feuille de présence"_cp, PRINT);
}

void drawMeetingInfoDialog(const MeetingInfo& info) {
    ui::openDialog(444, 340, "Renseignements complémentaires"_cp, ui::Beneath::Redrawn);
    // The widgets' labels are written from their left end.
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    // Both radios start off because runMeetingInfoDialog() has just cleared the kind, and "Idem
    // copropriété" starts on because the place was just taken from the store. The drawn states and
    // those starting values must change together.
    ui::drawRadioButton(215, 120, "Assemblée annuelle"_cp, ANNUAL, ui::CHOICE_OFF);
    ui::drawRadioButton(215, 140, "Assemblée extraordinaire"_cp, EXTRAORDINARY, ui::CHOICE_OFF);
    {
        ui::PointerHidden hidden;
        gfx::setColor(ui::colour::TEXT);
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
        ui::drawText("Lieu de la réunion"_cp, 215, 215);
    }
    ui::drawOptionBox(213, 225, "Idem copropriété"_cp, SAME_PLACE, ui::CHOICE_ON);
    ui::drawOptionBox(213, 245, "Autre", OTHER_PLACE, ui::CHOICE_OFF);
    showMeetingPlace(info);
    ui::drawButton(167, 385, 76, "Annuler", CANCEL, ui::ButtonStyle::Raised);
    ui::drawButton(240, 385, 50, "ASCII", EXPORT, ui::ButtonStyle::Raised);
    drawPrintButton();
}

// The place fields from the one clicked, on to the next while Enter ends them.
void editPlace(MeetingInfo& info, int slot) {
    // The text is stored before the exit key is looked at, so it is kept whatever key ended the
    // field. Only Enter (13) goes on: after a click on the postal code, Enter opens the city, and
    // Enter there ends the editing.
    for (const PlaceField* f = placeField(slot); f != nullptr;) {
        setPlaceValue(info, f->slot,
                      ui::editField(f->slot, f->digits ? ui::DIGIT_CHARS : ui::TEXT_CHARS, placeValue(info, f->slot),
                                    f->maxLength));
        if (ui::lastExitKey != 13 || f->next < 0) break;
        f = placeField(f->next);
    }
}

// Day and month get no leading zero: 5 March 2024 gives "5/3/2024".
std::string today() {
    const sysclock::DateTime now = sysclock::now();
    return numtext::decimal(now.day) + "/" + numtext::decimal(now.month) + "/" + numtext::decimal(now.year);
}

void showAttendancePrintNote() {
    constexpr ui::DialogText LINES[] = {
        {"L'impression de la", 230}, {"Feuille de présence"_cp, 250}, {"est en cours !", 270}};
    // Nothing beneath is saved, as printAttendanceSheet() redraws the whole desktop at the end.
    const ui::DialogLayout note = {.width = 196, .height = 121, .title = "Patientez ", .saveBeneath = false,
                                   .texts = LINES};
    ui::drawDialog(note);
}

// exportToFile must be set before the sheet is written, or its text would go to the printer
// output. The first takeExport() drops its result, so that only what this sheet adds is taken by
// the second. A failed write is left pending for the ui::checkIoResult() of the caller.
void exportSheet() {
    exportToFile = true;
    takeExport();
    writeAttendanceSheet(meetingInfo);
    const std::string text = takeExport();
    exportToFile = false;
    writeDocumentFile(ui::programFilePath(".L_P"), text);
}

}  // namespace

// Every opening starts afresh: no kind, today's date, the co-ownership as place. The loop then
// writes each change straight into info, so a cancelled dialog leaves its changes there too.
MeetingInfoChoice runMeetingInfoDialog(MeetingInfo& info) {
    info.meetingKind.clear();
    info.meetingDate = today();
    placeAtTheCoownership(info);
    drawMeetingInfoDialog(info);
    for (;;) {
        ui::pollMouse();
        const auto& m = ui::MouseState;
        const int radio = ui::hitTestRadioButtons(m.x, m.y, m.buttons, ANNUAL, EXTRAORDINARY);
        if (radio == ANNUAL) info.meetingKind = "ANNUELLE";
        else if (radio == EXTRAORDINARY) info.meetingKind = "EXTRAORDINAIRE";

        const int option = ui::hitTestOptionBoxes(m.x, m.y, m.buttons, SAME_PLACE, OTHER_PLACE);
        // Choosing this box again puts the co-ownership's address back over anything typed; the
        // other box empties the four place fields for typing.
        if (option == SAME_PLACE) {
            placeAtTheCoownership(info);
            showMeetingPlace(info);
        } else if (option == OTHER_PLACE) {
            info.placeLine1.clear();
            info.placeLine2.clear();
            info.placePostalCode.clear();
            info.placeCity.clear();
            info.placeIsOther = true;
            showMeetingPlace(info);
        }

        const int field = ui::hitTestFields(m.x, m.y, m.buttons, DATE_FIELD, LINE1_FIELD);
        // The date can be edited at any time, the place only once "Autre" has been chosen.
        if (field == DATE_FIELD) info.meetingDate = ui::editField(DATE_FIELD, ui::TEXT_CHARS, info.meetingDate.view(), 16);
        else if (field > DATE_FIELD && info.placeIsOther) editPlace(info, field);

        const int button = ui::hitButtons(PRINT, EXPORT);
        if (button == CANCEL) return MeetingInfoChoice::Cancel;
        if (button == EXPORT) return MeetingInfoChoice::Export;
        // Printing needs a kind of meeting; without one the button is drawn again and the dialog
        // stays open. Cancel and export are accepted without a kind.
        if (button == PRINT) {
            if (!info.meetingKind.empty()) return MeetingInfoChoice::Print;
            drawPrintButton();
        }
    }
}

// Cancelling, or a job that does not start, writes no sheet but still passes through the error
// check and the desktop redraw below.
void printAttendanceSheet() {
    if (takeFileToPrint(PRINT_QUESTION)) {
        data::computeTotalsAndVotes();
        const MeetingInfoChoice choice = runMeetingInfoDialog(meetingInfo);
        if (choice != MeetingInfoChoice::Cancel) {
            showAttendancePrintNote();
            // writeAttendanceSheet() relies on totals already computed by its caller, for the
            // export as for the printer.
            data::computeTotalsAndVotes();
            if (choice == MeetingInfoChoice::Export) {
                exportSheet();
            } else if (startPrintJob(jobOf(DocumentKind::AttendanceSheet))) {
                writeAttendanceSheet(meetingInfo);
                finishPrintJob();
            }
        }
    }
    // Reports an error left pending by the steps above, such as a failed export.
    ui::checkIoResult();
    exportToFile = false;
    desk::drawDesktop();
}

}  // namespace printing
