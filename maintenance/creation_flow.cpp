// Fichier / Création and Fichier / Mise à jour: the dialogs that lead the
// user through the stages of a co-ownership file and offer to save it.
#include <array>
#include <string>
#include <string_view>

#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "files/coownership_file.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "ui/boxes.hpp"
#include "ui/desktop.hpp"
#include "ui/fields.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace maintenance {
namespace {

using data::store;

enum Answer : int { NO = 0, YES = 1 };

constexpr int MIN_LOTS_ON_CREATION = 10;

void enableAnalysis() { meeting::advancePhase(meeting::Phase::FileInStore); }

// --- the two "Attention !" questions about the file in memory ----------------

struct QuestionButton { int x, y, width; std::string_view label; };

struct FileQuestion {
    int width, height;
    std::string_view lastLine;
    QuestionButton no, yes;
    bool pointerToButtons;
};

constexpr FileQuestion DESTROY_QUESTION = {
    238, 152, "Faut il le détruire ?"_cp, {250, 296, 50, "Non"}, {390, 296, 50, "Oui"}, false};
constexpr FileQuestion UPDATE_QUESTION = {
    238, 148, "Faut il le mettre à jour ?"_cp, {255, 296, 50, "Non"}, {380, 296, 50, "Oui"}, true};

int askAboutFileInMemory(const FileQuestion& q) {
    ui::openDialog(q.width, q.height, "Attention !", 1);
    std::string first = "Le fichier ";
    first += store.currentFileFullName.view();
    ui::drawText(first, 320, 220);
    ui::drawText("est déja en mémoire vive !"_cp, 320, 240);
    ui::drawText(q.lastLine, 320, 260);
    ui::drawButton(q.no.x, q.no.y, q.no.width, q.no.label, NO, ui::ButtonStyle::Raised);
    ui::defaultPending = 0xFF;
    ui::drawButton(q.yes.x, q.yes.y, q.yes.width, q.yes.label, YES, ui::ButtonStyle::Raised);
    if (q.pointerToButtons) ui::moveMouse(320, 290);
    ui::flushKeys();
    int answer = -1;
    while (answer < 0) {
        ui::pollMouse();
        answer = ui::hitButtons(NO, YES);
    }
    ui::lastButtonChoice = static_cast<std::int16_t>(answer);
    ui::closeDialog();
    return answer;
}

// --- the co-ownership identity ---------------------------------------------------

enum class CharSet { Text, Digits };

struct IdentityField {
    std::string_view label;
    int x, y, width;
    CharSet chars;
    int maxLength;
};

constexpr int IDENTITY_OK_SLOT = 0;
constexpr int IDENTITY_FIRST_SLOT = 1;
constexpr std::array<IdentityField, 4> IDENTITY_FIELDS = {{
    {"Nom ", 215, 210, 270, CharSet::Text, 29},
    {"Adresse", 215, 236, 270, CharSet::Text, 29},
    {"Code ", 215, 262, 50, CharSet::Digits, 5},
    {"Ville", 315, 262, 170, CharSet::Text, 20},
}};

struct Identity {
    ShortText<30> name, address, city;
    ShortText<5> postalCode;
};

Identity currentIdentity() {
    return {store.coownershipName, store.coownershipAddress, store.coownershipCity, store.coownershipPostalCode};
}

void setIdentity(const Identity& id) {
    store.coownershipName = id.name;
    store.coownershipAddress = id.address;
    store.coownershipCity = id.city;
    store.coownershipPostalCode = id.postalCode;
}

std::string identityField(int index) {
    switch (index) {
        case 0: return store.coownershipName.str();
        case 1: return store.coownershipAddress.str();
        case 2: return store.coownershipPostalCode.str();
        default: return store.coownershipCity.str();
    }
}

void storeIdentityField(int index, std::string_view text) {
    switch (index) {
        case 0: store.coownershipName = text; break;
        case 1: store.coownershipAddress = text; break;
        case 2: store.coownershipPostalCode = text; break;
        default: store.coownershipCity = text; break;
    }
}

std::string_view allowedChars(CharSet set) { return set == CharSet::Digits ? ui::DIGIT_CHARS : ui::TEXT_CHARS; }

// The "Copropriété" form: fields edited on a click, Enter walks to the next
// field, and only "OK" ends the form.
void enterIdentity() {
    ui::openDialog(360, 180, "Copropriété"_cp, 0);
    for (int i = 0; i < static_cast<int>(IDENTITY_FIELDS.size()); ++i) {
        const IdentityField& f = IDENTITY_FIELDS[static_cast<std::size_t>(i)];
        ui::drawField(IDENTITY_FIRST_SLOT + i, f.x, f.y, f.width, f.label, "");
    }
    ui::drawButton(320, 310, 40, "OK", IDENTITY_OK_SLOT, ui::ButtonStyle::Raised);
    ui::flushKeys();

    const int lastSlot = IDENTITY_FIRST_SLOT + static_cast<int>(IDENTITY_FIELDS.size()) - 1;
    bool clickPending = false;   // a click that ended an edit, not yet seen by the hit tests
    for (;;) {
        if (!clickPending) ui::pollMouse();
        clickPending = false;
        int slot = ui::hitTestFields(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons,
                                     IDENTITY_FIRST_SLOT, lastSlot);
        while (slot >= 0) {
            const int index = slot - IDENTITY_FIRST_SLOT;
            const IdentityField& f = IDENTITY_FIELDS[static_cast<std::size_t>(index)];
            storeIdentityField(index, ui::editField(slot, allowedChars(f.chars), identityField(index), f.maxLength));
            if (ui::lastExitKey != 13) {
                clickPending = true;
                break;
            }
            slot = slot < lastSlot ? slot + 1 : -1;
        }
        if (ui::hitButtons(IDENTITY_OK_SLOT, IDENTITY_OK_SLOT) == IDENTITY_OK_SLOT) break;
    }
    ui::lastButtonChoice = YES;
    files::drawDesktop();
}

// --- the lot count -----------------------------------------------------------------

constexpr int LOT_CANCEL_SLOT = 0;
constexpr int LOT_VALIDATE_SLOT = 1;
constexpr int LOT_FIELD_SLOT = 2;

int parseCount(std::string_view text) {
    if (text.empty()) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        if (value > 99999) return 0;
    }
    return value;
}

// One showing of the lot count dialog: the field is edited until a button is
// chosen.  Returns the answer; the count typed is left in entered.
int showLotCountDialog(int lowest, bool enlarging, int& entered) {
    ui::openDialog(261, 261, "Création du fichier"_cp, 0);
    ui::drawText("Entrez le nombre de lots", 320, 184);
    ui::drawText("composant la copropriété !"_cp, 320, 204);
    ui::drawText("Attention le nombre doit", 320, 271);
    std::string bound("être >= à "_cp);
    bound += enlarging ? std::to_string(lowest) : std::to_string(MIN_LOTS_ON_CREATION);
    bound += " et <= à 1500 !"_cp;
    ui::drawText(bound, 320, 291);
    ui::drawEtchedFrame(208, 170, 430, 310);
    ui::drawField(LOT_FIELD_SLOT, 295, 232, 50, "", "");
    ui::drawButton(244, 350, 70, "Annuler", LOT_CANCEL_SLOT, ui::ButtonStyle::Raised);
    ui::defaultPending = 0xFF;
    ui::drawButton(398, 350, 70, "Valider", LOT_VALIDATE_SLOT, ui::ButtonStyle::Raised);
    ui::flushKeys();

    std::string text;
    int answer = -1;
    while (answer < 0) {
        text = ui::editField(LOT_FIELD_SLOT, ui::DIGIT_CHARS, text, 4);
        entered = parseCount(text);
        answer = ui::hitButtons(LOT_CANCEL_SLOT, LOT_VALIDATE_SLOT);
    }
    ui::lastButtonChoice = static_cast<std::int16_t>(answer);
    files::drawDesktop();
    return answer;
}

// Shows the dialog again and again until "Annuler" or a count within the
// bounds; returns 0 for "Annuler", else the accepted count.
int askLotCount(int lowest, bool enlarging) {
    for (;;) {
        int entered = 0;
        if (showLotCountDialog(lowest, enlarging, entered) == NO) return 0;
        if (entered >= lowest && entered <= data::MAX_LOTS) return entered;
    }
}

// New lots carry their index as number and nothing else.
void numberNewLots(int from, int to) {
    for (int i = from; i <= to; ++i) {
        data::Lot& lot = store.lots[static_cast<std::size_t>(i)];
        lot.number = std::to_string(i);
        lot.building.clear();
        lot.quoteParts = {};
        lot.owner = 0;
    }
}

// --- the questions between the stages ---------------------------------------------

bool askYes(int width, std::string_view first, std::string_view second) {
    ui::flushKeys();
    return ui::askYesNo(width, 130, "Attention", {{first, 230}, {second, 250}}) == YES;
}

void offerToSave() {
    if (askYes(200, "Voulez vous faire une", "sauvegarde du fichier ?")) files::saveCoownershipFile();
}

bool askAttribution() { return askYes(210, "Voulez vous faire ", "l'attribution des lots ?"); }
bool askAddresses() { return askYes(210, "Voulez vous saisir ", "les adresses ?"); }

void showUnattributedLots(int count) {
    const std::string first = std::to_string(count) + std::string(" lot(s) non attribué(s)"_cp);
    ui::showNotice(222, 120, "Attention !", {{first, 230}, {"à un copropriétaire "_cp, 250}}, "VU", 50, 282);
}

// The address entry needs somebody to give an address to.
void runAddressEntryIfAnyCoowner() {
    if (store.coownerCount > 0) runAddressEntry();
}

// --- the update menu ---------------------------------------------------------------

enum UpdateChoice : int {
    UPDATE_QUOTE_PARTS = 90,
    UPDATE_ATTRIBUTION = 91,
    UPDATE_ADDRESSES = 92,
    UPDATE_RETURN = 93,
    UPDATE_LOT_COUNT = 94,
};

struct UpdateButton { int y; std::string_view label; UpdateChoice choice; };
constexpr std::array<UpdateButton, 5> UPDATE_BUTTONS = {{
    {185, "Nombre de lots", UPDATE_LOT_COUNT},
    {225, "Quotes-parts", UPDATE_QUOTE_PARTS},
    {265, "Attribution des lots", UPDATE_ATTRIBUTION},
    {305, "Adresses", UPDATE_ADDRESSES},
    {345, "Retour au menu", UPDATE_RETURN},
}};

int showUpdateMenu() {
    files::drawDesktop();
    ui::openDialog(210, 250, "Mise à jour"_cp, 0);
    for (const UpdateButton& b : UPDATE_BUTTONS) {
        if (b.choice == UPDATE_RETURN) ui::defaultPending = 0xFF;
        ui::drawButton(320, b.y, 170, b.label, b.choice, ui::ButtonStyle::Raised);
    }
    ui::flushKeys();
    int choice = -1;
    while (choice < 0) {
        ui::pollMouse();
        choice = ui::hitButtons(UPDATE_QUOTE_PARTS, UPDATE_LOT_COUNT);
    }
    ui::lastButtonChoice = static_cast<std::int16_t>(choice);
    return choice;
}

void enlargeLotCount() {
    const int oldCount = store.lotCount;
    const int newCount = askLotCount(oldCount, true);
    if (newCount == 0) return;
    numberNewLots(oldCount + 1, newCount);
    store.lotCount = static_cast<std::int16_t>(newCount);
}

void updateAttribution() {
    runLotAttribution();
    data::removeCoownersWithoutLots();
    data::sortCoownersByName();
    data::countUnattributed();
    if (store.coownersWithoutAddress > 0 || store.lotsWithoutCoowner > 0) runAddressEntryIfAnyCoowner();
}

void updateAddresses() {
    data::sortCoownersByName();
    data::countUnattributed();
    if (store.lotsWithoutCoowner > 0)
        showUnattributedLots(store.lotsWithoutCoowner);
    else
        runAddressEntryIfAnyCoowner();
}

}  // namespace

void createCoownership() {
    if (store.lotCount != 0 && askAboutFileInMemory(DESTROY_QUESTION) == NO) return;

    // Leaving the name empty abandons the creation: what was there comes back.
    const Identity previous = currentIdentity();
    setIdentity({});
    enterIdentity();
    if (store.coownershipName.empty()) {
        setIdentity(previous);
        files::drawDesktop();
        return;
    }

    // From here the file in memory is given up, so nothing of its identity or
    // of the lines kept from its reading may follow the new co-ownership.
    const int count = askLotCount(MIN_LOTS_ON_CREATION, false);
    data::resetFileIdentityToUnnamed();
    data::forgetSideLines();
    store.currentFileSize = 0;
    ui::currentFileName = "SANSNOM";
    if (count == 0) {
        store.lotCount = 0;
        data::clearStoreRecords();
        files::drawDesktop();
        return;
    }
    store.lotCount = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i) store.lots[static_cast<std::size_t>(i)].number = std::to_string(i);
    enableAnalysis();
    data::clearStoreRecords();

    runQuotePartGrid();
    offerToSave();

    if (askAttribution()) {
        runLotAttribution();
        data::removeCoownersWithoutLots();
        offerToSave();
    }

    data::countUnattributed();
    if (store.coownersWithoutAddress == 0) return;
    if (!askAddresses()) return;
    data::sortCoownersByName();
    runAddressEntry();
    offerToSave();
}

void updateCoownership() {
    if (store.lotCount == 0 || askAboutFileInMemory(UPDATE_QUESTION) == NO) files::loadCoownershipFile();
    if (store.lotCount == 0) return;
    enableAnalysis();

    for (;;) {
        const int choice = showUpdateMenu();
        if (choice == UPDATE_RETURN) break;
        switch (choice) {
            case UPDATE_LOT_COUNT: enlargeLotCount(); break;
            case UPDATE_QUOTE_PARTS: runQuotePartGrid(); break;
            case UPDATE_ATTRIBUTION: updateAttribution(); break;
            case UPDATE_ADDRESSES: updateAddresses(); break;
            default: break;
        }
    }
    offerToSave();
    files::drawDesktop();
}

}  // namespace maintenance
