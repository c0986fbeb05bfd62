// The text of a convocation and of its postal voting form, before it is
// printed: what the letter and the form say, word for word, of a small
// co-ownership; the 80 columns and the page length they keep to, however
// long the fields; the form of 60 resolutions on pages that repeat its
// heading; the 21 days the letters are sent before the meeting.
//
// PARC.FIC (tests/printing_fixture.hpp) with tests/mail_data/convocations.RES:
// a meeting on Monday 15/03/2027 at 18:30, two documents joined, points 1
// (article 24), 2 (25), 3 (26), 4 (24, building A) and 12 (unanimity).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "mail/convocation_text.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/cp437.hpp"
#include "tests/printing_fixture.hpp"

namespace {

const std::string MAIL_DATA = TALMEDOR_SOURCE_DIR "/tests/mail_data/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

meeting::ResolutionsFile resolutionsOf(const std::string& bytes) {
    const meeting::ResolutionsParse parsed = meeting::parseResolutions(bytes);
    EXPECT_TRUE(parsed.refused.empty());
    return parsed.file;
}

// The lines as UTF-8 text, each ended by a line feed.
std::string textOf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += cp437::toUtf8(l) + "\n";
    return out;
}

const std::vector<std::string> SENDER = {"CABINET GERANCE SUD", "10 QUAI DU RHONE", "69002 LYON"};

struct Convocations : ::testing::Test {
    meeting::ResolutionsFile res;
    void SetUp() override {
        printingtest::loadParc();
        res = resolutionsOf(readFile(MAIL_DATA + "convocations.RES"));
    }
    mail::ConvocationRun run() const { return mail::convocationRunOf(data::store, res, {22, 2, 2027}, SENDER); }
};

TEST_F(Convocations, TheLetterAndItsProxySayWhatAConvocationMust) {
    // MARTIN PAUL, row 3, is written to under his correspondent's name.
    const mail::ConvocationCoowner c = mail::convocationCoownerOf(data::store, 3);
    EXPECT_EQ(textOf(mail::convocationLetter(run(), c)) + textOf(mail::proxyForm(run(), c)),
              readFile(MAIL_DATA + "convocation-martin.txt"));
}

TEST_F(Convocations, TheFormHasALinePerVoteAndASecondForArticles25And26) {
    // BERNARD ANNE, row 1, holds the 14 lots 104 to 117.
    const mail::ConvocationCoowner c = mail::convocationCoownerOf(data::store, 1);
    const auto pages = mail::votingFormPages(run(), c, 66);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(textOf(pages[0]), readFile(MAIL_DATA + "voting-form-bernard.txt"));
}

TEST_F(Convocations, TheCoownerIsTold) {
    struct Case {
        int row;
        std::vector<std::string> lots;
        std::int64_t tantiemes;
    };
    const Case cases[] = {{2, {"1", "2"}, 600}, {3, {"3"}, 250}, {4, {"18"}, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        const mail::ConvocationCoowner c = mail::convocationCoownerOf(data::store, k.row);
        EXPECT_EQ(c.lots, k.lots);
        EXPECT_EQ(c.tantiemes, k.tantiemes);
        EXPECT_EQ(c.tantiemesTotal, 1000);
    }
}

// Every field at its full length, and a co-owner of many lots.
TEST_F(Convocations, EveryLineKeepsTo80ColumnsAndEveryWordIsKept) {
    std::string bytes = "AG;15/03/2027;09:05;" + std::string(60, 'P') + "\r\nENVOI;22/02/2027\r\n";
    for (int i = 0; i < 20; ++i) bytes += "DOC;" + std::string(69, 'D') + "X\r\n";
    for (int i = 1; i <= 60; ++i)
        bytes += "R;" + std::to_string(i) + ";" + (i % 3 == 0 ? "25" : i % 3 == 1 ? "26" : "U") + ";1;*;" +
                 std::string(75, 'T') + "Z\r\n";
    res = resolutionsOf(bytes);
    ASSERT_EQ(res.resolutionCount, 60);
    const std::string longName(38, 'N');
    const std::vector<std::string> sender = {std::string(30, 'S'), std::string(30, 'A'), std::string(30, 'V')};
    const mail::ConvocationRun r = mail::convocationRunOf(data::store, res, {22, 2, 2027}, sender);
    mail::ConvocationCoowner c = mail::convocationCoownerOf(data::store, 1);
    c.recipient.name = longName;
    c.recipient.addressee = longName;
    for (int i = 0; i < 300; ++i) c.lots.push_back(std::to_string(10000 + i));
    const std::vector<std::string> letter = mail::convocationLetter(r, c);
    const std::vector<std::string> proxy = mail::proxyForm(r, c);
    const auto pages = mail::votingFormPages(r, c, 66);
    std::vector<std::string> all = letter;
    all.insert(all.end(), proxy.begin(), proxy.end());
    for (const auto& page : pages) all.insert(all.end(), page.begin(), page.end());
    for (const std::string& line : all) EXPECT_LE(line.size(), 80u) << cp437::toUtf8(line);
    const std::string text = textOf(letter);
    EXPECT_NE(text.find(std::string(60, 'P')), std::string::npos) << "the place whole";
    EXPECT_NE(text.find("9 h 05"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'X'), 20) << "every document";
    EXPECT_EQ(std::count(text.begin(), text.end(), 'Z'), 60) << "every title whole";
    // The lots that do not fit are counted: 14 of the file and 300 more.
    const std::string proxyText = textOf(proxy);
    const std::size_t counted = proxyText.find(" et ");
    ASSERT_NE(counted, std::string::npos);
    const std::string shown = proxyText.substr(proxyText.find("(lots "), counted - proxyText.find("(lots "));
    const long left = std::stol(proxyText.substr(counted + 4));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ',') + 1 + left, 314);
    EXPECT_NE(proxyText.find(std::to_string(left) + " autres)"), std::string::npos);
}

// The form's lines in the order of the ".VPC": a resolution, then its second
// vote; over several pages, each page repeats the heading.
TEST_F(Convocations, SixtyResolutionsGoOnFormPagesThatEachRepeatTheHeading) {
    std::string bytes = "AG;15/03/2027;18:30;SALLE\r\n";
    for (int i = 1; i <= 60; ++i)
        bytes += "R;" + std::to_string(i) + ";" + (i % 2 == 0 ? "25" : i % 5 == 0 ? "26" : "24") + ";1;*;POINT " +
                 std::to_string(i) + "\r\n";
    res = resolutionsOf(bytes);
    const mail::ConvocationCoowner c = mail::convocationCoownerOf(data::store, 2);
    const auto whole = mail::votingFormPages(run(), c, 1000);
    ASSERT_EQ(whole.size(), 1u);
    for (int pageLines : {127, 66, 40, 29}) {
        SCOPED_TRACE(pageLines);
        const auto pages = mail::votingFormPages(run(), c, pageLines);
        ASSERT_GT(pages.size(), 1u);
        std::vector<std::string> formLines;   // the resolutions' lines, page after page
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::vector<std::string>& page = pages[p];
            EXPECT_LE(static_cast<int>(page.size()), pageLines) << "page " << p + 1;
            const std::string feuillet =
                "feuillet " + std::to_string(p + 1) + "/" + std::to_string(pages.size());
            EXPECT_NE(page[0].find(feuillet), std::string::npos) << page[0];
            EXPECT_EQ(page[5], "Copropriétaire : DURAND JEAN"_cp) << "the heading on every page";
            const bool signed_ = textOf(page).find("Signature") != std::string::npos;
            EXPECT_EQ(signed_, p + 1 == pages.size()) << "the signature on the last page only";
            for (const std::string& line : page)
                if (line.find("[ ] Pour") != std::string::npos || (line.size() > 3 && line[2] == '.'))
                    formLines.push_back(line);
        }
        std::vector<std::string> wholeLines;
        for (const std::string& line : whole[0])
            if (line.find("[ ] Pour") != std::string::npos || (line.size() > 3 && line[2] == '.'))
                wholeLines.push_back(line);
        EXPECT_EQ(formLines, wholeLines);
        // 60 points, and a second line for each of the 30 under article 25 and the 6 under 26.
        EXPECT_EQ(std::count_if(formLines.begin(), formLines.end(),
                                [](const std::string& l) { return l.find("[ ] Pour") != std::string::npos; }),
                  meeting::formLineCount(res));
        EXPECT_EQ(meeting::formLineCount(res), 96);
    }
}

TEST(ConvocationDates, TwentyOneDaysBeforeTheMeetingIsInTime) {
    const data::Date meeting{15, 3, 2027};
    struct Case {
        data::Date sent;
        bool inTime;
    };
    const Case cases[] = {{{22, 2, 2027}, true}, {{23, 2, 2027}, false}, {{21, 2, 2027}, true},
                          {{1, 1, 2027}, true},  {{15, 3, 2027}, false}, {{16, 3, 2027}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(data::formatDate(c.sent));
        EXPECT_EQ(mail::convenedInTime(c.sent, meeting), c.inTime);
    }
    // The day the resolutions give, unless it is gone by.
    meeting::ResolutionsFile res;
    EXPECT_EQ(mail::sendingDay(res, {1, 2, 2027}), (data::Date{1, 2, 2027})) << "none given: today";
    res.hasSending = true;
    res.sendingDate = {22, 2, 2027};
    EXPECT_EQ(mail::sendingDay(res, {1, 2, 2027}), (data::Date{22, 2, 2027}));
    EXPECT_EQ(mail::sendingDay(res, {22, 2, 2027}), (data::Date{22, 2, 2027}));
    EXPECT_EQ(mail::sendingDay(res, {24, 2, 2027}), (data::Date{24, 2, 2027})) << "gone by: today";
    EXPECT_EQ(mail::meetingTimeText(18, 30), "18 h 30");
    EXPECT_EQ(mail::meetingTimeText(9, 0), "9 h");
    EXPECT_EQ(mail::meetingTimeText(9, 5), "9 h 05");
}

}  // namespace
