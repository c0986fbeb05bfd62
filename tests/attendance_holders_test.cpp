// The holders of the proxies under today's law: who holds each represented
// co-owner's proxy, as the verification, the draw and the ".MDT" beside the
// list record it, and what the quorum says of the represented left without.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "attendance/attendance_file.hpp"
#include "attendance/blank_proxy_draw.hpp"
#include "attendance/proxy_verification.hpp"
#include "attendance/quorum.hpp"
#include "attendance_fixture.hpp"
#include "meeting/proxy_holders_file.hpp"
#include "support/run_script.hpp"

namespace {

using data::RuleSet;
using meeting::AttendanceState;
constexpr AttendanceState A = AttendanceState::Absent, P = AttendanceState::Present,
                          R = AttendanceState::Represented, C = AttendanceState::ByPost;

// ALBERT present (100), BRUNO and CESAR represented (200, 300), DENIS absent
// (150), EMILE by post (50), FELIX present (200): 1000 votes.
void sixCoowners(RuleSet rules = RuleSet::CurrentLaw) {
    attendancetest::openCoownership(
        {{"ALBERT", 100}, {"BRUNO", 200}, {"CESAR", 300}, {"DENIS", 150}, {"EMILE", 50}, {"FELIX", 200}}, 1000);
    const AttendanceState states[] = {P, R, R, A, C, P};
    for (int p = 1; p <= 6; ++p) attendancetest::setRow(p, states[p - 1]);
    // Set last, because opening the co-ownership puts ProgramRules back.
    data::ruleSet = rules;
}

const meeting::AttendanceRow& row(int p) { return meeting::attendanceList[static_cast<std::size_t>(p)]; }

// Opens the six co-owners under CurrentLaw before each test. The list, the verification and the
// rule set are globals, so TearDown empties them and goes back to ProgramRules; otherwise marks or
// holders would reach the next test in the same run.
class AttendanceHolders : public ::testing::Test {
protected:
    void SetUp() override { sixCoowners(); }
    void TearDown() override {
        meeting::clearAttendance();
        attendance::clearVerificationMarks();
        attendance::verification = attendance::VerificationState{};
        data::ruleSet = RuleSet::ProgramRules;
    }
};

// --- the ".MDT" ------------------------------------------------------------------------

TEST_F(AttendanceHolders, TheFileWritesAndReadsBackTheHolders) {
    // A co-owner as holder needs just his row, his name being taken from the store; row 0 stands
    // for someone from outside, whose name must be given.
    meeting::recordHolder(2, 1);
    meeting::recordHolder(3, 0, "DUPUIS ANDRE");
    const std::string bytes = meeting::formatProxyHolders(data::store, meeting::attendanceList);
    EXPECT_EQ(bytes, "2;1;ALBERT\r\n3;0;DUPUIS ANDRE\r\n");

    // The bytes are read into a copy whose holders are cleared first, so a match below can come
    // from the bytes alone. Row 5 is given a name that the file doesn't hold: the reading must
    // remove it, since row 5 of the live list has none.
    meeting::AttendanceRows back = meeting::attendanceList;
    for (auto& r : back) meeting::clearHolder(r);
    back[5].holderName = "LEFT FROM BEFORE";
    const meeting::HoldersParse read = meeting::parseProxyHolders(bytes, data::store, back);
    EXPECT_EQ(read.taken, 2);
    EXPECT_EQ(read.refused, 0);
    for (int p = 0; p <= 6; ++p) {
        EXPECT_EQ(back[static_cast<std::size_t>(p)].holderRow, row(p).holderRow) << "row " << p;
        EXPECT_EQ(back[static_cast<std::size_t>(p)].holderName.view(), row(p).holderName.view()) << "row " << p;
    }
    EXPECT_EQ(meeting::formatProxyHolders(data::store, back), bytes);
    // Nobody recorded: an empty file.
    meeting::clearAttendance();
    EXPECT_EQ(meeting::formatProxyHolders(data::store, meeting::attendanceList), "");
}

TEST_F(AttendanceHolders, TheFileTakesOnlyTheLinesThatMatchTheList) {
    // 32 characters is the longest name taken: the same name with one X more is refused, not cut.
    const std::string name32(32, 'X');
    struct Case {
        const char* what;
        std::string line;
        int holderRow;            // of row 2 once read; -1: refused
        std::string_view name;
    };
    // BRUNO's row 2 is represented, so it can have a holder. The holder is either a present
    // co-owner with exactly the name given, or row 0 with a name that isn't blank. Blanks and
    // signs in the numbers are refused, while 02 reads as 2. What follows the second separator is
    // the name, so A;B stays whole.
    const Case cases[] = {
        {"a present co-owner", "2;1;ALBERT", 1, "ALBERT"},
        {"a holder from outside", "2;0;DUPUIS ANDRE", 0, "DUPUIS ANDRE"},
        {"a name of 32 characters", "2;0;" + name32, 0, name32},
        {"a name holding the separator", "2;0;A;B", 0, "A;B"},
        {"leading zeros", "02;01;ALBERT", 1, "ALBERT"},
        {"a name of 33 characters", "2;0;" + name32 + "X", -1, ""},
        {"no name", "2;0;", -1, ""},
        {"a name of blanks", "2;0;   ", -1, ""},
        {"a control character in the name", "2;0;DUPUIS\tANDRE", -1, ""},
        {"the co-owner's name misspelt", "2;1;ALBER", -1, ""},
        {"another co-owner's name", "2;1;FELIX", -1, ""},
        {"an absent row", "4;1;ALBERT", -1, ""},
        {"a present row", "6;1;ALBERT", -1, ""},
        {"a holder absent", "2;4;DENIS", -1, ""},
        {"a holder represented", "2;3;CESAR", -1, ""},
        {"a holder by post", "2;5;EMILE", -1, ""},
        {"the row its own holder", "2;2;BRUNO", -1, ""},
        {"a row past the list", "7;1;ALBERT", -1, ""},
        {"row 0", "0;1;ALBERT", -1, ""},
        {"a holder past the list", "2;7;X", -1, ""},
        {"a signed row", "+2;1;ALBERT", -1, ""},
        {"a blank in a number", "2 ;1;ALBERT", -1, ""},
        {"a negative holder", "2;-1;ALBERT", -1, ""},
        {"two fields", "2;1", -1, ""},
        {"no field at all", "ALBERT", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case: a holder taken from one line would make the next line for row
        // 2 a second one, which is refused.
        meeting::AttendanceRows rows = meeting::attendanceList;
        // A good line after the one tried is always kept.
        const meeting::HoldersParse read =
            meeting::parseProxyHolders(c.line + "\r\n3;6;FELIX\r\n", data::store, rows);
        EXPECT_EQ(read.refused, c.holderRow < 0 ? 1 : 0);
        EXPECT_EQ(read.taken, c.holderRow < 0 ? 1 : 2);
        EXPECT_EQ(rows[3].holderName.view(), "FELIX");
        // An outside holder has row 0 and is still recorded, so 0 counts as taken here and -1
        // alone as refused.
        EXPECT_EQ(meeting::holderRecorded(rows[2]), c.holderRow >= 0);
        if (c.holderRow >= 0) {
            EXPECT_EQ(rows[2].holderRow, c.holderRow);
            EXPECT_EQ(rows[2].holderName.view(), c.name);
        }
        for (const int p : {1, 4, 5, 6}) EXPECT_FALSE(meeting::holderRecorded(rows[static_cast<std::size_t>(p)])) << p;
    }
}

TEST_F(AttendanceHolders, OneHolderARowEmptyLinesAside) {
    meeting::AttendanceRows rows = meeting::attendanceList;
    // Of the lines with text, the first for row 2 wins and the two after it are refused, DUPUIS
    // and then ALBERT again. The empty lines count neither as taken nor as refused, and the last
    // line is taken though it has no line end.
    const meeting::HoldersParse read =
        meeting::parseProxyHolders("\r\n2;1;ALBERT\r\n\r\n2;0;DUPUIS\r\n2;1;ALBERT\n3;0;DUPUIS", data::store, rows);
    EXPECT_EQ(read.taken, 2);
    EXPECT_EQ(read.refused, 2) << "a second holder for row 2, even the same one";
    EXPECT_EQ(rows[2].holderName.view(), "ALBERT");
    EXPECT_EQ(rows[3].holderName.view(), "DUPUIS");
}

TEST_F(AttendanceHolders, TheFileOnDiskGoesWithItsList) {
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshDir("holders-file");
    const std::string path = (dir / "TESTS.MDT").string(), backup = (dir / "TESTS.BMD").string();
    meeting::recordHolder(2, 6);
    ASSERT_TRUE(attendance::writeProxyHolders(path, backup));
    EXPECT_EQ(testsupport::readWholeFile(path), "2;6;FELIX\r\n");
    // The second writing changes the content, so the backup can be told from the new file: it must
    // hold the line of the first writing, without row 3.
    meeting::recordHolder(3, 1);
    ASSERT_TRUE(attendance::writeProxyHolders(path, backup));
    EXPECT_EQ(testsupport::readWholeFile(backup), "2;6;FELIX\r\n") << "the previous holders are kept";

    // Read back: the lines that match; a line that no longer does is told.
    meeting::clearHolder(meeting::attendanceList[2]);
    meeting::clearHolder(meeting::attendanceList[3]);
    // The file on disk now says 2;6;FELIX and 3;1;ALBERT. With FELIX absent the first line no
    // longer matches the list and is refused, while ALBERT is still present and the second is
    // taken.
    attendancetest::setRow(6, A);
    attendance::HoldersRead read = attendance::readProxyHolders(path);
    EXPECT_FALSE(read.ioError);
    EXPECT_EQ(read.refused, 1) << "FELIX is no longer there";
    EXPECT_EQ(meeting::holderNameOf(3), "ALBERT");
    EXPECT_FALSE(meeting::holderRecorded(row(2)));

    // Without its file a list has no holders.
    read = attendance::readProxyHolders((dir / "NONE.MDT").string());
    // A missing file is not an error, yet reading it still clears the holders: the ALBERT recorded
    // for row 3 just above must be gone.
    EXPECT_FALSE(read.ioError);
    EXPECT_EQ(read.refused, 0);
    EXPECT_FALSE(meeting::holderRecorded(row(3)));
    fs::remove_all(dir);
}

// --- the list -------------------------------------------------------------------------

TEST_F(AttendanceHolders, AHolderLastsAsLongAsBothRowsStayAsTheyWere) {
    struct Case {
        const char* what;
        void (*change)();
        bool brunoKeepsAlbert, cesarKeepsDupuis;
    };
    // Under CurrentLaw the present cell turns a present row to by post, which ends the holding as
    // surely as absence does. DUPUIS has no row that could change, so CESAR loses him just when
    // his own row changes. FELIX holds nothing, so his vote by post touches neither.
    const Case cases[] = {
        {"ALBERT by post", [] { meeting::togglePresentRow(1); }, false, true},
        {"ALBERT represented", [] { meeting::toggleRepresentedRow(1); }, false, true},
        {"BRUNO absent", [] { meeting::toggleRepresentedRow(2); }, false, true},
        {"BRUNO present", [] { meeting::togglePresentRow(2); }, false, true},
        {"CESAR present", [] { meeting::togglePresentRow(3); }, true, false},
        {"FELIX by post", [] { meeting::togglePresentRow(6); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sixCoowners();
        meeting::recordHolder(2, 1);
        meeting::recordHolder(3, 0, "DUPUIS");
        c.change();
        EXPECT_EQ(meeting::holderNameOf(2) == "ALBERT", c.brunoKeepsAlbert);
        EXPECT_EQ(meeting::holderNameOf(3) == "DUPUIS", c.cesarKeepsDupuis);
    }
    // A holder is recorded only for a represented row.
    sixCoowners();
    meeting::recordHolder(4, 1);
    meeting::recordHolder(6, 0, "DUPUIS");
    EXPECT_FALSE(meeting::holderRecorded(row(4)));
    EXPECT_FALSE(meeting::holderRecorded(row(6)));
}

// --- the verification -------------------------------------------------------------------

// The holder chosen as the screen does: his type, then clicks on names.
void verifyAs(attendance::HolderType type, std::initializer_list<int> clicks) {
    // Marks and state from an earlier verification are dropped, but the holders recorded in the
    // list stay, which is how a holder chosen again finds his mandates. The type goes before the
    // clicks: for a co-owner the first click picks the holder and the later ones mark or unmark
    // the represented.
    attendance::verification = attendance::VerificationState{};
    attendance::clearVerificationMarks();
    attendance::chooseHolderType(type);
    for (const int p : clicks) attendance::clickVerificationRow(p);
}

TEST_F(AttendanceHolders, LeavingTheVerificationRecordsTheMandatesMarked) {
    attendancetest::setRow(1, P, 1, 250);   // ALBERT said to hold one proxy worth 250 with his own
    verifyAs(attendance::HolderType::CoownerHolder, {1, 2, 3});
    attendance::recordVerifiedHolder();
    EXPECT_EQ(meeting::holderNameOf(2), "ALBERT");
    EXPECT_EQ(row(2).holderRow, 1);
    EXPECT_EQ(meeting::holderNameOf(3), "ALBERT");
    EXPECT_EQ(meeting::representedWithoutHolder(), 0);
    // His proxies are at least those recorded: two, 100 + 200 + 300.
    EXPECT_EQ(row(1).proxyCount, 2);
    EXPECT_EQ(row(1).carriedVotes, 600);

    // Chosen again, he comes with his mandates marked.
    verifyAs(attendance::HolderType::CoownerHolder, {1});
    // One click is enough: choosing ALBERT marks BRUNO and CESAR from the list, and the votes are
    // his 100 with their 200 and 300.
    EXPECT_EQ(attendance::mandateCount(), 2);
    EXPECT_EQ(attendance::verification.verifiedVotes, 600);
    // FELIX takes BRUNO's: the move is told, and ALBERT keeps CESAR's.
    verifyAs(attendance::HolderType::CoownerHolder, {6});
    // Nothing is recorded for FELIX yet, so nothing comes marked; otherHolderOf names the one who
    // would lose BRUNO if he were marked now.
    EXPECT_EQ(attendance::mandateCount(), 0);
    EXPECT_EQ(attendance::otherHolderOf(2), "ALBERT");
    attendance::clickVerificationRow(2);
    attendance::recordVerifiedHolder();
    EXPECT_EQ(meeting::holderNameOf(2), "FELIX");
    EXPECT_EQ(meeting::holderNameOf(3), "ALBERT");
    // ALBERT's CESAR unmarked: nobody holds it any more.
    verifyAs(attendance::HolderType::CoownerHolder, {1, 3});
    // The first click brought ALBERT with CESAR marked, and the second took that mark off. BRUNO
    // is FELIX's by now, so ALBERT is left with 0 mandates and recording clears CESAR's holder.
    EXPECT_EQ(attendance::otherHolderOf(2), "FELIX");
    EXPECT_EQ(attendance::mandateCount(), 0);
    attendance::recordVerifiedHolder();
    EXPECT_FALSE(meeting::holderRecorded(row(3)));
    EXPECT_EQ(meeting::representedWithoutHolder(), 1);
    EXPECT_EQ(row(1).proxyCount, 2) << "what he was given stays: never fewer proxies than recorded";
}

TEST_F(AttendanceHolders, AHolderFromOutsideIsKnownByHisName) {
    verifyAs(attendance::HolderType::ExternalHolder, {});
    // Returns how many mandates were already recorded under that name, here 0. The clicks after it
    // mark rows and don't pick a holder.
    EXPECT_EQ(attendance::chooseExternalHolder("DUPUIS"), 0);
    attendance::clickVerificationRow(2);
    attendance::clickVerificationRow(3);
    attendance::recordVerifiedHolder();
    EXPECT_EQ(meeting::holderNameOf(2), "DUPUIS");
    EXPECT_EQ(row(2).holderRow, 0);
    EXPECT_EQ(meeting::holderNameOf(3), "DUPUIS");
    // Named again, his two come marked; another name finds none of them.
    verifyAs(attendance::HolderType::ExternalHolder, {});
    EXPECT_EQ(attendance::chooseExternalHolder("DUPUIS"), 2);
    EXPECT_EQ(attendance::mandateCount(), 2);
    EXPECT_EQ(attendance::verification.verifiedVotes, 500);
    verifyAs(attendance::HolderType::ExternalHolder, {});
    EXPECT_EQ(attendance::chooseExternalHolder("DURAND"), 0);
    EXPECT_EQ(attendance::otherHolderOf(3), "DUPUIS");
    // A type chosen without a holder records nothing.
    verifyAs(attendance::HolderType::ExternalHolder, {});
    // Without a holder, recording must not take the empty marks as an order to clear: BRUNO keeps
    // DUPUIS through both calls.
    attendance::recordVerifiedHolder();
    verifyAs(attendance::HolderType::CoownerHolder, {});
    attendance::recordVerifiedHolder();
    EXPECT_EQ(meeting::holderNameOf(2), "DUPUIS");
}

TEST_F(AttendanceHolders, UnderTheProgramsOwnRulesTheVerificationKeepsNothing) {
    sixCoowners(RuleSet::ProgramRules);
    verifyAs(attendance::HolderType::CoownerHolder, {1, 2});
    attendance::recordVerifiedHolder();
    EXPECT_FALSE(meeting::holderRecorded(row(2)));
    EXPECT_EQ(row(1).proxyCount, 0);
    // Nor does the draw.
    attendance::acceptDraw(4, 6);
    EXPECT_EQ(row(4).attendanceState, R);
    EXPECT_FALSE(meeting::holderRecorded(row(4)));
    // BRUNO, CESAR and DENIS are represented with no holder recorded, yet the figure stays 0 under
    // ProgramRules.
    EXPECT_EQ(attendance::currentQuorum().withoutHolder, 0);
}

TEST_F(AttendanceHolders, ABlankProxyGivenIsRecordedWithItsHolder) {
    attendance::acceptDraw(4, 6);
    EXPECT_EQ(row(4).attendanceState, R);
    EXPECT_EQ(meeting::holderNameOf(4), "FELIX");
    // FELIX held none before: one proxy now, and 350 votes carried, his own 200 with DENIS's 150.
    EXPECT_EQ(row(6).proxyCount, 1);
    EXPECT_EQ(row(6).carriedVotes, 350);
}

// --- the quorum -----------------------------------------------------------------------

TEST_F(AttendanceHolders, TheQuorumCountsTheRepresentedWithoutAHolder) {
    EXPECT_EQ(attendance::currentQuorum().withoutHolder, 2);
    // Byte 82 hexadecimal is e acute in CP437. The number is that of BRUNO and CESAR, and falls by
    // one with each holder recorded.
    EXPECT_EQ(attendance::withoutHolderLine(attendance::currentQuorum()), "dont 2 repr\x82sent\x82s sans mandataire");
    meeting::recordHolder(2, 1);
    EXPECT_EQ(attendance::withoutHolderLine(attendance::currentQuorum()), "dont 1 repr\x82sent\x82s sans mandataire");
    meeting::recordHolder(3, 0, "DUPUIS");
    EXPECT_EQ(attendance::withoutHolderLine(attendance::currentQuorum()), "") << "no line when every one has his";
}

}  // namespace
