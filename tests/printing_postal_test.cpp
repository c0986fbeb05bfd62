// The attendance sheet of a meeting under today's law: a postal voter's
// block carries "Vote par correspondance" where the signature stands, a
// represented co-owner's the holder of his proxy where "Mandataire :" stands,
// printed and exported, and nothing else of the sheet moves.
#include <gtest/gtest.h>

#include <string>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/printer_output.hpp"
#include "tests/printing_expected.hpp"
#include "tests/printing_fixture.hpp"

namespace {

using namespace printingtest;

// PARC opened for its meeting, MARTIN PAUL by post when asked.
int martinRow() {
    for (int p = 1; p <= data::store.coownerCount; ++p)
        if (meeting::rowName(p) == "MARTIN PAUL") return p;
    return 0;
}

void openParc(bool martinByPost) {
    loadParc();
    data::applyMeetingReduction();
    meeting::clearAttendance();
    data::ruleSet = data::RuleSet::CurrentLaw;
    if (martinByPost) meeting::attendanceList[static_cast<std::size_t>(martinRow())].attendanceState =
        meeting::AttendanceState::ByPost;
}

std::string printedSheet() {
    setPrinter("", 66, 1);
    RecordedPrinter printer;
    EXPECT_TRUE(printing::startPrintJob());
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();
    return printer.bytes();
}

std::string exportedSheet() {
    RecordedPrinter printer;
    printing::exportToFile = true;
    printing::writeAttendanceSheet(annualMeeting());
    std::string text = printing::takeExport();
    printing::exportToFile = false;
    return text;
}

void closeParc() {
    meeting::clearAttendance();
    data::store.meetingOpened = false;
    data::ruleSet = data::RuleSet::ProgramRules;
}

std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    EXPECT_EQ(text.find(from, at + to.size()), std::string::npos) << "once only: " << from;
    return text;
}

TEST(AttendanceSheetPostal, ThePostalVotersBlockIsMarkedWhereHeWouldSign) {
    openParc(false);
    ASSERT_NE(martinRow(), 0);
    const std::string usual = printedSheet(), usualExport = exportedSheet();
    openParc(true);
    const std::string marked = printedSheet(), markedExport = exportedSheet();
    closeParc();

    // On paper the mark ends on the 80th column; the page ends stay where they were.
    EXPECT_EQ(marked, replacedOnce(usual, tab(71) + line("Signature") + "MARTIN PAUL",
                                   tab(57) + line("Vote par correspondance") + "MARTIN PAUL"));
    EXPECT_EQ(markedExport, replacedOnce(usualExport, line("\tSignature") + "MARTIN PAUL",
                                         line("\tVote par correspondance") + "MARTIN PAUL"));
}

int rowNamed(std::string_view name) {
    for (int p = 1; p <= data::store.coownerCount; ++p)
        if (meeting::rowName(p) == name) return p;
    return 0;
}

// MARTIN PAUL represented, DURAND JEAN present and recorded as his holder.
void representMartin(bool holderRecorded, data::RuleSet rules) {
    openParc(false);
    meeting::attendanceList[static_cast<std::size_t>(rowNamed("DURAND JEAN"))].attendanceState =
        meeting::AttendanceState::Present;
    meeting::attendanceList[static_cast<std::size_t>(martinRow())].attendanceState =
        meeting::AttendanceState::Represented;
    if (holderRecorded) meeting::recordHolder(martinRow(), rowNamed("DURAND JEAN"));
    data::ruleSet = rules;
}

TEST(AttendanceSheetHolders, ARepresentedCoownersBlockNamesHisProxysHolder) {
    representMartin(false, data::RuleSet::CurrentLaw);
    const std::string usual = printedSheet(), usualExport = exportedSheet();
    representMartin(true, data::RuleSet::CurrentLaw);
    const std::string named = printedSheet(), namedExport = exportedSheet();
    // A holder left over in memory is no part of the sheet under the program's own rules.
    representMartin(false, data::RuleSet::ProgramRules);
    const std::string ownUsual = printedSheet();
    representMartin(true, data::RuleSet::ProgramRules);
    const std::string own = printedSheet();
    closeParc();

    const std::string before = line("Correspondant :CABINET LEROY");
    EXPECT_EQ(named, replacedOnce(usual, before + MANDATAIRE, before + line("Représenté(e) par DURAND JEAN"_cp)));
    EXPECT_EQ(namedExport,
              replacedOnce(usualExport, before + MANDATAIRE, before + line("Représenté(e) par DURAND JEAN"_cp)));
    EXPECT_EQ(own, ownUsual);
}

TEST(AttendanceSheetPostal, OutsideAMeetingNoBlockIsMarked) {
    // A state left in the list while no meeting is open belongs to no co-owner in memory.
    openParc(true);
    data::store.meetingOpened = false;
    const std::string bytes = printedSheet();
    closeParc();
    EXPECT_EQ(bytes.find("Vote par correspondance"), std::string::npos);
    EXPECT_NE(bytes.find(martin()), std::string::npos);
}

}  // namespace
