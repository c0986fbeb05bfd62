// "Enveloppes": which addresses, the label geometry, the announcement of the
// run, then the rows of labels.
#include "printing/labels.hpp"

#include <algorithm>
#include <string>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "printing/document_text.hpp"
#include "printing/loaded_file.hpp"
#include "printing/printer_output.hpp"
#include "printing/printing.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"

namespace printing {

// Shared by all label runs, so the choices of one run are the starting values of the next dialogs.
LabelSettings labelSettings;

namespace {

using data::store;

// Must match the cases of labelLine(); printLabelRow() also takes it off the label height to find
// the blank lines left to feed.
constexpr int LABEL_TEXT_LINES = 5;

// One label to print; resident is worked out once in writeLabels() and decides the layout of the
// address in labelLine().
struct LabelSlot {
    int coowner = 0;
    bool resident = false;
};

// Only the first count slots are filled, from the left.
struct LabelRow {
    std::array<LabelSlot, LABELS_ACROSS_MAX> slots{};
    int count = 0;
};

// Address 0 means the co-owner has none, so the caller must rule it out first, as writeLabels()
// does.
const data::PostalAddress& addressOf(int coowner) {
    return store.addresses[static_cast<std::size_t>(store.coowners[static_cast<std::size_t>(coowner)].address)];
}

std::string labelLine(const LabelSlot& slot, int line) {
    const data::Coowner& c = store.coowners[static_cast<std::size_t>(slot.coowner)];
    const data::PostalAddress& address = addressOf(slot.coowner);
    switch (line) {
    case 1:
        return c.correspondent != 0 ? store.correspondents[static_cast<std::size_t>(c.correspondent)].name.str()
                                    : c.name.str();
    case 2: return slot.resident ? address.line.str() : " ";
    case 3: return slot.resident ? "Batiment " + c.building.str() : address.line.str();
    case 4: return slot.resident ? store.coownershipAddress.str() : " ";
    // The padding keeps cities aligned: postal code 0 gives an empty text, which becomes five
    // blanks before the three separating ones.
    default: return padLeft(postalCodeText(address.postalCode), 5) + "   " + address.city.str();
    }
}

// Five lines, each label's text cut to the label's width, then the feed to
// the next row; the row is a form, which its PDF lays out on the stock.
void printLabelRow(const LabelSettings& settings, const LabelRow& row) {
    beginForm();
    // Text is cut at this width so that a long name does not run into the next label.
    const int room = labelWidthColumns(settings);
    for (int line = 1; line <= LABEL_TEXT_LINES; ++line) {
        // Slots count from 0 but labelColumns from 1, hence the i + 1.
        for (int i = 0; i < row.count; ++i)
            printAt(settings.labelColumns[static_cast<std::size_t>(i + 1)], labelLine(row.slots[static_cast<std::size_t>(i)], line),
                    room);
        printLine();
    }
    // A 38 mm label gives 380 / 38 = 10 lines, so 5 blank ones follow the text. Fractions are
    // dropped: 36 mm gives 9 lines. Below 19 mm the height is under five lines; the loop feeds
    // nothing and the row still takes its five text lines.
    const int height = settings.labelHeightMm * 10 / 38;   // lines of 3.8 mm
    for (int i = 0; i < height - LABEL_TEXT_LINES; ++i) printLine();
}

// Must sort addresses the same way as countSelectedAddresses(), or the number announced would
// differ from the labels printed.
bool selected(AddressSelection selection, bool resident) {
    switch (selection) {
    case AddressSelection::Residents: return resident;
    case AddressSelection::NonResidents: return !resident;
    case AddressSelection::AllCoowners: break;
    }
    return true;
}

// --- the dialogs -------------------------------------------------------------------

enum Answer : int { CANCEL = 0, GO_ON = 1 };

bool chooseAddresses(LabelSettings& settings) {
    static constexpr ui::DialogButton BUTTONS[] = {{"Annuler", 240, 300, 80, CANCEL}, {"Valider", 400, 300, 80, GO_ON}};
    static constexpr ui::DialogRadio RADIOS[] = {{140, 220, "De tous les copropriétaires"_cp},
                                          {140, 240, "Des résidants à l'adresse de la copropriété"_cp},
                                          {140, 260, "Des résidants en dehors de la copropriété"_cp}};
    static constexpr ui::DialogLayout LAYOUT = {.width = 390, .height = 150, .title = "Impression des adresses",
                                                .buttons = BUTTONS, .defaultAnswer = GO_ON, .radios = RADIOS,
                                                .firstRadioSlot = 2};
    ui::DialogValues values;
    // Radios count from 0 and AddressSelection from 1, so one is taken off here and added back
    // after the dialog.
    values.radio = static_cast<int>(settings.addressSelection) - 1;
    ui::drawDialog(LAYOUT, &values);
    const int answer = ui::waitDialog(LAYOUT, &values);
    // The choice stays made even when the dialog is then cancelled.
    settings.addressSelection = static_cast<AddressSelection>(values.radio + 1);
    ui::checkIoResult();
    ui::finishDialog(LAYOUT);
    return answer == GO_ON;
}


// The number across and both sizes are stored before the answer is examined, so they stay changed
// even after "Annuler".
bool runLabelSetup(LabelSettings& settings) {
    static constexpr ui::DialogText LABELS[] = {{"Nombre  d'étiquettes  de front"_cp, 200, ui::colour::TEXT, 196},
                                                {"mm", 249, ui::colour::TEXT, 417},
                                                {"mm", 279, ui::colour::TEXT, 417}};
    static constexpr ui::DialogButton BUTTONS[] = {{"Annuler", 235, 320, 80, CANCEL}, {"Continuer", 400, 320, 80, GO_ON}};
    static constexpr ui::DialogRadio RADIOS[] = {{196, 205, "1"}, {262, 205, "2"}, {328, 205, "3"}, {403, 205, "4"}};
    static constexpr ui::DialogField FIELDS[] = {{377, 237, 34, "Hauteur de l'étiquette"_cp, 4, true},
                                          {377, 267, 34, "Largeur de l'étiquette"_cp, 4, true}};
    // Slots run on without overlap: buttons 0 and 1, four radios from 2 to 5, fields from 6.
    static constexpr ui::DialogLayout LAYOUT = {.width = 315, .height = 200, .title = "Paramétrage des étiquettes"_cp,
                                                .anchor = ui::TextAnchor::Bottom, .align = ui::TextAlign::Left,
                                                .texts = LABELS, .buttons = BUTTONS, .defaultAnswer = GO_ON,
                                                .radios = RADIOS, .firstRadioSlot = 2, .fields = FIELDS,
                                                .firstFieldSlot = 6};
    ui::DialogValues values;
    // The clamp makes sure one of the four radios is selected whatever number the settings hold.
    values.radio = std::clamp<int>(settings.labelsAcross, 1, LABELS_ACROSS_MAX) - 1;
    values.fields[0] = numtext::decimal(settings.labelHeightMm);
    values.fields[1] = numtext::decimal(settings.labelWidthMm);
    ui::drawDialog(LAYOUT, &values);
    const int answer = ui::waitDialog(LAYOUT, &values);
    settings.labelsAcross = static_cast<std::uint8_t>(values.radio + 1);
    // An emptied field keeps the value it had.
    if (const auto height = numtext::parseDigits(values.fields[0].view()))
        settings.labelHeightMm = static_cast<std::int16_t>(std::min(*height, 9999));
    // The limit of 9999 keeps the typed number within the 16-bit setting.
    if (const auto width = numtext::parseDigits(values.fields[1].view()))
        settings.labelWidthMm = static_cast<std::int16_t>(std::min(*width, 9999));
    ui::finishDialog(LAYOUT);
    return answer == GO_ON;
}

// The rows are rounded up: 10 labels on 3 columns need (10 + 2) / 3 = 4 rows. labelsAcross must
// not be 0 here; runLabelSetup() has just set it from a radio, so it is at least 1.
bool confirmLabelRun(const LabelSettings& settings, int count) {
    const int across = settings.labelsAcross;
    const std::string second = join("vous allez imprimer ", numtext::decimal(count), " étiquette(s)."_cp);
    const std::string third = join("Insérez une rame de "_cp, numtext::decimal(across), " colonne(s)");
    const std::string fourth = join("et d'au moins ", numtext::decimal((count + across - 1) / across), " rangée(s)."_cp);
    const ui::DialogText lines[] = {
        {"D'après les adresses sélectionnées"_cp, 210}, {second, 230}, {third, 250}, {fourth, 270}};
    static constexpr ui::DialogButton BUTTONS[] = {{"Annuler", 230, 310, 80, CANCEL}, {"Imprimer", 410, 310, 80, GO_ON}};
    return ui::runDialog({.width = 330, .height = 170, .title = "Paramétrage des étiquettes"_cp, .texts = lines,
                          .buttons = BUTTONS, .defaultAnswer = GO_ON}) == GO_ON;
}

void showLabelPrintNote() {
    const std::string second = "fichier " + store.currentFileFullName.str() + " en cours.";
    const ui::DialogText lines[] = {{"Impression des adresses du", 240}, {second, 260}};
    ui::drawDialog({.width = 250, .height = 120, .title = "Patientez", .saveBeneath = false, .texts = lines});
}

}  // namespace

// One column stands for 2.5 mm, and columns start at 1: labels of 70 mm begin at 1, 29 and 57.
// Multiplying by k before dividing keeps rounding from adding up: at 64 mm the third label starts
// at 52, where adding 25 whole columns twice would give 51. Entries beyond labelsAcross stay 0.
void computeLabelColumns(LabelSettings& settings) {
    settings.labelColumns.fill(0);
    for (int k = 0; k < settings.labelsAcross && k < LABELS_ACROSS_MAX; ++k)
        settings.labelColumns[static_cast<std::size_t>(k + 1)] = k * settings.labelWidthMm * 10 / 25 + 1;
}

// Uses the same 2.5 mm scale as computeLabelColumns(), so 70 mm gives 28 columns; a negative width
// gives 0.
int labelWidthColumns(const LabelSettings& settings) { return std::max(0, settings.labelWidthMm * 10 / 25); }

// The counts in the store are refreshed first, so the result follows the co-owners as they now
// stand.
int countSelectedAddresses(AddressSelection selection) {
    data::computeTotalsAndVotes();
    switch (selection) {
    case AddressSelection::Residents: return store.residentCount;
    case AddressSelection::NonResidents: return store.nonResidentCount;
    case AddressSelection::AllCoowners: break;
    }
    return store.residentCount + store.nonResidentCount;
}

// Goes through the co-owners in the order of coownerOrder, which is read from index 1. Those
// without an address or outside the selection take no slot, so the labels follow one another
// without gaps. A row is printed as soon as it is full, and a stopped job ends the loop before the
// next co-owner.
void writeLabels(const LabelSettings& settings) {
    LabelRow row;
    const int across = std::clamp<int>(settings.labelsAcross, 1, LABELS_ACROSS_MAX);
    for (int p = 1; p <= store.coownerCount && !jobStopped(); ++p) {
        const int k = store.coownerOrder[static_cast<std::size_t>(p)];
        if (store.coowners[static_cast<std::size_t>(k)].address == 0) continue;
        const bool resident = isResidentLine(addressOf(k).line.view());
        if (!selected(settings.addressSelection, resident)) continue;
        row.slots[static_cast<std::size_t>(row.count++)] = {k, resident};
        if (row.count == across) {
            printLabelRow(settings, row);
            row = {};
        }
    }
    printLabelRow(settings, row);
}

// computeLabelColumns() must have run for the same settings, since the columns are copied from
// there, shifted from index 1 to index 0. The number across is clamped as in writeLabels(), so
// that the stock and the printed rows agree.
printpdf::LabelStock labelStock(const LabelSettings& settings) {
    printpdf::LabelStock stock;
    stock.across = std::clamp<int>(settings.labelsAcross, 1, LABELS_ACROSS_MAX);
    stock.widthMm = settings.labelWidthMm;
    stock.heightMm = settings.labelHeightMm;
    // The columns as the tab stops send them.
    for (int k = 0; k < stock.across; ++k)
        stock.columns[static_cast<std::size_t>(k)] =
            std::clamp(settings.labelColumns[static_cast<std::size_t>(k + 1)], 1, 255);
    return stock;
}

// Each step runs only if the one before was accepted; a selection with no address ends without the
// announcement or a job.
void printLabels() {
    if (takeFileToPrint(PRINT_QUESTION)) {
        data::computeTotalsAndVotes();
        if (chooseAddresses(labelSettings) && runLabelSetup(labelSettings)) {
            const int count = countSelectedAddresses(labelSettings.addressSelection);
            if (count != 0 && confirmLabelRun(labelSettings, count)) {
                // The columns come first because both labelStock() and printLabelRow() read them.
                computeLabelColumns(labelSettings);
                PrintJob job = jobOf(DocumentKind::Labels);
                job.labels = labelStock(labelSettings);
                if (!startPrintJob(job)) return;
                showLabelPrintNote();
                writeLabels(labelSettings);
                finishPrintJob();
            }
        }
    }
    desk::drawDesktop();
}

}  // namespace printing
