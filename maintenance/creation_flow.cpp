// Fichier / Création and Fichier / Mise à jour: the dialogs that lead the
// user through the stages of a co-ownership file and offer to save it.
#include <array>
#include <string>
#include <string_view>

#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/file_questions.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "platform/file_lock.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/dialog.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace maintenance {
namespace {

using data::store;

enum Answer : int { NO = 0, YES = 1 };

constexpr int MIN_LOTS_ON_CREATION = 10;

void enableAnalysis() { meeting::advancePhase(meeting::Phase::FileInStore); }

// --- the two "Attention !" questions about the file in memory ----------------

struct FileQuestion {
    int width, height;
    std::string_view lastLine;
    ui::DialogButton no, yes;
    int pointerX, pointerY;   // -1: the pointer stays where it is
};

constexpr FileQuestion DESTROY_QUESTION = {
    238, 152, "Faut il le détruire ?"_cp, {"Non", 250, 296, 50, NO}, {"Oui", 390, 296, 50, YES}, -1, -1};
constexpr FileQuestion UPDATE_QUESTION = {
    238, 148, "Faut il le mettre à jour ?"_cp, {"Non", 255, 296, 50, NO}, {"Oui", 380, 296, 50, YES}, 320, 290};

int askAboutFileInMemory(const FileQuestion& q) {
    const std::string first = "Le fichier " + store.currentFileFullName.str();
    const ui::DialogText lines[] = {{first, 220}, {"est déja en mémoire vive !"_cp, 240}, {q.lastLine, 260}};
    const ui::DialogButton buttons[] = {q.no, q.yes};
    return ui::runDialog({.width = q.width, .height = q.height, .title = "Attention !", .texts = lines,
                          .buttons = buttons, .defaultAnswer = YES, .firstSlot = ui::slots::QUESTION.first,
                          .pointerX = q.pointerX, .pointerY = q.pointerY});
}

// --- the co-ownership identity ---------------------------------------------------

// Fields are edited on a click, Enter walks to the next field, and only "OK"
// ends the form.
enum IdentityField : int { NAME, ADDRESS, POSTAL_CODE, CITY };
constexpr int IDENTITY_OK = 0;
constexpr ui::DialogField IDENTITY_FIELDS[] = {
    {215, 210, 270, "Nom ", 29},
    {215, 236, 270, "Adresse", 29},
    {215, 262, 50, "Code ", 5, true},
    {315, 262, 170, "Ville", 20},
};
constexpr ui::DialogButton IDENTITY_BUTTONS[] = {{"OK", 320, 310, 40, IDENTITY_OK}};
constexpr ui::DialogLayout IDENTITY_FORM = {.width = 360, .height = 180, .title = "Copropriété"_cp,
                                            .saveBeneath = false, .buttons = IDENTITY_BUTTONS,
                                            .firstSlot = ui::slots::IDENTITY_FORM.first, .fields = IDENTITY_FIELDS,
                                            .firstFieldSlot = ui::slots::IDENTITY_FORM.first + 1};
static_assert(ui::slots::IDENTITY_FORM.count() == 1 + std::size(IDENTITY_FIELDS));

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

// The "Copropriété" form, opened on the identity in the store.
void enterIdentity() {
    ui::DialogValues values;
    values.fields[NAME] = store.coownershipName.view();
    values.fields[ADDRESS] = store.coownershipAddress.view();
    values.fields[POSTAL_CODE] = store.coownershipPostalCode.view();
    values.fields[CITY] = store.coownershipCity.view();
    ui::runDialog(IDENTITY_FORM, values);
    setIdentity({values.fields[NAME], values.fields[ADDRESS], values.fields[CITY], values.fields[POSTAL_CODE]});
    desk::drawDesktop();
}

// --- the lot count -----------------------------------------------------------------

constexpr ui::DialogButton LOT_COUNT_BUTTONS[] = {{"Annuler", 244, 350, 70, NO}, {"Valider", 398, 350, 70, YES}};
constexpr ui::DialogField LOT_COUNT_FIELD[] = {{295, 232, 50, "", 4, true}};

// One showing of the lot count dialog: the field is edited until a button is
// chosen.  Returns the answer; the count typed is left in entered.
int showLotCountDialog(int lowest, bool enlarging, int& entered) {
    const std::string bound = std::string("être >= à "_cp) +
                              numtext::decimal(enlarging ? lowest : MIN_LOTS_ON_CREATION) +
                              std::string(" et <= à 1500 !"_cp);
    const ui::DialogText lines[] = {{"Entrez le nombre de lots", 184},
                                    {"composant la copropriété !"_cp, 204},
                                    {"Attention le nombre doit", 271},
                                    {bound, 291}};
    const ui::DialogLayout form = {.width = 261, .height = 261, .title = "Création du fichier"_cp,
                                   .saveBeneath = false, .texts = lines, .buttons = LOT_COUNT_BUTTONS,
                                   .defaultAnswer = YES, .firstSlot = ui::slots::LOT_COUNT_FORM.first,
                                   .fields = LOT_COUNT_FIELD, .firstFieldSlot = ui::slots::LOT_COUNT_FORM.first + 2,
                                   .fieldEntry = ui::FieldEntry::AlwaysOpen};
    ui::DialogValues values;
    ui::drawDialog(form, &values);
    ui::drawEtchedFrame(208, 170, 430, 310);
    const int answer = ui::waitDialog(form, &values);
    entered = numtext::parseDigits(values.fields[0].view()).value_or(0);
    desk::drawDesktop();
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
        lot.number = numtext::decimal(i);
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

bool askAttribution() { return askYes(210, "Voulez vous faire ", "l'attribution des lots ?"); }
bool askAddresses() { return askYes(210, "Voulez vous saisir ", "les adresses ?"); }

void showUnattributedLots(int count) {
    const std::string first = numtext::decimal(count) + std::string(" lot(s) non attribué(s)"_cp);
    ui::showNotice(222, 120, "Attention !", {{first, 230}, {"à un copropriétaire "_cp, 250}}, "VU", 50, 282);
}

// The address entry needs somebody to give an address to.
void runAddressEntryIfAnyCoowner() {
    if (store.coownerCount > 0) runAddressEntry();
}

// --- the update menu ---------------------------------------------------------------

enum UpdateChoice : int { UPDATE_LOT_COUNT, UPDATE_QUOTE_PARTS, UPDATE_ATTRIBUTION, UPDATE_ADDRESSES, UPDATE_RETURN };

constexpr ui::DialogButton UPDATE_BUTTONS[] = {
    {"Nombre de lots", 320, 185, 170, UPDATE_LOT_COUNT},
    {"Quotes-parts", 320, 225, 170, UPDATE_QUOTE_PARTS},
    {"Attribution des lots", 320, 265, 170, UPDATE_ATTRIBUTION},
    {"Adresses", 320, 305, 170, UPDATE_ADDRESSES},
    {"Retour au menu", 320, 345, 170, UPDATE_RETURN},
};
// Drawn over the desktop again after each stage.
constexpr ui::DialogLayout UPDATE_MENU = {.width = 210, .height = 250, .title = "Mise à jour"_cp,
                                          .saveBeneath = false, .buttons = UPDATE_BUTTONS,
                                          .defaultAnswer = UPDATE_RETURN, .firstSlot = ui::slots::UPDATE_MENU.first};
static_assert(ui::slots::UPDATE_MENU.count() == std::size(UPDATE_BUTTONS));

int showUpdateMenu() {
    desk::drawDesktop();
    return ui::runDialog(UPDATE_MENU);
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

bool askToDestroyFileInMemory() { return askAboutFileInMemory(DESTROY_QUESTION) == YES; }

void offerToSave() {
    if (askYes(200, "Voulez vous faire une", "sauvegarde du fichier ?")) desk::saveCoownershipFile();
}

void createCoownership() {
    if (store.lotCount != 0 && !askToDestroyFileInMemory()) return;

    // Leaving the name empty abandons the creation: what was there comes back.
    const Identity previous = currentIdentity();
    setIdentity({});
    enterIdentity();
    if (store.coownershipName.empty()) {
        setIdentity(previous);
        desk::drawDesktop();
        return;
    }

    // From here the file in memory is given up, so nothing of its identity or
    // of the lines kept from its reading may follow the new co-ownership.
    const int count = askLotCount(MIN_LOTS_ON_CREATION, false);
    data::resetFileIdentityToUnnamed();
    data::forgetSideLines();
    filelock::release();   // the new co-ownership takes a lock when it is first saved
    store.currentFileSize = 0;
    ui::currentFileName = "SANSNOM";
    if (count == 0) {
        store.lotCount = 0;
        data::clearStoreRecords();
        desk::drawDesktop();
        return;
    }
    store.lotCount = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i) store.lots[static_cast<std::size_t>(i)].number = numtext::decimal(i);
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
    if (store.lotCount == 0 || askAboutFileInMemory(UPDATE_QUESTION) == NO) desk::loadCoownershipFile();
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
    desk::drawDesktop();
}

}  // namespace maintenance
