// "Saisie des adresses": one co-owner at a time, in name order, with its
// building, postal address and correspondent.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/address_entry.hpp"
#include "maintenance/entry_support.hpp"
#include "maintenance/maintenance.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/short_text.hpp"
#include "ui/colours.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace maintenance {

// Drives the screen that walks the co-owners in name order and edits each one's building, postal
// address and correspondent directly in the store. The loop polls the mouse, lets a press move
// addressEntryPosition, change a link or open a field, then redraws from the store. Addresses and
// correspondents are entries of tables that co-owners refer to by index, with 0 for no link, so
// several co-owners can share one entry. The position is shared state: the lookup of the shown
// co-owner, the links and the redraw go through it, so it must be set before they are called.
std::int16_t addressEntryPosition = 1;

namespace {

using data::store;

// The order matters, because the hit tests take ranges: the radio pair, the option pair,
// SLOT_BUILDING to SLOT_CORRESPONDENT, and SLOT_PREVIOUS to the letter Z. A slot inserted inside a
// range would be returned by that range's test.
enum Slot : int {
    SLOT_END = ui::slots::ADDRESS_ENTRY.first,
    SLOT_SAME_ADDRESS,
    SLOT_OTHER_ADDRESS,
    SLOT_SKIP_YES,
    SLOT_SKIP_NO,
    SLOT_BUILDING,
    SLOT_LINE,
    SLOT_POSTAL,
    SLOT_CITY,
    SLOT_CORRESPONDENT,
    SLOT_PREVIOUS,
    SLOT_NEXT,
    SLOT_LETTER_A,   // ..SLOT_LETTER_A + 25 for Z
};
// SLOT_LETTER_A is 12 past SLOT_END, so with 26 letters the reserved range must hold exactly 38
// slots. Adding a slot without widening the range stops the build here.
static_assert(SLOT_LETTER_A + 25 == ui::slots::ADDRESS_ENTRY.last);

// Cached result of isResident for the co-owner on screen, set by showAddressEntryCoowner. It
// decides which fields accept a click, so it is stale between a change of address and the next
// redraw.
bool sameAsCoownership = false;
// While true, the next arrow looks for a co-owner without an address and the previous arrow does
// nothing.
bool skipAddressedMode = false;
// The co-ownership's postal code as a number, the form linkAddress takes. It is computed once on
// entering the screen.
std::int32_t coownershipPostalNumber = 0;

// The texts of the co-owner shown.
ShortText<3> shownBuilding;
// The capacities of this text and the three below equal the lengths their edits allow: 50, 5, 30
// and 38.
ShortText<50> shownLine;
ShortText<5> shownPostalCode;
ShortText<30> shownCity;
ShortText<38> shownCorrespondent;

// Looked up again at each call, so a reference kept across a change of position still means the
// former co-owner. A position outside the order resolves to element 0 of the array.
data::Coowner& shownCoowner() {
    return store.coowners[static_cast<std::size_t>(coownerAtPosition(addressEntryPosition))];
}

// A resident is linked to the co-ownership's own address.
bool isResident(const data::Coowner& c) {
    // Index 0 means no address, so it must be ruled out before the table is read.
    if (c.address == 0) return false;
    // The test is on the text of the line, not on the index: an address whose line equals the
    // co-ownership's name counts, whatever its city or postal code.
    return store.addresses[static_cast<std::size_t>(c.address)].line.view() == store.coownershipName.view();
}

// Expects a real address: with 0 it would report sharing as soon as another co-owner had no
// address. Its caller is reached with a non-zero link.
bool addressSharedWithOthers(int address, int coowner) {
    for (int k = 1; k <= store.coownerCount; ++k)
        if (k != coowner && store.coowners[static_cast<std::size_t>(k)].address == address) return true;
    return false;
}

// The address of another co-owner whose line is exactly this one; 0 when none.
int addressOfAnotherWithLine(std::string_view line, int coowner) {
    for (int k = 1; k <= store.coownerCount; ++k) {
        const int a = store.coowners[static_cast<std::size_t>(k)].address;
        // The range test passes over co-owners without an address and indexes beyond the table.
        // The first match by co-owner number wins when several entries carry the same line.
        if (k != coowner && a >= 1 && a <= store.addressCount &&
            store.addresses[static_cast<std::size_t>(a)].line.view() == line)
            return a;
    }
    return 0;
}

// Copies the store's texts into the shown ones. The address and correspondent texts are cleared
// first, otherwise a co-owner without a link would display those of the one before.
void loadShownTexts() {
    const data::Coowner& c = shownCoowner();
    shownBuilding = c.building;
    shownLine.clear();
    shownPostalCode.clear();
    shownCity.clear();
    if (c.address != 0) {
        const data::PostalAddress& a = store.addresses[static_cast<std::size_t>(c.address)];
        shownLine = a.line;
        shownPostalCode = postalCodeText(a.postalCode);
        shownCity = a.city;
    }
    shownCorrespondent.clear();
    if (c.correspondent != 0) shownCorrespondent = store.correspondents[static_cast<std::size_t>(c.correspondent)].name;
}

// Redraws the marks with empty captions, since "Oui" and "Non" were already drawn by
// drawAddressScreen. It is needed when the program itself ends the skipping, without a click on a
// box.
void drawSkipBoxes() {
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    ui::drawOptionBox(370, 344, "", SLOT_SKIP_YES, skipAddressedMode ? ui::CHOICE_ON : ui::CHOICE_OFF);
    ui::drawOptionBox(370, 367, "", SLOT_SKIP_NO, skipAddressedMode ? ui::CHOICE_OFF : ui::CHOICE_ON);
}

// Draws the fixed parts and registers the zones. Fields start empty and "Autre" starts selected;
// showAddressEntryCoowner then puts in the real values, so it has to run after this.
void drawAddressScreen() {
    using ui::ButtonStyle;
    ui::openDialog(580, 320, "Saisie des adresses", ui::Beneath::Redrawn);
    ui::drawButton(495, 370, 112, "Fin de saisie", SLOT_END, ButtonStyle::Raised);
    ui::drawRadioButton(148, 178, "Identique à celle de la copropriété"_cp, SLOT_SAME_ADDRESS, ui::CHOICE_OFF);
    ui::drawRadioButton(148, 201, "Autre", SLOT_OTHER_ADDRESS, ui::CHOICE_ON);
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    ui::drawOptionBox(370, 344, "Oui", SLOT_SKIP_YES, ui::CHOICE_OFF);
    ui::drawOptionBox(370, 367, "Non", SLOT_SKIP_NO, ui::CHOICE_ON);
    ui::drawField(SLOT_BUILDING, 509, 175, 40, "", "");
    ui::drawField(SLOT_LINE, 82, 227, 468, "", "");
    ui::drawField(SLOT_POSTAL, 172, 258, 49, "", "");
    ui::drawField(SLOT_CITY, 271, 258, 279, "", "");
    ui::drawField(SLOT_CORRESPONDENT, 271, 282, 279, "", "");
    ui::registerZone(88, 313, 102, 327, SLOT_PREVIOUS, 0);
    ui::registerZone(531, 313, 545, 327, SLOT_NEXT, 0);
    ui::PointerHidden hidden;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    gfx::setColor(ui::colour::TEXT);
    for (int i = 0; i < 26; ++i) {
        // Zones are 16 pixels apart: A covers x 111 to 122, B 127 to 138, and Z 511 to 522, which
        // stays clear of the next arrow at 531.
        ui::registerZone(111 + 16 * i, 314, 122 + 16 * i, 326, SLOT_LETTER_A + i, 0);
        // There is no terminating zero, so the text is passed as a view of length 1.
        char letter[1] = {static_cast<char>('A' + i)};
        gfx::outTextXY(113 + 16 * i, 317, std::string_view(letter, 1));
    }
    gfx::outTextXY(82, 150, "Nom ou raison sociale :");
    gfx::outTextXY(82, 360, "Désactiver les adresses existantes"_cp);
    gfx::outTextXY(82, 192, "Adresse");
    gfx::outTextXY(80, 264, "Code postal");
    gfx::outTextXY(228, 264, "Ville");
    gfx::outTextXY(480, 181, "Bat");
    gfx::outTextXY(80, 288, "Nom  du  correspondant");
    gfx::setColor(ui::colour::BLACK);
    ui::drawEtchedFrame(60, 134, 580, 395);
    gfx::setColor(ui::colour::TEXT);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    // In code page 437, 0x11 is the left-pointing triangle and 0x10 the right-pointing one.
    gfx::outTextXY(90, 317, "\x11");
    gfx::outTextXY(533, 317, "\x10");
    ui::drawEtchedFrame(82, 310, 550, 328);
}

// The step of the next arrow while the addressed co-owners are skipped.
// Positions are never read past coownerCount: after the last one the screen
// goes back to the first co-owner and the skipping ends.
void advanceToNextUnaddressed() {
    // Each co-owner passed over is drawn too. From position 2, with 3 and 4 addressed and 5 not,
    // the screen shows 3, then 4, and stops on 5.
    for (;;) {
        ++addressEntryPosition;
        // Tested before drawing, because a position of coownerCount + 1 has no co-owner behind it.
        if (addressEntryPosition > store.coownerCount) break;
        showAddressEntryCoowner();
        if (shownCoowner().address == 0) return;
    }
    // The first co-owner is shown whether or not it has an address, since the skipping is over by
    // then.
    addressEntryPosition = 1;
    skipAddressedMode = false;
    drawSkipBoxes();
    showAddressEntryCoowner();
}

// One text field edited on what it shows.  How the edit ended is taken at
// once: a box that a change brings up forgets the key that ended the edit.
struct TextEdit {
    std::string typed;
    EditEnd end;
    bool changed;
};

// The caller must keep the text behind current alive and unchanged during the edit, because the
// comparison with what was typed comes afterwards.
TextEdit editText(int slot, std::string_view current, int maxLength) {
    std::string typed = ui::editField(slot, ui::TEXT_CHARS, current, maxLength);
    const bool changed = !entryUnchanged(typed, current);
    return {std::move(typed), endOfEdit(), changed};
}

// Writes straight into the co-owner, as the building is its own and not part of the shared
// address. runFieldChain comes here for residents only.
EditEnd editBuilding() {
    data::Coowner& c = shownCoowner();
    const TextEdit e = editText(SLOT_BUILDING, c.building.view(), 3);
    if (e.changed) c.building = e.typed;
    return e.end;
}

// A corrected line keeps the co-owner's city and postal code, unless another
// co-owner already lives at that line: the co-owner then shares that address,
// whose postal code and city are shown (typing another code or city later
// gives him one of his own).  The co-ownership's name as a line makes the
// co-owner a resident, sharing the co-ownership's own address.  An emptied
// line removes the address.
EditEnd editAddressLine() {
    data::Coowner& c = shownCoowner();
    const TextEdit e = editText(SLOT_LINE, shownLine.view(), 50);
    if (!e.changed) return e.end;
    // Removes the link and leaves the entry in the address table, where other co-owners may still
    // refer to it.
    if (e.typed.empty()) {
        c.address = 0;
    } else if (e.typed == store.coownershipName.view()) {
        // Tested before the search among other co-owners, so the link is made with the
        // co-ownership's own city and code rather than those of whichever entry has the same line.
        linkAddress(store.coownershipName, store.coownershipCity, coownershipPostalNumber);
    } else if (const int shared = addressOfAnotherWithLine(e.typed, coownerAtPosition(addressEntryPosition))) {
        c.address = static_cast<std::int16_t>(shared);
    } else {
        // The city is copied out of the table, so the text handed to linkAddress does not depend
        // on an entry of the table it may add to. Without a previous address the new one starts
        // with an empty city and code 0.
        std::string city;
        std::int32_t postalCode = 0;
        if (c.address != 0) {
            const data::PostalAddress& a = store.addresses[static_cast<std::size_t>(c.address)];
            city = a.city.str();
            postalCode = a.postalCode;
        }
        linkAddress(e.typed, city, postalCode);
    }
    return e.end;
}

// City and postal code belong to the shown co-owner alone: when other
// co-owners share the address, the shown one gets an address of its own.
void changeCityOrPostalCode(std::string_view city, std::int32_t postalCode) {
    data::Coowner& c = shownCoowner();
    int coowner = coownerAtPosition(addressEntryPosition);
    data::PostalAddress& a = store.addresses[static_cast<std::size_t>(c.address)];
    if (addressSharedWithOthers(c.address, coowner)) {
        // The line is copied first for the same reason: the lookup may add to the table this text
        // comes from. The shared entry itself stays untouched for the other co-owners.
        std::string line = a.line.str();
        linkAddress(line, city, postalCode);
        return;
    }
    // No other co-owner refers to this entry, so it can be changed in place.
    a.city = city;
    a.postalCode = postalCode;
}

// Needs a non-zero address, which runFieldChain checks beforehand; the same holds for editCity.
EditEnd editPostalCode() {
    const data::PostalAddress& a = store.addresses[static_cast<std::size_t>(shownCoowner().address)];
    std::string typed = ui::editField(SLOT_POSTAL, ui::DIGIT_CHARS, postalCodeText(a.postalCode), 5);
    // Read before any change is made, because a full table brings up a box that would lose the key
    // that ended the edit.
    EditEnd end = endOfEdit();
    std::int32_t code = digitsValue(typed);
    // Compares numbers, not texts. The city goes in as a copy, so the in-place assignment does not
    // read the field it is writing.
    if (code != a.postalCode) changeCityOrPostalCode(a.city.str(), code);
    return end;
}

EditEnd editCity() {
    const data::PostalAddress& a = store.addresses[static_cast<std::size_t>(shownCoowner().address)];
    const std::string current = a.city.str();
    const TextEdit e = editText(SLOT_CITY, current, 30);
    if (e.changed) changeCityOrPostalCode(e.typed, a.postalCode);
    return e.end;
}

EditEnd editCorrespondent() {
    data::Coowner& c = shownCoowner();
    const TextEdit e = editText(SLOT_CORRESPONDENT, shownCorrespondent.view(), 38);
    if (!e.changed) return e.end;
    // Zero unlinks the correspondent; the name stays in its table.
    if (e.typed.empty()) c.correspondent = 0;
    else linkCorrespondent(e.typed);
    return e.end;
}

// The field hit, then, after Enter, the next field of the address.  Returns
// how the last edit ended.
EditEnd runFieldChain(int slot) {
    // Also the answer when the field hit is closed to this co-owner, so the main loop does not
    // take it for a pending click.
    EditEnd end = EditEnd::Enter;
    if (slot == SLOT_BUILDING) {
        // The building is open to residents, while line, postal code and city are open to the
        // others. The correspondent is open to both.
        if (!sameAsCoownership) return end;
        end = editBuilding();
    } else if (slot == SLOT_CORRESPONDENT) {
        end = editCorrespondent();
    } else {
        if (sameAsCoownership) return end;
        if (slot == SLOT_LINE) {
            end = editAddressLine();
            // Must come before the next test: it refreshes sameAsCoownership after the line has
            // changed.
            showAddressEntryCoowner();
            if (end != EditEnd::Enter) return end;
            slot = SLOT_POSTAL;
        }
        // The chain stops here if the line typed made the co-owner a resident or was emptied. A
        // direct click on the postal code or city of a co-owner without an address also edits
        // nothing.
        if (slot == SLOT_POSTAL && !sameAsCoownership && shownCoowner().address != 0) {
            end = editPostalCode();
            showAddressEntryCoowner();
            if (end != EditEnd::Enter) return end;
            slot = SLOT_CITY;
        }
        if (slot == SLOT_CITY && !sameAsCoownership && shownCoowner().address != 0) end = editCity();
    }
    showAddressEntryCoowner();
    return end;
}

}  // namespace

int coownerAtPosition(int position) {
    if (position < 1 || position > store.coownerCount) return 0;
    int k = store.coownerOrder[static_cast<std::size_t>(position)];
    // Guards against an order entry that names no existing co-owner, which is treated like a
    // position out of range.
    return (k >= 1 && k <= store.coownerCount) ? k : 0;
}

// Relies on the order being sorted by name. With ALBERT, DUPONT and MARTIN, 'E' goes to MARTIN and
// 'N' finds nothing, so the position returns to 1.
void jumpToLetter(char letter) {
    for (int p = 1; p <= store.coownerCount; ++p) {
        const auto& name = store.coowners[static_cast<std::size_t>(coownerAtPosition(p))].name;
        // Compared as unsigned, since accented letters have codes above 127 and could otherwise
        // count as negative, below 'A'.
        if (!name.empty() && static_cast<unsigned char>(name[0]) >= static_cast<unsigned char>(letter)) {
            addressEntryPosition = static_cast<std::int16_t>(p);
            return;
        }
    }
    addressEntryPosition = 1;
}

// To be called after each change of position or link: it reloads the texts, erases the old values
// and recomputes sameAsCoownership.
void showAddressEntryCoowner() {
    loadShownTexts();
    const data::Coowner& c = shownCoowner();
    {
        ui::PointerHidden hidden;
        gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
        gfx::bar(502, 196, 549, 210);
        gfx::bar(84, 228, 549, 242);
        gfx::bar(174, 259, 220, 273);
        gfx::bar(273, 259, 549, 273);
        gfx::bar(270, 150, 574, 166);
        gfx::bar(273, 283, 549, 297);
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
        gfx::setColor(ui::colour::VALUE);
        gfx::outTextXY(270, 150, c.name.view());
        if (!shownCorrespondent.empty()) gfx::outTextXY(278, 288, shownCorrespondent.view());
        // Erases the building inside its field; it is then written for a resident only, whose
        // address fields stay blank instead.
        gfx::bar(516, 177, 541, 188);
        sameAsCoownership = isResident(c);
        if (!sameAsCoownership) {
            gfx::outTextXY(89, 233, shownLine.view());
            gfx::outTextXY(179, 264, shownPostalCode.view());
            gfx::outTextXY(278, 264, shownCity.view());
        } else {
            gfx::outTextXY(516, 181, shownBuilding.view());
        }
    }
    ui::drawRadioButton(148, 178, "", SLOT_SAME_ADDRESS, sameAsCoownership ? ui::CHOICE_ON : ui::CHOICE_OFF);
    ui::drawRadioButton(148, 201, "", SLOT_OTHER_ADDRESS, sameAsCoownership ? ui::CHOICE_OFF : ui::CHOICE_ON);
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
}

// Acts on the co-owner at addressEntryPosition. Callers here ignore the result, because the redraw
// that follows shows whichever link is in force.
bool linkAddress(std::string_view line, std::string_view city, std::int32_t postalCode) {
    std::int16_t index = data::findOrAddAddress(line, city, postalCode);
    if (index == 0) {
        showTableFull(FullTable::Addresses);
        return false;
    }
    shownCoowner().address = index;
    return true;
}

bool linkCorrespondent(std::string_view name) {
    std::int16_t index = data::findOrAddCorrespondent(name);
    if (index == 0) {
        showTableFull(FullTable::Correspondents);
        return false;
    }
    shownCoowner().correspondent = index;
    return true;
}

void runAddressEntry() {
    using ui::MouseState;
    if (store.coownerCount < 1) return;   // nobody to give an address to
    // Idempotent on a valid order; repairs one left stale by removed co-owners.
    data::sortCoownersByName();
    // Must be set before a click on "Identique" or a typed co-ownership name can use it.
    coownershipPostalNumber = digitsValue(store.coownershipPostalCode.view());
    skipAddressedMode = false;
    drawAddressScreen();
    addressEntryPosition = 1;
    showAddressEntryCoowner();

    bool clickPending = false;   // an edit ended by a press: that press acts now
    for (;;) {
        // Without a new poll, the hit tests below see the same pointer position and buttons that
        // ended the edit, so one press both closes a field and works the arrow, button or field it
        // landed on.
        if (!clickPending) ui::pollMouse();
        clickPending = false;

        int zone = ui::hitTestZones(MouseState.x, MouseState.y, MouseState.buttons, SLOT_PREVIOUS, SLOT_LETTER_A + 25);
        if (zone == SLOT_PREVIOUS && !skipAddressedMode) {
            // Wraps round: with 40 co-owners, position 1 goes to 40. While skipping, this arrow
            // matches no branch.
            addressEntryPosition = static_cast<std::int16_t>(addressEntryPosition < 2 ? store.coownerCount
                                                                                       : addressEntryPosition - 1);
            showAddressEntryCoowner();
        } else if (zone == SLOT_NEXT && !skipAddressedMode) {
            addressEntryPosition =
                static_cast<std::int16_t>(addressEntryPosition >= store.coownerCount ? 1 : addressEntryPosition + 1);
            showAddressEntryCoowner();
        } else if (zone == SLOT_NEXT) {
            advanceToNextUnaddressed();
        } else if (zone >= SLOT_LETTER_A) {
            // Letters work while skipping as well and may land on a co-owner that has an address.
            jumpToLetter(static_cast<char>('A' + zone - SLOT_LETTER_A));
            showAddressEntryCoowner();
        }

        if (ui::hitTestButtons(MouseState.x, MouseState.y, MouseState.buttons, SLOT_END, SLOT_END) == SLOT_END) break;

        int radio = ui::hitTestRadioButtons(MouseState.x, MouseState.y, MouseState.buttons, SLOT_SAME_ADDRESS,
                                            SLOT_OTHER_ADDRESS);
        if (radio == SLOT_SAME_ADDRESS) {
            linkAddress(store.coownershipName, store.coownershipCity, coownershipPostalNumber);
            showAddressEntryCoowner();
        } else if (radio == SLOT_OTHER_ADDRESS) {
            // Only a resident loses its link; "Autre" on another address keeps it.
            if (sameAsCoownership) shownCoowner().address = 0;
            showAddressEntryCoowner();
        }

        int box = ui::hitTestOptionBoxes(MouseState.x, MouseState.y, MouseState.buttons, SLOT_SKIP_YES, SLOT_SKIP_NO);
        // The co-owner shown stays; the mode takes effect at the next arrow.
        if (box == SLOT_SKIP_YES) skipAddressedMode = true;
        else if (box == SLOT_SKIP_NO) skipAddressedMode = false;

        int field =
            ui::hitTestFields(MouseState.x, MouseState.y, MouseState.buttons, SLOT_BUILDING, SLOT_CORRESPONDENT);
        if (field >= SLOT_BUILDING && runFieldChain(field) == EditEnd::Click) clickPending = true;
    }
    desk::drawDesktop();
}

}  // namespace maintenance
