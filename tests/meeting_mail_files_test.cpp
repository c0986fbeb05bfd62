// The files of the mail around the meeting on bytes: the calendar the
// deadlines are counted on, the resolutions (".RES"), the postal forms
// received (".VPC") and the decisions (".DEC").
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "meeting/deadlines.hpp"
#include "meeting/decisions_file.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/cp437.hpp"

namespace {

using data::Date;

// The text form is strict: two-digit day and month, four-digit year, slashes between them. The
// calendar is the Gregorian one, so 29/02/2000 is a day while 29/02/1900 is not, a century year
// being leap when 400 divides it.
TEST(Calendar, DatesAreReadOnlyWhenTheDayExists) {
    struct Case { const char* text; bool valid; };
    const Case cases[] = {
        {"15/03/2027", true},  {"29/02/2028", true},  {"29/02/2027", false}, {"31/02/2027", false},
        {"31/04/2027", false}, {"00/01/2027", false}, {"01/13/2027", false}, {"1/03/2027", false},
        {"15-03-2027", false}, {"15/03/27", false},   {"29/02/2000", true},  {"29/02/1900", false},
        {"aa/03/2027", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = data::parseDate(c.text);
        EXPECT_EQ(d.has_value(), c.valid);
        // Refused texts hold no date to dereference, so the way back to text is checked on the
        // accepted ones, which must give the very characters they were read from.
        if (d) {
            EXPECT_EQ(data::formatDate(*d), c.text);
        }
    }
}

TEST(Calendar, DeadlinesCountDaysAndMonthsAsTheLawDoes) {
    const Date meeting{15, 3, 2027};
    EXPECT_EQ(data::weekdayOf(meeting), data::Weekday::Monday);
    // Counting back crosses the end of a 28-day February: 15 days from 15 March reach 28 February,
    // 6 more the 22nd.
    EXPECT_EQ(data::addDays(meeting, -21), (Date{22, 2, 2027}));
    EXPECT_EQ(data::addDays(meeting, -4), (Date{11, 3, 2027}));
    EXPECT_EQ(data::addMonths(meeting, 1), (Date{15, 4, 2027}));
    // A month is added by its number, then the day is cut back to the last one of the month
    // reached: 31 January gives 28 February, or the 29th in the leap year 2028, and does not run
    // over into March.
    EXPECT_EQ(data::addMonths(Date{31, 1, 2027}, 1), (Date{28, 2, 2027}));
    EXPECT_EQ(data::addMonths(Date{31, 1, 2028}, 1), (Date{29, 2, 2028}));
    // Month 12 plus 2 is 14, which must carry into the year and leave February 2028.
    EXPECT_EQ(data::addMonths(Date{15, 12, 2027}, 2), (Date{15, 2, 2028}));
    EXPECT_EQ(data::addDays(Date{28, 2, 2028}, 1), (Date{29, 2, 2028}));
    // Day numbers start at 0 on 1 January 1900. The numbers tried next sit on the edges of leap
    // years: 58 is 28 February 1900 and 59 is 1 March, since 1900 has no 29th; 36524 is 1 January
    // 2000, after 100 years of 365 days and 24 leap days.
    EXPECT_EQ(data::dayNumber(Date{1, 1, 1900}), 0);
    for (std::int32_t n : {0, 1, 58, 59, 60, 36524, 36525, 45000, 400000})
        EXPECT_EQ(data::dayNumber(data::dateOfDayNumber(n)), n) << n;
    EXPECT_EQ(data::longFrenchDate(meeting), "lundi 15 mars 2027");
    // The first of a month is written "1er", the other days as bare numbers. The text comes out in
    // code page 437, so the expected strings with accents go through the _cp literal, while plain
    // ASCII ones compare as they are.
    EXPECT_EQ(data::longFrenchDate(Date{1, 8, 2027}), "dimanche 1er août 2027"_cp);
    EXPECT_EQ(data::longFrenchDate(Date{3, 2, 2027}), "mercredi 3 février 2027"_cp);
}

// A meeting on Monday 15 March 2027, worked out by hand: 21 days before is
// Monday 22 February; the fourth day before, Thursday 11 March; a month
// after, Thursday 15 April; two months after that, Tuesday 15 June (92
// days); from letters sent on Friday 2 April, Wednesday 2 June (79 days).
// None is moved off a weekend.
TEST(Deadlines, AMeetingOnMondayFifteenthOfMarch2027) {
    using S = meeting::DeadlineStep;
    meeting::ResolutionsFile f;
    // The file is still as constructed here; the flag hasMeeting, set next, is what makes the date
    // count.
    EXPECT_FALSE(meeting::deadlinesOf(f).has_value()) << "no meeting date, no deadline";
    f.hasMeeting = true;
    f.meetingDate = {15, 3, 2027};
    struct Row { S step; const char* date; int days; };
    const Row rows[] = {
        {S::Convocations, "lundi 22 février 2027", -21}, {S::Forms, "jeudi 11 mars 2027", -4},
        {S::Meeting, "lundi 15 mars 2027", 0},           {S::Notification, "jeudi 15 avril 2027", 31},
        {S::ContestEnd, "mardi 15 juin 2027", 92},
    };
    const auto d = meeting::deadlinesOf(f);
    ASSERT_TRUE(d.has_value());
    // With no notification date in the file, the end of the contest period is counted from the
    // last day to notify: 15 April plus two months is 15 June, and 31 + 30 + 31 makes the 92 days
    // from the meeting.
    EXPECT_FALSE(d->fromNotification);
    EXPECT_EQ(d->notifiedOn, (Date{15, 4, 2027})) << "the last day to notify";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.date);
        // The entry found must carry the step asked for; otherwise a lookup that lands on a
        // neighbour would show up merely as a wrong date.
        EXPECT_EQ(d->of(r.step).step, r.step);
        // The rows hold UTF-8, "février" among them, so the code page 437 text is converted before
        // it is compared.
        EXPECT_EQ(cp437::toUtf8(data::longFrenchDate(d->of(r.step).date)), r.date);
        EXPECT_EQ(d->of(r.step).daysFromMeeting, r.days);
    }
    // Once the letters have a date of their own, the two months run from it instead: 2 April to 2
    // June, 13 days sooner than before, hence 79 instead of 92.
    f.hasNotification = true;
    f.notificationDate = {2, 4, 2027};
    const auto sent = meeting::deadlinesOf(f);
    ASSERT_TRUE(sent.has_value());
    EXPECT_TRUE(sent->fromNotification);
    EXPECT_EQ(data::longFrenchDate(sent->of(S::ContestEnd).date), "mercredi 2 juin 2027");
    EXPECT_EQ(sent->of(S::ContestEnd).daysFromMeeting, 79);
    // The month of the notification ends on the 15th of April.
    EXPECT_FALSE(meeting::notificationLate({15, 4, 2027}, f.meetingDate));
    EXPECT_TRUE(meeting::notificationLate({16, 4, 2027}, f.meetingDate));
    // A meeting on the 31st of January: its month ends with February.
    EXPECT_EQ(meeting::lastDayToNotify({31, 1, 2027}), (Date{28, 2, 2027}));
}

// The sample lists its records in the order the writer puts them out, with CRLF after each line;
// the comparison of whole strings further down depends on that order and on the exact separators.
TEST(ResolutionsFile, AFileWrittenReadsBackAndWritesTheSameBytes) {
    const std::string bytes =
        "AG;15/03/2027;18:30;SALLE DES FETES, 2 RUE DES ECOLES\r\n"
        "ENVOI;15/02/2027\r\n"
        "NOTIF;02/04/2027\r\n"
        "DOC;COMPTES DE L'EXERCICE 2026\r\n"
        "R;1;24;1;*;ELECTION DU PRESIDENT DE SEANCE\r\n"
        "R;4;25;2;A B;DESIGNATION DU SYNDIC\r\n"
        "R;7;26;1;C;TRAVAUX DE RAVALEMENT\r\n"
        "R;9;U;6;*;VENTE D'UNE PARTIE COMMUNE\r\n";
    const meeting::ResolutionsParse read = meeting::parseResolutions(bytes);
    EXPECT_TRUE(read.refused.empty());
    const meeting::ResolutionsFile& f = read.file;
    ASSERT_TRUE(f.hasMeeting && f.hasSending && f.hasNotification);
    EXPECT_EQ(f.meetingDate, (Date{15, 3, 2027}));
    EXPECT_EQ(f.notificationDate, (Date{2, 4, 2027}));
    // Hour and minute are checked in one number: 18 * 100 + 30.
    EXPECT_EQ(f.hour * 100 + f.minute, 1830);
    ASSERT_EQ(f.resolutionCount, 4);
    // Resolutions are indexed from 0 in file order, which is not their point number: index 1 is
    // point 4 and index 3 is point 9.
    EXPECT_EQ(f.resolutions[1].article, meeting::Article::Art25);
    EXPECT_EQ(f.resolutions[1].key, 2);
    ASSERT_EQ(f.resolutions[1].buildingCount, 2);
    EXPECT_EQ(f.resolutions[1].buildings[1], "B");
    EXPECT_EQ(f.resolutions[3].article, meeting::Article::Unanimity);
    EXPECT_EQ(meeting::formatResolutions(f), bytes);
    // One line per resolution, a second after each one under 25 or 26.
    EXPECT_EQ(meeting::formLineCount(f), 6);
    EXPECT_EQ(meeting::formLineOf(f, 1, false), 1);
    EXPECT_EQ(meeting::formLineOf(f, 1, true), 2);
    EXPECT_EQ(meeting::formLineOf(f, 2, true), 4);
    EXPECT_EQ(meeting::formLineOf(f, 3, false), 5);
    EXPECT_EQ(meeting::formLineOf(f, 0, true), -1);
    // This goes from a point number to an index: point 7 is at index 2, and a number absent from
    // the list gives -1.
    EXPECT_EQ(meeting::resolutionOfPoint(f, 7), 2);
    EXPECT_EQ(meeting::resolutionOfPoint(f, 2), -1);
}

TEST(ResolutionsFile, TwoListsGiveTheSameFormOnlyWithTheSamePointsInOrderAndTheirSecondLines) {
    // The base makes four form lines: point 1, point 4 and its second line, point 7. What matters
    // is this sequence, not the articles themselves: 25 may become 26, or U become 24, without
    // moving a line, but 25 to 24 removes one.
    const meeting::ResolutionsFile base =
        meeting::parseResolutions("R;1;24;1;*;UN\r\nR;4;25;2;A;QUATRE\r\nR;7;U;1;*;SEPT\r\n").file;
    struct Case { const char* what; const char* bytes; bool same; };
    const Case cases[] = {
        {"titles, keys and buildings changed", "AG;15/03/2027;18:00;ICI\r\nR;1;24;3;A;AUTRE\r\nR;4;26;1;*;Q\r\nR;7;24;1;*;S\r\n", true},
        {"two resolutions swapped", "R;4;25;2;A;QUATRE\r\nR;1;24;1;*;UN\r\nR;7;U;1;*;SEPT\r\n", false},
        {"a second line gone (25 to 24)", "R;1;24;1;*;UN\r\nR;4;24;2;A;QUATRE\r\nR;7;U;1;*;SEPT\r\n", false},
        {"a second line more (24 to 26)", "R;1;26;1;*;UN\r\nR;4;25;2;A;QUATRE\r\nR;7;U;1;*;SEPT\r\n", false},
        {"a point renumbered", "R;2;24;1;*;UN\r\nR;4;25;2;A;QUATRE\r\nR;7;U;1;*;SEPT\r\n", false},
        {"one more", "R;1;24;1;*;UN\r\nR;4;25;2;A;QUATRE\r\nR;7;U;1;*;SEPT\r\nR;8;24;1;*;HUIT\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const meeting::ResolutionsFile other = meeting::parseResolutions(c.bytes).file;
        EXPECT_EQ(meeting::sameFormLines(base, other), c.same);
        // The comparison is made both ways round, so that a list which merely begins like the
        // other, as in "one more", is told apart from either side.
        EXPECT_EQ(meeting::sameFormLines(other, base), c.same);
    }
}

TEST(ResolutionsFile, DamagedLinesAreRefusedByNumberAndTheRestKept) {
    using P = meeting::ResolutionLineProblem;
    const std::string bytes =
        "AG;31/02/2027;18:30;SALLE\r\n"          // 1 no such day
        "AG;15/03/2027;24:00;SALLE\r\n"          // 2 no such hour
        "AG;15/03/2027;18:00;SALLE\r\n"          // 3 kept
        "AG;16/03/2027;18:00;SALLE\r\n"          // 4 a second meeting
        "\r\n"                                    // 5 blank: neither
        "R;0;24;1;*;ZERO\r\n"                    // 6 point out of range
        "R;1;27;1;*;ARTICLE\r\n"                 // 7 no such article
        "R;1;24;7;*;KEY\r\n"                     // 8 no such key
        "R;1;24;1;ABCD;BUILDING\r\n"             // 9 a reference longer than 3
        "R;1;24;1;*;\r\n"                        // 10 no title
        "R;1;24;1;*;TITLE; WITH ITS SEMICOLON\r\n"   // 11 kept, ";" read ","
        "R;1;25;1;*;AGAIN\r\n"                   // 12 point 1 again
        "X;WHAT\r\n"                             // 13 unknown
        "R;2;24\r\n"                             // 14 fields missing
        "ENVOI;12/02/2027\r\n"                   // 15 kept
        "R;3;24;1;*;" + std::string(77, 'T') + "\r\n"    // 16 title too long
        "NOTIF;31/04/2027\r\n"                  // 17 no such day
        "notif;30/04/2027\r\n"                  // 18 kept
        "NOTIF;02/05/2027\r\n";                 // 19 a second notification
    const meeting::ResolutionsParse read = meeting::parseResolutions(bytes);
    const std::vector<std::pair<int, P>> expected = {
        {1, P::BadDate},  {2, P::BadField}, {4, P::Repeated},  {6, P::BadField}, {7, P::BadField},
        {8, P::BadField}, {9, P::BadField}, {10, P::BadField}, {12, P::Repeated}, {13, P::UnknownRecord},
        {14, P::BadField}, {16, P::BadField}, {17, P::BadDate},  {19, P::Repeated},
    };
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(read.refused.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.refused[i].line, expected[i].first) << i;
        EXPECT_EQ(read.refused[i].problem, expected[i].second) << i;
    }
    ASSERT_EQ(read.file.resolutionCount, 1);
    // The title is the last field and takes the rest of the line, so a semicolon in it does not
    // make a field too many; it is stored as a comma.
    EXPECT_EQ(read.file.resolutions[0].title, "TITLE, WITH ITS SEMICOLON");
    EXPECT_EQ(read.file.meetingDate, (Date{15, 3, 2027}));
    EXPECT_TRUE(read.file.hasSending);
    EXPECT_EQ(read.file.notificationDate, (Date{30, 4, 2027}));
}

TEST(ResolutionsFile, CapacitiesRefuseTheLinesPastThem) {
    std::string bytes;
    // One line more than fits is written of both kinds, 21 documents and 61 resolutions. The
    // points run from 1 to 61 without repeating, so that the last one is refused for lack of room
    // and not as a duplicate.
    for (int i = 1; i <= 21; ++i) bytes += "DOC;PIECE " + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 61; ++i) bytes += "R;" + std::to_string(i) + ";24;1;*;POINT\r\n";
    const meeting::ResolutionsParse read = meeting::parseResolutions(bytes);
    EXPECT_EQ(read.file.documentCount, meeting::MAX_JOINED_DOCUMENTS);
    EXPECT_EQ(read.file.resolutionCount, meeting::MAX_RESOLUTIONS);
    ASSERT_EQ(read.refused.size(), 2u);
    EXPECT_EQ(read.refused[0].line, 21);
    EXPECT_EQ(read.refused[1].line, 21 + 61);
    EXPECT_EQ(read.refused[1].problem, meeting::ResolutionLineProblem::TooMany);
}

TEST(ResolutionsFile, AnAgendaGivesTheTitlesOfItsNumberedLines) {
    // A line counts when it has a number, then "." or ")", then a title. "3 sans point" lacks the
    // mark, 100 is too large, the second 1 is already taken, and "4." has no title. Blanks and
    // tabs around the number and the title are dropped.
    const std::string agenda =
        "ORDRE DU JOUR\r\n"
        "  1. Election du president\r\n"
        "2) Approbation des comptes   \r\n"
        "3 sans point\r\n"
        "100. trop grand\r\n"
        "1. deja pris\r\n"
        "4.\r\n"
        "\t5.\tTravaux; devis\r\n";
    const auto got = meeting::resolutionsFromAgenda(agenda);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].point, 1);
    EXPECT_EQ(got[0].title, "Election du president");
    EXPECT_EQ(got[1].point, 2);
    EXPECT_EQ(got[1].title, "Approbation des comptes");
    EXPECT_EQ(got[2].point, 5);
    EXPECT_EQ(got[2].title, "Travaux, devis");
    // An agenda says nothing of article or buildings, so a resolution taken from it starts under
    // article 24 and for all the buildings.
    EXPECT_EQ(got[2].article, meeting::Article::Art24);
    EXPECT_TRUE(got[2].allBuildings);
}

// Three co-owners in a store of the test's own, listed B, C, A... by name.
std::unique_ptr<data::CoownershipStore> threeCoowners() {
    auto s = std::make_unique<data::CoownershipStore>();
    s->coownerCount = 3;
    s->coowners[1].name = "MARTIN";
    s->coowners[2].name = "BERNARD";
    // The semicolon is the separator of the files, so this name tests that it is written, and
    // recognised on reading, as "DURAND,FILS".
    s->coowners[3].name = "DURAND;FILS";
    // The order maps a row of the list to a co-owner's number, both from 1: row 1 is BERNARD, row
    // 2 DURAND, row 3 MARTIN. The files name voters by row, with the name beside it as a check.
    s->coownerOrder[1] = 2;
    s->coownerOrder[2] = 3;
    s->coownerOrder[3] = 1;
    return s;
}

TEST(PostalFormsFile, FormsReadBackAndWriteTheSameBytes) {
    const auto store = threeCoowners();
    const std::string bytes =
        "F;1;BERNARD;10/03/2027;PCA-\r\n"
        "F;2;DURAND,FILS;11/03/2027;CCCC\r\n";
    const meeting::PostalFormsParse read = meeting::parsePostalForms(bytes, *store, 4);
    EXPECT_TRUE(read.refused.empty());
    ASSERT_EQ(read.file.forms.size(), 2u);
    const meeting::PostalForm& first = read.file.forms[0];
    EXPECT_EQ(meeting::countedChoice(first, 0), meeting::FormChoice::For);
    // The fourth line was left blank ("-"). It counts as an abstention, yet the stored choice
    // stays None, which is what lets the writer put the "-" back.
    EXPECT_EQ(meeting::countedChoice(first, 3), meeting::FormChoice::Abstention);
    EXPECT_EQ(first.choices[3], meeting::FormChoice::None);
    EXPECT_EQ(meeting::formatPostalForms(read.file, *store), bytes);
}

TEST(PostalFormsFile, LinesNotOfThisFileOrTheseResolutionsAreRefused) {
    using P = meeting::FormLineProblem;
    const auto store = threeCoowners();
    const std::string bytes =
        "F;1;BERNARD;10/03/2027;PC\r\n"     // 1 kept
        "F;2;MARTIN;10/03/2027;PC\r\n"      // 2 row 2 is not MARTIN
        "F;4;MARTIN;10/03/2027;PC\r\n"      // 3 no row 4
        "F;3;MARTIN;10/03/2027;PCA\r\n"     // 4 three lines for a form of two
        "F;3;MARTIN;30/02/2027;PC\r\n"      // 5 no such day
        "F;3;MARTIN;10/03/2027;PX\r\n"      // 6 no such choice
        "F;1;BERNARD;10/03/2027;AA\r\n"     // 7 a second form
        "G;3;MARTIN;10/03/2027;PC\r\n"      // 8 not a form
        "F;3;MARTIN;10/03/2027;PC;\r\n"     // 9 a field too many
        "F;3;MARTIN;09/03/2027;AC\r\n";     // 10 kept
    const meeting::PostalFormsParse read = meeting::parsePostalForms(bytes, *store, 2);
    const std::vector<std::pair<int, P>> expected = {
        {2, P::NotThisFile}, {3, P::NotThisFile}, {4, P::WrongLines}, {5, P::BadDate},
        {6, P::BadField},    {7, P::Repeated},    {8, P::BadField},   {9, P::BadField},
    };
    ASSERT_EQ(read.refused.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.refused[i].line, expected[i].first) << i;
        EXPECT_EQ(read.refused[i].problem, expected[i].second) << i;
    }
    ASSERT_EQ(read.file.forms.size(), 2u);
    EXPECT_EQ(read.file.forms[1].row, 3);
}

TEST(PostalFormsFile, AFormCountsUntilTheFourthDayBeforeTheMeeting) {
    const Date meeting{15, 3, 2027};
    EXPECT_EQ(meeting::lastDayForForms(meeting), (Date{11, 3, 2027}));
    // The last day itself is still in time. The 28 February case below guards the comparison of
    // whole dates: its day, 28, is greater than 11 although the date is earlier.
    EXPECT_TRUE(meeting::formInTime(Date{11, 3, 2027}, meeting));
    EXPECT_FALSE(meeting::formInTime(Date{12, 3, 2027}, meeting));
    EXPECT_TRUE(meeting::formInTime(Date{28, 2, 2027}, meeting));
    // Counting back over a leap February: 1 March, then the 29th, 28th and 27th.
    EXPECT_EQ(meeting::lastDayForForms(Date{2, 3, 2028}), (Date{27, 2, 2028}));
}

TEST(PostalFormsFile, AFormIsPutWithdrawnAndReplacedByRow) {
    meeting::PostalFormsFile file;
    meeting::PostalForm form;
    form.row = 2;
    form.lineCount = 1;
    form.choices[0] = meeting::FormChoice::For;
    meeting::putForm(file, form);
    form.choices[0] = meeting::FormChoice::Against;
    // The same row is put again with another choice: the form must take the place of the first and
    // not be added beside it, hence the size of 1.
    meeting::putForm(file, form);
    ASSERT_EQ(file.forms.size(), 1u);
    EXPECT_EQ(meeting::formOfRow(file, 2)->choices[0], meeting::FormChoice::Against);
    meeting::withdrawForm(file, 2);
    // A row without a form gives a null pointer, so callers must test it before use.
    EXPECT_EQ(meeting::formOfRow(file, 2), nullptr);
}

TEST(DecisionsFile, BlocksReadBackWriteTheSameBytesAndAreReplacedByPoint) {
    const auto store = threeCoowners();
    // A "D" line opens a decision and the "V" lines after it are its voters, up to the next "D".
    // The voters carry different codes, so that the comparison of bytes covers reading and writing
    // them.
    const std::string bytes =
        "D;4;24;A;25-1;DESIGNATION DU SYNDIC\r\n"
        "V;1;BERNARD;P\r\n"
        "V;2;DURAND,FILS;C\r\n"
        "V;3;MARTIN;D\r\n"
        "D;7;26;R;-;TRAVAUX\r\n"
        "V;1;BERNARD;A\r\n"
        "V;2;DURAND,FILS;B\r\n"
        "V;3;MARTIN;X\r\n";
    meeting::DecisionsParse read = meeting::parseDecisions(bytes, *store);
    EXPECT_TRUE(read.refused.empty());
    ASSERT_EQ(read.file.decisions.size(), 2u);
    const meeting::Decision& first = read.file.decisions[0];
    EXPECT_TRUE(first.adopted);
    EXPECT_EQ(first.second, meeting::SecondVoteArticle::Art25_1);
    ASSERT_EQ(first.voters.size(), 3u);
    EXPECT_EQ(first.voters[2].code, meeting::VoterCode::Defaulting);
    EXPECT_EQ(meeting::formatDecisions(read.file, *store), bytes);

    // This is a copy: changing it leaves the stored decision alone until putDecision finds the
    // same point, 4, and replaces it. The checks after that index the list afresh instead of going
    // through the earlier reference.
    meeting::Decision again = first;
    again.adopted = false;
    again.second = meeting::SecondVoteArticle::None;
    meeting::putDecision(read.file, again);
    ASSERT_EQ(read.file.decisions.size(), 2u);
    EXPECT_FALSE(read.file.decisions[0].adopted);
    // The first 30 characters are enough to show that the block kept its place at the head of the
    // file, with "R" for rejected and "-" for no second article.
    EXPECT_EQ(meeting::formatDecisions(read.file, *store).substr(0, 30), "D;4;24;R;-;DESIGNATION DU SYND");
}

TEST(DecisionsFile, LinesThatDoNotMatchTheFileAreRefusedOneByOne) {
    using P = meeting::DecisionLineProblem;
    const auto store = threeCoowners();
    const std::string bytes =
        "V;1;BERNARD;P\r\n"                 // 1 before any decision
        "D;4;27;A;-;SYNDIC\r\n"             // 2 no such article
        "V;1;BERNARD;P\r\n"                 // 3 its block was refused
        "D;4;25;A;-;SYNDIC\r\n"             // 4 kept
        "V;1;MARTIN;P\r\n"                  // 5 row 1 is not MARTIN
        "V;1;BERNARD;Q\r\n"                 // 6 no such code
        "V;1;BERNARD;P\r\n"                 // 7 kept
        "V;1;BERNARD;C\r\n"                 // 8 row 1 twice
        "D;4;24;R;-;AGAIN\r\n"              // 9 point 4 again
        "V;9;BERNARD;P\r\n";                // 10 its block was refused
    const meeting::DecisionsParse read = meeting::parseDecisions(bytes, *store);
    const std::vector<std::pair<int, P>> expected = {
        {1, P::Orphan},   {2, P::BadField}, {3, P::Orphan},   {5, P::NotThisFile},
        {6, P::BadField}, {8, P::Repeated}, {9, P::Repeated}, {10, P::Orphan},
    };
    ASSERT_EQ(read.refused.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.refused[i].line, expected[i].first) << i;
        EXPECT_EQ(read.refused[i].problem, expected[i].second) << i;
    }
    ASSERT_EQ(read.file.decisions.size(), 1u);
    ASSERT_EQ(read.file.decisions[0].voters.size(), 1u);
}

}  // namespace
