// The menu "Courrier" under today's law as a syndic drives it: every script
// of tests/mail_data is played by the real program and judged by the files
// beside it.  What pictures and excerpts cannot say is checked below, per
// script: the choices ticked on a form, read from its cells.
//
// LES ROSES (ROSES.FIC), rows of the list in alphabetical order:
//
//   row  co-owner       Q.P.C.  building
//    1   ARNAUD PIERRE   150     A
//    2   BERTIN MARIE    100     A
//    3   CLEMENT JEAN    200     A
//    4   DUVAL ANNE      250     B
//    5   FABRE LUC       180     B
//    6   GARNIER PAUL    120     B
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/pdf_tools.hpp"
#include "tests/support/png_compare.hpp"
#include "tests/support/script_case.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::IndexedImage;
using testsupport::PlayedScript;
using testsupport::shotOf;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "mail_data";

// What the three cells of line k of a form say: 'P', 'C', 'A', '-' for none,
// '?' for anything else (two cells on, a colour of no choice).
char formLine(const IndexedImage& img, int k) {
    const int y = 182 + 20 * k;
    const int p = img.at(456, y), c = img.at(483, y), a = img.at(510, y);
    if (p == 3 && c == 8 && a == 8) return 'P';
    if (p == 8 && c == 4 && a == 8) return 'C';
    if (p == 8 && c == 8 && a == 5) return 'A';
    if (p == 8 && c == 8 && a == 8) return '-';
    return '?';
}

std::string formLines(const IndexedImage& img, int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out.push_back(formLine(img, k));
    return out;
}

// Whether the text holds each of the pieces, in this order.
::testing::AssertionResult holdsInOrder(const std::string& text, std::initializer_list<std::string> pieces) {
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        const std::size_t found = text.find(piece, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << piece << "\" not found after offset " << at << " in:\n" << text;
        at = found + piece.size();
    }
    return ::testing::AssertionSuccess();
}

const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"courrier-menu",
     [](const PlayedScript& p) {
         EXPECT_EQ(shotOf(p, "back").pixels, shotOf(p, "own-rules").pixels)
             << "back under the program's own rules, the bar is as it was";
     }},
    {"deadlines",
     [](const PlayedScript& p) {
         const std::string text = testsupport::pdfText(p.run.workDir / "ROSES-echeancier-0001.pdf");
         EXPECT_TRUE(holdsInOrder(text, {"ECHEANCIER DE L'ASSEMBLEE GENERALE", "COPROPRIETE LES ROSES",
                                         "Assemblée générale du 15/03/2027 à 18:30, SALLE DES FETES",
                                         "Envoi des convocations au plus tard", "lundi 22 février 2027", "J-21",
                                         "Arrivée des formulaires au plus tard", "jeudi 11 mars 2027", "J-4",
                                         "Assemblée générale", "lundi 15 mars 2027", "J",
                                         "Notification du PV au plus tard", "jeudi 15 avril 2027", "J+31",
                                         "Fin du délai de contestation", "mardi 15 juin 2027", "J+92",
                                         "(deux mois après le dernier jour pour notifier)",
                                         "Aujourd'hui : jeudi 4 mars 2027, J-11", "Échéancier", "Page 1 / 1"}));
     }},
    {"postal-forms",
     [](const PlayedScript& p) {
         EXPECT_EQ(formLines(shotOf(p, "arnaud"), 5), "PPPP-");
         EXPECT_EQ(formLines(shotOf(p, "bertin"), 5), "CC-A-");
         EXPECT_EQ(formLines(shotOf(p, "fabre-form"), 5), "AAAA-") << "a form reopened shows its choices";
         EXPECT_EQ(formLines(shotOf(p, "arnaud-changed"), 5), "PPPC-") << "the change cancelled was not kept";
     }},
};

class MailScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(MailScripts, PlayAsTheFilesBesideThemSay) {
    const PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    if (HasFatalFailure()) return;
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

INSTANTIATE_TEST_SUITE_P(Folder, MailScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA)),
                         testsupport::caseTestName);

TEST(MailScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    for (const auto& [name, check] : MORE_CHECKS) EXPECT_TRUE(fs::exists(DATA / (name + ".script"))) << name;
}

}  // namespace
