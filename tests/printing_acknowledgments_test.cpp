// The acknowledgment forms, byte for byte, on the hand-made co-ownership.
#include <gtest/gtest.h>

#include <string>

#include "data/store.hpp"
#include "printing/acknowledgments.hpp"
#include "printing/printer_output.hpp"
#include "tests/printing_fixture.hpp"

namespace {

using namespace printingtest;
using data::store;

std::string form(int coowner) {
    RecordedPrinter printer;
    printing::beginJob();
    printing::writeAcknowledgmentForm(coowner);
    printing::finishPrintJob();
    return printer.bytes();
}

void setSender() {
    printing::acknowledgmentIdentifier = "PV AG A";
    printing::senderLines = {ShortText<30>("CABINET SYNDIC"), ShortText<30>("3 RUE DU PORT"), ShortText<30>("69002 LYON")};
}

std::string formHead() { return tab(5) + line("PV AG A") + tab(20) + line("X") + tab(55) + line("X") + lines(1); }
std::string formTail() {
    return lines(2) + tab(34) + line("CABINET SYNDIC") + tab(34) + line("3 RUE DU PORT") + tab(34) + line("69002 LYON") +
           lines(10);
}

int lineCount(const std::string& bytes) {
    int n = 0;
    for (char c : bytes) n += c == '\n';
    return n;
}

TEST(AcknowledgmentForms, ANonResidentWithACorrespondent) {
    loadParc();
    setSender();
    const std::string expected = formHead() + tab(34) + line("CABINET LEROY") + lines(1) + tab(34) +
                                 line("5 AVENUE FOCH") + tab(34) + line() + tab(34) + line("75016   PARIS") + formTail();
    const std::string bytes = form(data::findCoowner("MARTIN PAUL"));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(lineCount(bytes), printing::FORM_LINES);
}

TEST(AcknowledgmentForms, AResidentWithItsBuildingTakesTheSameLines) {
    loadParc();
    setSender();
    const std::string expected = formHead() + tab(34) + line("DURAND JEAN") + tab(34) + line("RESIDENCE DU PARC") +
                                 tab(34) + line("Batiment A") + tab(34) + line("12 RUE DES LILAS") + tab(34) +
                                 line("69003   LYON") + formTail();
    const std::string bytes = form(data::findCoowner("DURAND JEAN"));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(lineCount(bytes), printing::FORM_LINES);
}

TEST(AcknowledgmentForms, TextsStopAtTheFormsLastColumnAndPostalCodesHaveFiveDigits) {
    loadParc();
    setSender();
    const int bernard = data::findCoowner("BERNARD ANNE");
    store.addresses[store.coowners[bernard].address].line = std::string(50, 'L');
    const std::string bytes = form(bernard);
    EXPECT_NE(bytes.find(tab(34) + line(std::string(46, 'L'))), std::string::npos);
    EXPECT_NE(bytes.find(tab(34) + line("01000   BOURG")), std::string::npos);
}

TEST(AcknowledgmentForms, TheAlignmentMarkLeavesThePaperWhereItIs) {
    RecordedPrinter printer;
    printing::beginJob();
    printing::printAlignmentMark();
    printing::printAlignmentMark();
    printing::finishPrintJob();
    EXPECT_EQ(printer.bytes(), tab(20) + "X\r" + tab(20) + "X\r");
}

TEST(AcknowledgmentForms, TheAddresseesAreTheFlagsAtZero) {
    loadParc();
    printing::NotificationFlags flags{};
    flags.fill(1);
    EXPECT_EQ(printing::countAddressees(flags), 0);
    flags[static_cast<std::size_t>(data::findCoowner("PETIT LUC"))] = 0;
    flags[static_cast<std::size_t>(data::findCoowner("BERNARD ANNE"))] = 0;
    EXPECT_EQ(printing::countAddressees(flags), 2);
}

}  // namespace
