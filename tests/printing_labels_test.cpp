// Address labels, byte for byte, on the hand-made co-ownership.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.hpp"
#include "printing/labels.hpp"
#include "printing/printer_output.hpp"
#include "tests/printing_expected.hpp"
#include "tests/printing_fixture.hpp"

namespace {

using namespace printingtest;
using printing::AddressSelection;

// The columns must be computed before the labels are written, as labels() leaves them unset. The
// settings are taken by value, so the computed columns stay in this copy.
std::string printed(printing::LabelSettings settings) {
    setPrinter("27", 66, 1);
    RecordedPrinter printer;
    printing::computeLabelColumns(settings);
    printing::beginJob();
    printing::writeLabels(settings);
    printing::finishPrintJob();
    return printer.bytes();
}

// Height comes before width, and both are plain ints, so swapping them would compile without a
// word.
printing::LabelSettings labels(AddressSelection selection, int across, int heightMm, int widthMm) {
    printing::LabelSettings s;
    s.addressSelection = selection;
    s.labelsAcross = static_cast<std::uint8_t>(across);
    s.labelHeightMm = static_cast<std::int16_t>(heightMm);
    s.labelWidthMm = static_cast<std::int16_t>(widthMm);
    return s;
}

// Four addresses fill two rows of two exactly, and one more row of 10 blank lines follows. In
// these tests the empty row comes whenever the last row of labels is full.
TEST(Labels, TwoAcrossForEveryCoownerThenTheEmptyLastRow) {
    loadParc();
    EXPECT_EQ(printed(labels(AddressSelection::AllCoowners, 2, 40, 90)), parcLabelsTwoAcross());
}

TEST(Labels, ASelectionClosesUpAndEachTextStaysOnItsLabel) {
    loadParc();
    // 30 mm high: 7 lines, two of them empty; 20 mm wide: 8 characters at columns 1, 9 and 17.
    const std::string residents =
        tab(1) + "DURAND J" + tab(9) + line("PETIT LU") +
        tab(1) + "RESIDENC" + tab(9) + line("RESIDENC") +
        tab(1) + "Batiment" + tab(9) + line("Batiment") +
        tab(1) + "12 RUE D" + tab(9) + line("12 RUE D") +
        tab(1) + "69003   " + tab(9) + line("69003   ") +
        lines(2);
    // MARTIN PAUL is skipped without leaving a gap, so PETIT LUC comes right after DURAND JEAN.
    // The third position stays unused, and no empty row follows a row that is only partly filled.
    EXPECT_EQ(printed(labels(AddressSelection::Residents, 3, 30, 20)), residents);

    // MARTIN PAUL is selected as a non-resident, but his label names the correspondent. The last
    // 15 line ends are the rest of this row and the empty row of 10.
    const std::string elsewhere =
        tab(1) + "BERNARD ANNE" + tab(37) + line("CABINET LEROY") +
        tab(1) + " " + tab(37) + line(" ") +
        tab(1) + "LE MOULIN" + tab(37) + line("5 AVENUE FOCH") +
        tab(1) + " " + tab(37) + line(" ") +
        tab(1) + "01000   BOURG" + tab(37) + line("75016   PARIS") +
        lines(5) + lines(5) + lines(5);
    EXPECT_EQ(printed(labels(AddressSelection::NonResidents, 2, 40, 90)), elsewhere);
}

// One column stands for 2.5 mm, so 90 mm give 36 and position n starts at 1 + (n - 1) * 36: 1, 37,
// 73, 109. Entry 0 is unused, and entries beyond the labels across stay 0. A width of 0 puts every
// label at column 1 with no room.
TEST(Labels, ColumnsFromTheLabelWidth) {
    struct Case {
        int across, widthMm;
        std::array<int, 5> columns;
        int room;
    };
    const Case cases[] = {
        {4, 90, {0, 1, 37, 73, 109}, 36},
        {4, 50, {0, 1, 21, 41, 61}, 20},
        {1, 90, {0, 1, 0, 0, 0}, 36},
        {3, 0, {0, 1, 1, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthMm);
        printing::LabelSettings s = labels(AddressSelection::AllCoowners, c.across, 40, c.widthMm);
        printing::computeLabelColumns(s);
        EXPECT_EQ(s.labelColumns, c.columns);
        EXPECT_EQ(printing::labelWidthColumns(s), c.room);
    }
}

// 22 mm give 5 lines, just what an address takes, so nothing is fed between rows; the five line
// ends at the end are the empty row. The heights tested here, 40, 30 and 22 mm, fit one line per 4
// mm, rounded down to 10, 7 and 5.
TEST(Labels, LowLabelsFeedNoExtraLine) {
    loadParc();
    const std::string bytes = printed(labels(AddressSelection::Residents, 2, 22, 90));
    EXPECT_EQ(bytes, tab(1) + "DURAND JEAN" + tab(37) + line("PETIT LUC") +
                         tab(1) + "RESIDENCE DU PARC" + tab(37) + line("RESIDENCE DU PARC") +
                         tab(1) + "Batiment A" + tab(37) + line("Batiment ") +
                         tab(1) + "12 RUE DES LILAS" + tab(37) + line("12 RUE DES LILAS") +
                         tab(1) + "69003   LYON" + tab(37) + line("69003   LYON") +
                         lines(5));
}

}  // namespace
