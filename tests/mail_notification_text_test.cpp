// The letter notifying the minutes, as text: who gets one and for which
// decisions, the verdict at its article, the works sentence, and article 42
// quoted word for word.
//
// PARC.FIC (tests/printing_fixture.hpp), rows in the order of the names:
//   1 BERNARD ANNE   LE MOULIN, 01000 BOURG
//   2 DURAND JEAN    resident, building A
//   3 MARTIN PAUL    5 AVENUE FOCH, 75016 PARIS, correspondent CABINET LEROY
//   4 PETIT LUC      resident, no building
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/notification_text.hpp"
#include "meeting/decisions_file.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/cp437.hpp"
#include "tests/printing_fixture.hpp"

namespace {

using mail::NotifiedAs;

// Point 5, amended: BERNARD absent, MARTIN's form for; point 7 refused:
// DURAND against; point 8, works decided at article 25 after article 26-1:
// BERNARD absent.  PETIT only abstained.
const std::string DECISIONS =
    "D;5;24;A;-;TRAVAUX DE TOITURE\r\n"
    "V;1;BERNARD ANNE;D\r\nV;2;DURAND JEAN;P\r\nV;3;MARTIN PAUL;D\r\nV;4;PETIT LUC;A\r\n"
    "D;7;26;R;-;VENTE DE LA LOGE\r\n"
    "V;1;BERNARD ANNE;X\r\nV;2;DURAND JEAN;C\r\nV;3;MARTIN PAUL;A\r\nV;4;PETIT LUC;X\r\n"
    "D;8;25;A;26-1;Travaux de ravalement\r\n"
    "V;1;BERNARD ANNE;D\r\nV;2;DURAND JEAN;P\r\nV;3;MARTIN PAUL;X\r\nV;4;PETIT LUC;B\r\n";
// Point 8 is put to the vote under article 26 here, while DECISIONS records it as decided at
// article 25 after 26-1. The postal form takes its number of lines from the article here, the
// letter takes its verdict from the recorded decision.
const std::string RESOLUTIONS =
    "AG;15/03/2027;18:30;SALLE\r\nR;5;24;1;*;TRAVAUX DE TOITURE\r\nR;7;26;1;*;VENTE DE LA LOGE\r\n"
    "R;8;26;1;*;TRAVAUX DE RAVALEMENT\r\n";

// The co-ownership is loaded first because the decisions and the postal forms are both parsed
// against the store. The parsers' refusals are not looked at: the sizes asserted in SetUp catch an
// entry that was dropped, and a failure there keeps the test's body from running.
struct NotificationText : ::testing::Test {
    meeting::DecisionsFile decisions;
    meeting::ResolutionsFile resolutions;
    meeting::PostalFormsFile forms;
    void SetUp() override {
        printingtest::loadParc();
        decisions = meeting::parseDecisions(DECISIONS, data::store).file;
        ASSERT_EQ(decisions.decisions.size(), 3u);
        resolutions = meeting::parseResolutions(RESOLUTIONS).file;
        // One line for point 5, two each for points 7 and 8.
        forms = meeting::parsePostalForms("F;3;MARTIN PAUL;09/03/2027;PAA-P\r\n", data::store, 5).file;
        // The form's five answers follow those lines in order: P for point 5, A and A for point 7,
        // - and P for point 8. The 5 passed to the parser is that same count, 1 + 2 + 2.
        ASSERT_EQ(forms.forms.size(), 1u);
    }
};

TEST_F(NotificationText, EveryOpponentAndDefaillantOfTheRecordedDecisionsAndNobodyElse) {
    const auto recipients = mail::notificationRecipients(data::store, decisions, resolutions, forms);
    struct Expected {
        int row;
        const char* addressee;
        std::vector<std::pair<int, NotifiedAs>> decisions;
    };
    // Traced from the votes: BERNARD is D at points 5 and 8 but X at 7, so he is told of two
    // decisions. DURAND is P at 5 and 8 and C at 7, so he is told of point 7 alone, although it
    // was refused. MARTIN is D at point 5 only.
    const Expected expected[] = {
        {1, "BERNARD ANNE", {{5, NotifiedAs::Absent}, {8, NotifiedAs::Absent}}},
        {2, "DURAND JEAN", {{7, NotifiedAs::Opponent}}},
        {3, "CABINET LEROY", {{5, NotifiedAs::PostalOnAmended}}},
    };
    // The sizes are asserted, not just expected, because the loops below index both lists with the
    // same counter and would run past the shorter one.
    ASSERT_EQ(recipients.size(), std::size(expected)) << "PETIT LUC abstained and voted blank: no letter";
    for (std::size_t i = 0; i < recipients.size(); ++i) {
        SCOPED_TRACE(expected[i].addressee);
        EXPECT_EQ(recipients[i].recipient.row, expected[i].row);
        EXPECT_EQ(recipients[i].recipient.addressee, expected[i].addressee);
        ASSERT_EQ(recipients[i].decisions.size(), expected[i].decisions.size());
        for (std::size_t k = 0; k < expected[i].decisions.size(); ++k) {
            EXPECT_EQ(recipients[i].decisions[k].decision.point, expected[i].decisions[k].first);
            EXPECT_EQ(recipients[i].decisions[k].as, expected[i].decisions[k].second);
        }
    }
    // Without his form MARTIN is an absentee like any other défaillant.
    const auto withoutForms = mail::notificationRecipients(data::store, decisions, resolutions, {});
    // The votes have not changed and there are still three recipients. MARTIN is D at point 5 in
    // both runs, so the form alone makes him PostalOnAmended instead of Absent.
    ASSERT_EQ(withoutForms.size(), 3u);
    EXPECT_EQ(withoutForms[2].decisions[0].as, NotifiedAs::Absent);
}

TEST_F(NotificationText, VerdictsAtTheirArticleAndTheWorksOfArticles25And26) {
    struct Case {
        const char* dec;
        const char* verdict;
        bool works;
    };
    // The works flag needs three things together: an adopted decision, a title that speaks of
    // works in capitals or not, and article 25 or 26. The article may come from the second vote:
    // "24;A;25-1" counts although the majority was that of article 24, while "24;A;-" does not.
    // Unanimity is worded without an article number.
    const Case cases[] = {
        {"D;1;24;A;-;TRAVAUX", "adoptée à la majorité de l'article 24", false},
        {"D;1;25;A;-;TRAVAUX DE TOITURE", "adoptée à la majorité de l'article 25", true},
        {"D;1;26;R;-;TRAVAUX DE TOITURE", "rejetée à la majorité de l'article 26", false},
        {"D;1;24;A;25-1;gros travaux", "adoptée à la majorité de l'article 24, en second vote (article 25-1)", true},
        {"D;1;25;R;26-1;TRAVAUX", "rejetée à la majorité de l'article 25, en second vote (article 26-1)", false},
        {"D;1;26;A;-;VENTE DE LA LOGE", "adoptée à la majorité de l'article 26", false},
        {"D;1;U;R;-;TRAVAUX", "rejetée à l'unanimité", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dec);
        // A decision line with no vote lines after it still parses. The verdict and the works flag
        // are taken from the decision alone, so no votes are needed here.
        const auto read = meeting::parseDecisions(std::string(c.dec) + "\r\n", data::store);
        ASSERT_EQ(read.file.decisions.size(), 1u);
        EXPECT_EQ(cp437::toUtf8(mail::verdictText(read.file.decisions[0])), c.verdict);
        EXPECT_EQ(mail::isWorksUnderArticle25Or26(read.file.decisions[0]), c.works);
    }
}

TEST_F(NotificationText, TheLetterQuotesArticle42WordForWordAndNamesEachDecision) {
    // 0xAE and 0xAF are the opening and closing French quotation marks in code page 437. The
    // constant carries both, so finding it in the letter also proves that the quotation marks are
    // there.
    EXPECT_EQ(mail::ARTICLE_42_SECOND_PARAGRAPH.front(), '\xAE');
    EXPECT_EQ(mail::ARTICLE_42_SECOND_PARAGRAPH.back(), '\xAF');
    const auto recipients = mail::notificationRecipients(data::store, decisions, resolutions, forms);
    ASSERT_EQ(recipients.size(), 3u);
    const mail::NotificationRun run =
        mail::notificationRunOf(data::store, {15, 3, 2027}, {2, 4, 2027}, {"CABINET SYNDIC", "1 RUE HAUTE"});
    struct Case {
        std::size_t recipient;
        std::vector<std::string> decisions;   // as the letter writes them, its lines joined
        bool works;
    };
    // The index counts from 0, so 0 is BERNARD of row 1. He alone expects the works sentence, for
    // point 8. Point 5 is about works too, but was decided at article 24 without a second vote, so
    // MARTIN's letter goes without it.
    const Case cases[] = {
        {0,
         {"Point 5 : TRAVAUX DE TOITURE",
          "Résolution adoptée à la majorité de l'article 24 ; vous étiez absent et non représenté.",
          "Point 8 : Travaux de ravalement",
          "Résolution adoptée à la majorité de l'article 25, en second vote (article 26-1) ; vous étiez absent et "
          "non représenté."},
         true},
        {1,
         {"Point 7 : VENTE DE LA LOGE", "Résolution rejetée à la majorité de l'article 26 ; vous avez voté contre."},
         false},
        {2,
         {"Point 5 : TRAVAUX DE TOITURE",
          "Résolution adoptée à la majorité de l'article 24 ; vous êtes défaillant (vote par correspondance sur une "
          "résolution amendée)."},
         false},
    };
    for (const Case& c : cases) {
        const mail::NotificationRecipient& r = recipients[c.recipient];
        SCOPED_TRACE(r.recipient.name);
        const std::vector<std::string> lines = mail::notificationLetter(run, r);
        std::string joined;
        for (const std::string& l : lines) {
            // In code page 437 a character is one byte, so size() is the number of columns. The
            // limit has to be checked before the conversion to UTF-8, where an accented letter
            // takes two bytes.
            EXPECT_LE(l.size(), 80u) << l;
            const std::size_t b = l.find_first_not_of(' ');
            // A quotation mark never opens a line closing it, nor ends one opening it.
            EXPECT_FALSE(b != std::string::npos && l[b] == '\xAF') << l;
            EXPECT_FALSE(!l.empty() && l.back() == '\xAE') << l;
            // A blank line becomes a line feed, which keeps paragraphs apart: a sentence searched
            // for below cannot match across two of them.
            if (b == std::string::npos) {
                joined += "\n";
                continue;
            }
            // Undoes the wrapping: the indentation is cut and one space stands for the line break,
            // except at the start of the text or of a paragraph. The sentences can then be
            // searched for whole, wherever the letter breaks them.
            joined += (joined.empty() || joined.back() == '\n' ? "" : " ") + l.substr(b);
        }
        const std::string text = cp437::toUtf8(joined);
        // Each search starts where the last match ended, so the decisions must appear in the order
        // listed, each title followed by its verdict.
        std::size_t at = 0;
        for (const std::string& d : c.decisions) {
            const std::size_t found = text.find(d, at);
            ASSERT_NE(found, std::string::npos) << d << "\nin:\n" << text;
            at = found + d.size();
        }
        // Searched in joined, not in text, because the constant is in code page 437.
        EXPECT_NE(joined.find(mail::ARTICLE_42_SECOND_PARAGRAPH), std::string::npos) << "word for word";
        // Comparing the two booleans checks both ways: the sentence must be there when works is
        // true and missing when it is false.
        EXPECT_EQ(text.find("Sauf en cas d'urgence, les travaux décidés") != std::string::npos, c.works);
        EXPECT_NE(text.find("Objet : Notification du procès-verbal de l'assemblée générale du 15/03/2027"),
                  std::string::npos);
        // The town is that of the co-ownership, as the sender's two lines name none. The day of
        // the week is worked out from the date: 15 March 2027 is a Monday, and 18 days later, two
        // weeks and four days, is a Friday.
        EXPECT_NE(text.find("LYON, le vendredi 2 avril 2027"), std::string::npos);
    }
}

}  // namespace
