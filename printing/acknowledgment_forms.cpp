// The text of the acknowledgment forms.
#include <string>

#include "data/settings.hpp"
#include "printing/acknowledgments.hpp"
#include "printing/document_text.hpp"
#include "printing/printer_output.hpp"

namespace printing {

// Fills in the preprinted postal form by printing text and blank lines in a fixed order, so every
// branch must use the same number of lines or the following forms drift. writeAcknowledgmentForm
// takes the co-owner from the store, the sender from the settings and the identifier from this
// variable, which must be set beforehand.
ShortText<20> acknowledgmentIdentifier;

namespace {

using data::store;

constexpr int ADDRESS_COLUMN = 34;
// The form is 80 columns wide: a longer text would run onto the next line of the form.
constexpr int ADDRESS_ROOM = PAGE_WIDTH - ADDRESS_COLUMN;

void addressLine(std::string_view text) {
    printAt(ADDRESS_COLUMN, text, ADDRESS_ROOM);
    printLine();
}

}  // namespace

void printAlignmentMark() {
    tabToColumn(20);
    printText("X\r");
}

void writeAcknowledgmentForm(int coowner) {
    const data::Coowner& c = store.coowners[static_cast<std::size_t>(coowner)];
    const data::PostalAddress& address = store.addresses[static_cast<std::size_t>(c.address)];
    const bool resident = isResidentLine(address.line.view());
    beginForm();
    printAt(5, acknowledgmentIdentifier.view());
    printLine();
    printAt(20, "X");
    printLine();
    printAt(55, "X");
    printLine();
    printLine();
    addressLine(c.correspondent != 0 ? store.correspondents[static_cast<std::size_t>(c.correspondent)].name.view()
                                     : c.name.view());
    // Keeps both cases at five address lines: a non-resident gets this blank one, a resident the
    // co-ownership's address further down.
    if (!resident) printLine();
    addressLine(address.line.view());
    // Without a building the line is still printed, empty, to hold its place.
    addressLine(c.building.empty() ? std::string() : "Batiment " + c.building.str());
    if (resident) addressLine(store.coownershipAddress.view());
    addressLine(padLeft(postalCodeText(address.postalCode), 5) + "   " + address.city.str());
    printLine();
    printLine();
    for (const auto& sender : data::senderLines) addressLine(sender.view());
    for (int i = 0; i < 10; ++i) printLine();
}

int countAddressees(const NotificationFlags& flags) {
    int count = 0;
    // coownerOrder is filled from 1; flag 0 means to notify.
    for (int p = 1; p <= store.coownerCount; ++p)
        if (flags[static_cast<std::size_t>(store.coownerOrder[static_cast<std::size_t>(p)])] == 0) ++count;
    return count;
}

}  // namespace printing
