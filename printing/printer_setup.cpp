// "Imprimer" chosen as an item: paper, page length and the set-up string,
// saved beside the co-ownership file in memory or as the general settings.
// Under today's law the paper may also be none: "PDF seulement".
#include <string>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/settings_file.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "printing/printer_output.hpp"
#include "printing/printing.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/file_boxes.hpp"
#include "ui/file_selector.hpp"
#include "ui/widgets.hpp"

namespace printing {

namespace {

enum Answer : int { SAVE = 0, CANCEL = 1 };
constexpr int SETUP_FIELD = 0, LINES_FIELD = 1;

// Labels left-aligned on their base line.
constexpr ui::DialogText LABELS[] = {{"Sélection papier"_cp, 185, ui::colour::TEXT, 176},
                                     {"Nombre de lignes par page", 238, ui::colour::TEXT, 176},
                                     {"Chaine d'initialisation", 282, ui::colour::TEXT, 225}};
constexpr ui::DialogButton BUTTONS[] = {{"Sauvegarder", 414, 345, 100, SAVE}, {"Annuler", 211, 345, 70, CANCEL}};
constexpr ui::DialogRadio RADIOS[] = {{312, 175, "Feuille à feuille"_cp}, {312, 195, "Listing continu"}};
constexpr ui::DialogRadio RADIOS_WITH_PDF[] = {
    {312, 175, "Feuille à feuille"_cp}, {312, 195, "Listing continu"}, {312, 213, "PDF seulement"}};
constexpr int PDF_ONLY_CHOICE = 2;
constexpr ui::DialogField FIELDS[] = {{176, 295, 287, "", data::SETUP_STRING_MAX, false},
                                      {383, 225, 34, "", 3, true}};
constexpr ui::DialogLayout SETUP_DIALOG = {.width = 330, .height = 245, .title = "Paramétrage de l'imprimante"_cp,
                                           .anchor = ui::TextAnchor::Bottom, .align = ui::TextAlign::Left,
                                           .texts = LABELS, .buttons = BUTTONS, .defaultAnswer = SAVE,
                                           .radios = RADIOS, .firstRadioSlot = 2, .fields = FIELDS,
                                           .firstFieldSlot = 5};
// With a third paper choice the page length comes a little lower.
constexpr ui::DialogText LABELS_WITH_PDF[] = {{"Sélection papier"_cp, 185, ui::colour::TEXT, 176},
                                              {"Nombre de lignes par page", 246, ui::colour::TEXT, 176},
                                              {"Chaine d'initialisation", 282, ui::colour::TEXT, 225}};
constexpr ui::DialogField FIELDS_WITH_PDF[] = {{176, 295, 287, "", data::SETUP_STRING_MAX, false},
                                               {383, 233, 34, "", 3, true}};
constexpr ui::DialogLayout SETUP_DIALOG_WITH_PDF = {.width = 330, .height = 245, .title = "Paramétrage de l'imprimante"_cp,
                                                    .anchor = ui::TextAnchor::Bottom, .align = ui::TextAlign::Left,
                                                    .texts = LABELS_WITH_PDF, .buttons = BUTTONS, .defaultAnswer = SAVE,
                                                    .radios = RADIOS_WITH_PDF, .firstRadioSlot = 2,
                                                    .fields = FIELDS_WITH_PDF, .firstFieldSlot = 5};


// Small enough to be saved above the dialog in the expanded-memory frame.
void showLinesRefused() {
    ui::showNotice(222, 120, "Attention !", {{"Nombre de lignes par page", 230}, {"entre 20 et 127 !", 250}}, "VU",
                   50, 282);
}

void showSetupRefused() {
    ui::showNotice(222, 120, "Attention !", {{"Chaine d'initialisation :", 230}, {"nombres de 0 à 255 !"_cp, 250}},
                   "VU", 50, 282);
}

// A box drawn over the dialog took the buttons' slots: they are drawn again.
void redrawButtons() {
    for (const ui::DialogButton& b : BUTTONS) {
        if (b.answer == SAVE) ui::drawDefaultButton(b.x, b.y, b.width, b.label, b.answer);
        else ui::drawButton(b.x, b.y, b.width, b.label, b.answer, ui::ButtonStyle::Raised);
    }
}

}  // namespace

void runPrinterSetup() {
    data::PrinterSettings& settings = data::printerSettings;
    const bool withPdf = data::ruleSet == data::RuleSet::CurrentLaw;
    const ui::DialogLayout& layout = withPdf ? SETUP_DIALOG_WITH_PDF : SETUP_DIALOG;
    ui::DialogValues values;
    values.radio = withPdf && settings.pdfOnly ? PDF_ONLY_CHOICE : settings.paperMode == 1 ? 1 : 0;
    values.fields[SETUP_FIELD] = settings.setupString.view();
    values.fields[LINES_FIELD] = numtext::decimal(settings.linesPerPage);
    ui::drawDialog(layout, &values);
    for (;;) {
        if (ui::waitDialog(layout, &values) == CANCEL) break;
        const int lines = numtext::parseDigits(values.fields[LINES_FIELD].view()).value_or(0);
        if (!data::linesPerPageInRange(lines)) {
            showLinesRefused();
            redrawButtons();
            continue;
        }
        if (!data::setupStringInRange(values.fields[SETUP_FIELD].view())) {
            showSetupRefused();
            redrawButtons();
            continue;
        }
        settings.setupString = values.fields[SETUP_FIELD].view();
        settings.linesPerPage = static_cast<std::uint8_t>(lines);
        // "PDF seulement" keeps the paper as it was: its pages end the same way.
        if (values.radio != PDF_ONLY_CHOICE) settings.paperMode = static_cast<std::uint8_t>(values.radio);
        if (withPdf) settings.pdfOnly = values.radio == PDF_ONLY_CHOICE;
        // Beside the co-ownership in memory, or as the general settings when there is none.
        if (data::store.lotCount != 0) {
            data::writePrinterSettings(ui::programFilePath(".DFT"));
            ui::checkIoResult();
        } else {
            desk::writeGeneralSettings();
        }
        break;
    }
    ui::finishDialog(layout);
}

}  // namespace printing
