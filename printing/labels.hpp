#pragma once
// Address labels, one to four across, for all co-owners or only those who
// live at the co-ownership or elsewhere.
#include <array>
#include <cstdint>

#include "platform/print_pdf.hpp"

namespace printing {

enum class AddressSelection : std::uint8_t { AllCoowners = 1, Residents = 2, NonResidents = 3 };

inline constexpr int LABELS_ACROSS_MAX = 4;

// Kept from one run of the menu item to the next, never saved.
struct LabelSettings {
    AddressSelection addressSelection = AddressSelection::AllCoowners;
    std::uint8_t labelsAcross = 1;
    std::int16_t labelHeightMm = 40;
    std::int16_t labelWidthMm = 90;
    std::array<int, LABELS_ACROSS_MAX + 1> labelColumns{};   // 1..labelsAcross, computed before each run
};
extern LabelSettings labelSettings;

// Column of each label of a row: a label of w mm holds w / 2.5 characters.
void computeLabelColumns(LabelSettings& settings);
// Characters a label's lines hold.
int labelWidthColumns(const LabelSettings& settings);
// The addresses the selection gives, after the totals are recomputed.
int countSelectedAddresses(AddressSelection selection);
// Every row of labels to the printer output, the last one even when empty.
void writeLabels(const LabelSettings& settings);
// The stock the labels are printed on, for their PDF; the columns computed.
printpdf::LabelStock labelStock(const LabelSettings& settings);

}  // namespace printing
