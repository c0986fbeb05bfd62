#pragma once
// Acknowledgments of receipt: the postal forms filled in for the co-owners
// who were absent from a vote or voted against, as the notification record
// (".NDA") of the closing lists them.
#include <array>
#include <cstdint>
#include <string_view>

#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "platform/short_text.hpp"

namespace printing {

inline constexpr int FORM_LINES = 24;
inline constexpr int LINES_BEFORE_FIRST_FORM = 23;

// The flags of a record, by co-owner number: 0 for a co-owner to notify.
// They are the documents' own: the meeting's assent flags are never touched.
using NotificationFlags = std::array<std::uint8_t, data::MAX_COOWNERS + 1>;

// The sender's name and address (data::senderLines), printed on every form
// and on the letters of the mail: asked in a box of this title, proposed as
// last given, kept in the general settings when changed.  False on "Annuler".
inline constexpr std::string_view ACKNOWLEDGMENTS_SENDER_TITLE = "Expéditeur des accusés"_cp;
bool askSender(std::string_view title);

// The dialog of the forms ("Positionner", "Imprimer", "Annuler") for the
// co-owners these flags name, the sender already given: today's law's
// notifications offer it for the co-owners they were printed for.
void printAcknowledgmentsFor(const NotificationFlags& flags);

// Printed at the top of each form; proposed afresh each time the dialog opens.
extern ShortText<20> acknowledgmentIdentifier;

// "X" at column 20 and a carriage return: the head shows where it stands on
// the form and the paper does not move.
void printAlignmentMark();
// One form, 24 lines, for a co-owner, with the sender lines in force.
void writeAcknowledgmentForm(int coowner);
// The co-owners to notify, in the order of their names.
int countAddressees(const NotificationFlags& flags);

}  // namespace printing
