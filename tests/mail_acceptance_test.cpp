// The menu "Courrier" under today's law as a syndic drives it: every script
// of tests/mail_data is played by the real program and judged by the files
// beside it.  What pictures and excerpts cannot say is checked below, per
// script: the choices ticked on a form, read from its cells; the PDFs of
// the convocations as a reader finds them, and their list as a spreadsheet
// reads it.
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

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/csv_codec.hpp"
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

// The records of a CSV text, each read as the program reads one.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t pos = 0; pos < text.size();) {
        data::CsvRecord record = data::parseCsvRecord(text, pos);
        EXPECT_EQ(record.problem, data::CsvProblem::None) << "at " << record.next;
        if (record.problem != data::CsvProblem::None) break;
        rows.push_back(std::move(record.cells));
        pos = record.next;
    }
    return rows;
}

const char* const CONVOKED[] = {"001-ARNAUD-PIERRE", "002-BERTIN-MARIE", "003-CLEMENT-JEAN",
                                "004-DUVAL-ANNE",    "005-FABRE-LUC",    "006-GARNIER-PAUL"};

// Each co-owner's PDF: his letter on two pages (the proxy form whole on the
// second), then his voting form whole on one page, each document numbered on
// its own; the job's PDF holds them all, one after the other.
void checkConvocationPdfs(const PlayedScript& p) {
    const fs::path folder = p.run.workDir / "ROSES-convocations";
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files.insert(e.path().filename().string());
    std::set<std::string> expected{"envoi.csv"};
    for (const char* stem : CONVOKED) expected.insert(std::string(stem) + ".pdf");
    EXPECT_EQ(files, expected);

    std::string letters;
    for (const char* stem : CONVOKED) {
        SCOPED_TRACE(stem);
        const fs::path pdf = folder / (std::string(stem) + ".pdf");
        const std::string name = std::string(stem).substr(4);
        std::string spaced = name;
        for (char& c : spaced)
            if (c == '-') c = ' ';
        EXPECT_EQ(testsupport::pdfInfo(pdf, "Title"), "Convocation — " + spaced + " — LES ROSES");
        EXPECT_EQ(testsupport::pdfFooters(pdf),
                  (std::vector<std::string>{"Convocation — " + spaced + " — LES ROSES Page 1 / 2",
                                            "Convocation — " + spaced + " — LES ROSES Page 2 / 2",
                                            "Formulaire de vote par correspondance — " + spaced +
                                                " — LES ROSES Page 1 / 1"}));
        const testsupport::Margins m = testsupport::pdfMargins(pdf);
        EXPECT_GE(std::min({m.left, m.right, m.top, m.bottom}), 12.0);
        const std::string text = testsupport::pdfTextInCells(pdf);
        letters += text;
        // The form: its heading and its signature on the one page, every
        // vote's line and every second vote's in the order of the ".VPC".
        const std::size_t form = text.find("FORMULAIRE DE VOTE PAR CORRESPONDANCE");
        ASSERT_NE(form, std::string::npos);
        const std::string page = text.substr(form);
        EXPECT_EQ(std::count(page.begin(), page.end(), '\f'), 1) << "the form on one page";
        EXPECT_NE(page.find("Copropriétaire : " + spaced), std::string::npos);
        std::size_t at = 0;
        for (const char* line :
             {" 1. APPROBATION DES COMPTES 2026", "    Article 24", " 2. DESIGNATION DU SYNDIC", "    Article 25",
              "    Second vote à l'article 24 (25-1)", " 3. TRAVAUX DE RAVALEMENT DES FACADES", "    Article 26",
              "    Second vote à l'article 25 (26-1)", " 4. REPARATION DE L'ASCENSEUR DU BATIMENT A",
              "    Article 24", "12. VENTE DE LA LOGE DU GARDIEN", "    Unanimité", "Signature :"}) {
            const std::size_t next = page.find(std::string("\n") + line, at);
            ASSERT_NE(next, std::string::npos) << line;
            if (std::string(line).starts_with("    ")) {
                // The boxes from the 41st column on.
                const std::string whole = page.substr(next + 1, page.find('\n', next + 1) - next - 1);
                const std::size_t boxes = whole.find("[ ] Pour");
                ASSERT_NE(boxes, std::string::npos) << line;
                EXPECT_EQ(whole.substr(boxes), "[ ] Pour     [ ] Contre   [ ] Abstention") << line;
                EXPECT_EQ(std::count_if(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(boxes),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
                          40)
                    << line;
            }
            at = next + 1;
        }
    }
    const fs::path job = p.run.workDir / "ROSES-convocations-0001.pdf";
    EXPECT_EQ(testsupport::pdfPageCount(job), 18);
    EXPECT_EQ(testsupport::pdfTextInCells(job), letters) << "the job's PDF holds every letter and form";
    EXPECT_EQ(testsupport::pdfTextInCells(folder / "005-FABRE-LUC.pdf"),
              testsupport::readWholeFile(DATA / "convocation-fabre.txt"));
}

// envoi.csv as the program reads it and as Calc opens it, the postal codes as text.
void checkDispatchListInCalc(const PlayedScript& p) {
    const fs::path folder = p.run.workDir / "ROSES-convocations";
    const auto cells = csvRows(testsupport::readWholeFile(folder / "envoi.csv"));
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[5], (std::vector<std::string>{"FABRE LUC", "FABRE LUC", "LES ROSES", "Batiment B",
                                                  "5 RUE DES FLEURS", "44000", "NANTES", "005-FABRE-LUC.pdf"}));
    const std::string command =
        "cd '" + folder.string() + "' && soffice -env:UserInstallation=file://" + folder.string() +
        "/profile --headless --infilter='CSV:44,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2/7/2/8/2' "
        "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir out envoi.csv >soffice.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::readWholeFile(folder / "soffice.log");
    EXPECT_EQ(csvRows(testsupport::readWholeFile(folder / "out" / "envoi.csv")), cells);
}

// The text with every run of blanks and line ends made one blank, as a
// reader reads a paragraph the page wrapped.
std::string flattened(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\f';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out.push_back(blank ? ' ' : c);
    }
    return out;
}

// The letters of after-meeting, read back from each recipient's PDF: whom
// they are for, the decisions each names (and no other), the article's text
// word for word, the works sentence where a works decision of article 25 is
// his, then the minutes.
void checkNotificationLetters(const PlayedScript& p) {
    const fs::path folder = p.run.workDir / "ROSES-notifications";
    const std::string against2 =
        "Point 2 : APPROBATION DES COMPTES 2026 Résolution rejetée à la majorité de l'article 24 ; vous avez voté "
        "contre.";
    struct Letter {
        const char* stem;
        const char* name;
        const char* address;
        std::string decisions;   // flattened, between the opening and the article
        bool works;
    };
    const Letter letters[] = {
        {"001-ARNAUD-PIERRE", "ARNAUD PIERRE", "LES ROSES Batiment A 5 RUE DES FLEURS 44000 NANTES", against2, false},
        {"002-BERTIN-MARIE", "BERTIN MARIE", "3 RUE DU PORT 29200 BREST", against2, false},
        {"003-CLEMENT-JEAN", "CLEMENT JEAN", "LES ROSES Batiment A 5 RUE DES FLEURS 44000 NANTES",
         "Point 3 : CHANGEMENT DE L'ENTREPRISE DE NETTOYAGE Résolution adoptée à la majorité de l'article 24 ; vous "
         "êtes défaillant (vote par correspondance sur une résolution amendée).",
         false},
        {"004-DUVAL-ANNE", "DUVAL ANNE", "8 PLACE ROYALE 44000 NANTES",
         "Point 1 : TRAVAUX DE RAVALEMENT DES FACADES Résolution adoptée à la majorité de l'article 24, en second "
         "vote (article 25-1) ; vous avez voté contre. Point 3 : CHANGEMENT DE L'ENTREPRISE DE NETTOYAGE Résolution "
         "adoptée à la majorité de l'article 24 ; vous avez voté contre.",
         true},
        {"005-FABRE-LUC", "FABRE LUC", "LES ROSES Batiment B 5 RUE DES FLEURS 44000 NANTES",
         "Point 1 : TRAVAUX DE RAVALEMENT DES FACADES Résolution adoptée à la majorité de l'article 24, en second "
         "vote (article 25-1) ; vous étiez absent et non représenté. Point 2 : APPROBATION DES COMPTES 2026 "
         "Résolution rejetée à la majorité de l'article 24 ; vous étiez absent et non représenté. Point 3 : "
         "CHANGEMENT DE L'ENTREPRISE DE NETTOYAGE Résolution adoptée à la majorité de l'article 24 ; vous étiez "
         "absent et non représenté.",
         true},
        {"006-GARNIER-PAUL", "GARNIER PAUL", "2 QUAI DE LA FOSSE 44000 NANTES", against2, false},
    };
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files.insert(e.path().filename().string());
    std::set<std::string> expected{"envoi.csv"};
    for (const Letter& l : letters) expected.insert(std::string(l.stem) + ".pdf");
    EXPECT_EQ(files, expected) << "one PDF for each opponent or défaillant";

    const std::string article42 =
        "« Les actions en contestation des décisions des assemblées générales doivent, à peine de déchéance, être "
        "introduites par les copropriétaires opposants ou défaillants dans un délai de deux mois à compter de la "
        "notification du procès-verbal d'assemblée, sans ses annexes. Cette notification est réalisée par le syndic "
        "dans le délai d'un mois à compter de la tenue de l'assemblée générale. »";
    const std::string works = "Sauf en cas d'urgence, les travaux décidés en application des articles 25 et 26 ne "
                              "peuvent être exécutés avant l'expiration de ce délai de deux mois.";
    const std::string opening = "suivantes :";
    for (const Letter& l : letters) {
        SCOPED_TRACE(l.stem);
        const fs::path pdf = folder / (std::string(l.stem) + ".pdf");
        EXPECT_EQ(testsupport::pdfInfo(pdf, "Title"), "Notification du procès-verbal — " + std::string(l.name) +
                                                          " — LES ROSES");
        const std::string text = flattened(testsupport::pdfTextInCells(pdf));
        EXPECT_TRUE(holdsInOrder(text, {"CABINET DUPONT SYNDIC 12 RUE CREBILLON 44000 NANTES",
                                        std::string(l.name) + " " + l.address, "NANTES, le lundi 29 mars 2027",
                                        "Copropriété LES ROSES",
                                        "Objet : Notification du procès-verbal de l'assemblée générale du 15/03/2027",
                                        opening + " " + l.decisions + " Article 42, deuxième alinéa",
                                        article42, "Le syndic CABINET DUPONT SYNDIC",
                                        // the minutes, whole, on the next pages
                                        "Travaux de ravalement", "Second vote en application de l'article 25-1",
                                        "Approbation des comptes", "Entreprise de nettoyage, amendement",
                                        "Sont DEFAILLANTS (vote par correspondance sur une résolution amendée) "
                                        "CLEMENT JEAN 200"}));
        EXPECT_EQ(text.find(works) != std::string::npos, l.works) << "the sentence on works";
        const std::vector<std::string> footers = testsupport::pdfFooters(pdf);
        ASSERT_FALSE(footers.empty());
        EXPECT_EQ(footers.front(), "Notification du procès-verbal — " + std::string(l.name) + " — LES ROSES Page 1 / " +
                                       std::to_string(footers.size()));
    }
    // The job's own PDF holds the six, one after the other; the forms too.
    std::vector<std::string> names;
    for (const Letter& l : letters) names.push_back(std::string(l.name) + " " + l.address);
    const std::string job = flattened(testsupport::pdfTextInCells(p.run.workDir / "ROSES-notifications-0001.pdf"));
    const std::string forms = flattened(testsupport::pdfTextInCells(p.run.workDir / "ROSES-accuses-de-reception-0002.pdf"));
    for (const std::string* all : {&job, &forms}) {
        std::size_t at = 0;
        for (const std::string& n : names) {
            const std::size_t found = all->find(n, at);
            EXPECT_NE(found, std::string::npos) << n;
            if (found != std::string::npos) at = found + n.size();
        }
    }
}

const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"after-meeting", checkNotificationLetters},
    {"convocations",
     [](const PlayedScript& p) {
         checkConvocationPdfs(p);
         checkDispatchListInCalc(p);
     }},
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
