// The printed documents through the real program: menus, dialogs and file
// selector played by a script, the printer's bytes read from LPT1.PRN and
// the exports from the working directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <utime.h>

#include "platform/cp437.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_expected.hpp"
#include "tests/printing_fixture.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/text_log.hpp"

namespace {

namespace fs = std::filesystem;
using namespace printingtest;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string type(const std::string& text) { return "type " + text + "\n"; }
const std::string ENTER = "key Enter\n";
const std::string ESC = "key Esc\n";
const std::string QUIT = "alt Q\nkey Enter\n";

// Séance / Imprimer / row 0..4: Feuille de présence, Procès-verbal, Détails des votes, Enveloppes, Accusés.
std::string printMenu(int row) {
    const std::string y = std::to_string(139 + 16 * row);
    return "move 150 10\nmove 300 139\nmove 400 " + y + "\nclick 400 " + y + "\n";
}
// The file selector's name field emptied and typed, then OK.
std::string nameTheFile(const std::string& name) { return click(382, 209) + ESC + type(name) + ENTER; }

// The hand-made co-ownership in a fresh directory, dated as the in-process
// tests date it, with its continuous-paper settings.
fs::path parcDir(const std::string& name, std::string_view settings = "27,64\r\n66\r\n1\r\n") {
    const fs::path dir = testsupport::freshDirWith(name, DATA_DIR + "PARC.FIC", "PARC.FIC");
    std::tm t{};
    t.tm_year = 95;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 10;
    t.tm_min = 30;
    t.tm_isdst = -1;
    const utimbuf times{std::mktime(&t), std::mktime(&t)};
    ::utime((dir / "PARC.FIC").c_str(), &times);
    writeWholeFile(dir / "PARC.DFT", std::string(settings));
    return dir;
}

bool shown(const testsupport::ScriptRun& r, const std::string& text) {
    for (const auto& d : testsupport::parseTextLog(r.textLog))
        if (d.text == text) return true;
    return false;
}

TEST(PrintingAcceptance, TheAttendanceSheetFromTheMenu) {
    const fs::path dir = parcDir("accept-sheet");
    const testdirs::RemovedWhenPassed cleanup(dir);
    // No file in memory: the loader first.  "Imprimer" without a meeting
    // kind does nothing; "Assemblée annuelle", then "Imprimer".
    const std::string script = "date 1995-03-05 09:00\n" + printMenu(0) + nameTheFile("PARC.FIC") +
                               click(396, 385) + click(220, 125) + click(396, 385) + QUIT;
    const auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(shown(run, "Renseignements complémentaires"));
    EXPECT_TRUE(shown(run, "Feuille de présence"));
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), std::string("\x1b\x40\x1b" "C" "\x42") + parcSheet());
}

TEST(PrintingAcceptance, TheSheetExportedAsText) {
    const fs::path dir = parcDir("accept-export");
    const testdirs::RemovedWhenPassed cleanup(dir);
    const std::string script =
        "date 1995-03-05 09:00\n" + printMenu(0) + nameTheFile("PARC.FIC") + click(240, 385) + QUIT;
    const auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_FALSE(fs::exists(dir / "LPT1.PRN"));
    const std::string text = readWholeFile(dir / "PARC.L_P");
    // No kind chosen: the title goes straight on to " du ".
    const std::string head = "\tCOPROPRIETE\r\n\tRESIDENCE DU PARC\r\n\t12 RUE DES LILAS\r\n\t69003 LYON\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find(line("Feuille de présence de l'assemblée générale  du 5/3/1995"_cp)), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST(PrintingAcceptance, LabelsTwoAcross) {
    const fs::path dir = parcDir("accept-labels");
    const testdirs::RemovedWhenPassed cleanup(dir);
    // Valider the addresses of every co-owner; "2" across; the announcement, then Imprimer.
    const std::string script = printMenu(3) + nameTheFile("PARC.FIC") + ENTER + click(267, 210) + ENTER +
                               "shot announced\n" + ENTER + QUIT;
    const auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(shown(run, "vous allez imprimer 4 étiquette(s)."));
    EXPECT_TRUE(shown(run, "Insérez une rame de 2 colonne(s)"));
    EXPECT_TRUE(shown(run, "et d'au moins 2 rangée(s)."));
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), std::string("\x1b\x40\x1b" "C" "\x42") + parcLabelsTwoAcross());
}

TEST(PrintingAcceptance, TheMailMergeWithItsCsv) {
    const fs::path dir = parcDir("accept-pub");
    const testdirs::RemovedWhenPassed cleanup(dir);
    const auto run = testsupport::runScript(dir, "alt P\n" + nameTheFile("PARC.FIC") + QUIT);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_EQ(readWholeFile(dir / "PARC.TMP"), PARC_SIDE_FILE);
    EXPECT_EQ(readWholeFile(dir / "PARC.PUB"), PARC_PUB);
    EXPECT_EQ(readWholeFile(dir / "PARC.CSV"), PARC_CSV);
    EXPECT_TRUE(shown(run, "Ecriture du fichier"));
    EXPECT_TRUE(shown(run, "PARC.PUB"));
}

TEST(PrintingAcceptance, SettingsRefusedThenSavedAndUsedByTheMinutes) {
    const fs::path dir = testsupport::freshDir("accept-setup");
    const testdirs::RemovedWhenPassed cleanup(dir);
    std::string minutes;
    for (int i = 1; i <= 64; ++i) minutes += "LIGNE " + std::to_string(i) + "\r\n";
    writeWholeFile(dir / "ESSAI.P_V", minutes);
    // Continuous paper; 300 lines ended with Enter answers "Sauvegarder" and is
    // refused; 70 lines and the set-up string 27,64 are saved.
    std::string s = "alt I\nshot setup\n" + click(317, 200) + click(395, 233) + ESC + type("300") + ENTER +
                    "shot refused\n" + ENTER;
    // Enter in the set-up string goes on to the lines, Enter there answers "Sauvegarder".
    s += click(300, 303) + type("27,64") + ENTER + ESC + type("70") + ENTER;
    // Procès-verbal: the file chosen, 67 lines a page, 64 lines.
    s += printMenu(1) + nameTheFile("ESSAI.P_V") + QUIT;
    const auto run = testsupport::runScript(dir, s);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(shown(run, "Nombre de lignes par page"));
    EXPECT_TRUE(shown(run, "entre 20 et 127 !"));
    EXPECT_EQ(readWholeFile(dir / "TALMEDOR.DFT"), "27,64\r\n70\r\n1\r\n0\r\n");
    std::string expected = "\x1b\x40\x1b" "C" "\x46";
    for (int i = 1; i <= 64; ++i) expected += "LIGNE " + std::to_string(i) + "\r\n";
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), expected) << "70 lines hold the 64 on one page";
}

TEST(PrintingAcceptance, DuringAMeetingNonPrintsNothingAndLoadsNothing) {
    const fs::path dir = parcDir("accept-meeting");
    const testdirs::RemovedWhenPassed cleanup(dir);
    // Ouverture on the complete file, then each document answered "Non".
    std::string s = "alt O\n" + nameTheFile("PARC.FIC");
    s += printMenu(0) + "shot question\n" + click(255, 296);
    s += printMenu(3) + click(255, 296);
    s += "alt P\n" + click(255, 296);
    s += QUIT;
    const auto run = testsupport::runScript(dir, s);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(shown(run, "Faut il l'imprimer ?"));
    EXPECT_TRUE(shown(run, "Convertir ce fichier ?"));
    int selectors = 0;
    for (const auto& d : testsupport::parseTextLog(run.textLog)) selectors += d.text == "Chargez le fichier *.fic" && d.colour == 7;
    EXPECT_EQ(selectors, 1) << "only the opening's";
    EXPECT_FALSE(fs::exists(dir / "LPT1.PRN"));
    EXPECT_FALSE(fs::exists(dir / "PARC.PUB"));
}

TEST(PrintingAcceptance, APdfThatCannotBeWrittenIsToldAndThePrintingStays) {
    const fs::path dir = parcDir("accept-pdf-full");
    const testdirs::RemovedWhenPassed cleanup(dir);
    // Files of at most 7 KB (14 blocks of 512 bytes): the labels' bytes and the
    // text log fit, their PDF does not.
    writeWholeFile(dir / "run.script", printMenu(3) + nameTheFile("PARC.FIC") + ENTER + click(267, 210) + ENTER +
                                           ENTER + ENTER + QUIT);
    const std::string command = "cd '" + dir.string() + "' && ulimit -f 14 && '" TALMEDOR_BINARY
                                "' --headless --script run.script --screens . --text-log text.log 2>stderr.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << readWholeFile(dir / "stderr.txt");
    const std::string log = readWholeFile(dir / "text.log");
    EXPECT_NE(log.find("320 230 11 Attention Erreur DOS\n320 250 11 No 101\n"), std::string::npos);
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), std::string("\x1b\x40\x1b" "C" "\x42") + parcLabelsTwoAcross());
    EXPECT_FALSE(fs::exists(dir / "LPT1-0001.pdf"));
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("LPT1-"), std::string::npos) << "no part of a PDF left: " << e.path();
}

TEST(PrintingAcceptance, APrinterOffLineGivenUpPrintsNothing) {
    const fs::path dir = parcDir("accept-offline");
    const testdirs::RemovedWhenPassed cleanup(dir);
    const std::string script = "printer-status 80\n" + printMenu(3) + nameTheFile("PARC.FIC") + ENTER + ENTER +
                               ENTER + "shot problem\n" + click(260, 290) + QUIT;
    const auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(shown(run, "Probleme d'imprimante !"));
    EXPECT_TRUE(shown(run, "ON LINE"));
    EXPECT_FALSE(fs::exists(dir / "LPT1.PRN"));
}

// The closing's record of PARC.FIC: DURAND JEAN and PETIT LUC assented,
// MARTIN PAUL and BERNARD ANNE are to be notified.
std::string parcRecord(std::string_view name = "RESIDENCE DU PARC") {
    std::string r(1, static_cast<char>(name.size()));
    r += name;
    r.resize(30, '\0');
    return r + std::string("\1\0\0\1", 4);
}

std::string ackForm(const std::string& name, bool resident, const std::string& address, const std::string& building,
                    const std::string& place) {
    std::string f = tab(5) + line("PV AG A") + tab(20) + line("X") + tab(55) + line("X") + lines(1) + tab(34) + line(name);
    if (!resident) f += lines(1);
    f += tab(34) + line(address) + tab(34) + line(building) + tab(34) + line(place);
    return f + lines(2) + tab(34) + line("CABINET SYNDIC") + tab(34) + line("3 RUE DU PORT") + tab(34) +
           line("69002 LYON") + lines(10);
}

TEST(PrintingAcceptance, AcknowledgmentsForTheAbsentAndTheOpposed) {
    const fs::path dir = parcDir("accept-ack");
    const testdirs::RemovedWhenPassed cleanup(dir);
    writeWholeFile(dir / "PARC.NDA", parcRecord());
    // The loader, the record, the sender typed, one alignment mark, then the forms.
    std::string s = printMenu(4) + nameTheFile("PARC.FIC") + nameTheFile("PARC.NDA");
    s += "shot sender\n" + click(300, 230) + type("Cabinet syndic") + click(300, 255) + type("3 rue du port") +
         click(300, 280) + type("69002 Lyon") + ENTER;
    s += "shot dialog\n" + click(214, 300) + click(333, 300) + QUIT;
    const auto run = testsupport::runScript(dir, s);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(shown(run, "Chargez le fichier *.NDA"));
    EXPECT_TRUE(shown(run, "l'accusé de réception"));
    EXPECT_TRUE(shown(run, "2")) << "the forms still to print";
    const std::string expected = tab(20) + "X\r" + lines(23) +
                                 ackForm("BERNARD ANNE", false, "LE MOULIN", "", "01000   BOURG") +
                                 ackForm("CABINET LEROY", false, "5 AVENUE FOCH", "", "75016   PARIS");
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), expected);
    EXPECT_TRUE(fs::exists(dir / "PARC-accuses-de-reception-0001.pdf")) << "the forms are a document";
    int pdfs = 0;
    for (const auto& e : fs::directory_iterator(dir)) pdfs += e.path().extension() == ".pdf";
    EXPECT_EQ(pdfs, 1) << "the mark is none";
    // The sender kept in the general file, whose printer lines are not the file's own.
    EXPECT_EQ(readWholeFile(dir / "TALMEDOR.DFT"), "\r\n66\r\n0\r\n0\r\nCABINET SYNDIC\r\n3 RUE DU PORT\r\n69002 LYON\r\n");
}

TEST(PrintingAcceptance, TheSenderIsProposedAsLastGiven) {
    const fs::path dir = parcDir("accept-ack-sender");
    const testdirs::RemovedWhenPassed cleanup(dir);
    writeWholeFile(dir / "PARC.NDA", parcRecord());
    const std::string general = "27\r\n70\r\n0\r\n1\r\nSYNDIC SA\r\n1 QUAI\r\n69001 LYON\r\n";
    writeWholeFile(dir / "TALMEDOR.DFT", general);
    // Today's law (the file's fourth line): a box names the PDF after the forms.
    const std::string s = printMenu(4) + nameTheFile("PARC.FIC") + nameTheFile("PARC.NDA") + ENTER + click(333, 300) +
                          ENTER + QUIT;
    const auto run = testsupport::runScript(dir, s);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(shown(run, "PARC-accuses-de-reception-0001.pdf"));
    const std::string printed = readWholeFile(dir / "LPT1.PRN");
    EXPECT_NE(printed.find(tab(34) + line("SYNDIC SA") + tab(34) + line("1 QUAI") + tab(34) + line("69001 LYON")),
              std::string::npos);
    EXPECT_EQ(readWholeFile(dir / "TALMEDOR.DFT"), general) << "nothing changed, nothing written";
}

TEST(PrintingAcceptance, SettingsOutsideTheirRangesAreTheDefaultsWithOneNotice) {
    const fs::path dir = parcDir("accept-ranges", "27,64\r\n0\r\n1\r\n");
    const testdirs::RemovedWhenPassed cleanup(dir);
    writeWholeFile(dir / "TALMEDOR.DFT", "300,27\r\n200\r\n2\r\n1\r\n");
    // The notice at start-up; then PARC.FIC read for the mail-merge, and its
    // page of 0 lines: the notice again, once.
    const std::string s = "shot notice\n" + ENTER + "alt I\nshot setup\n" + click(211, 345) + "alt P\n" +
                          nameTheFile("PARC.FIC") + ENTER + QUIT;
    const auto run = testsupport::runScript(dir, s);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    int notices = 0;
    for (const auto& d : testsupport::parseTextLog(run.textLog)) notices += d.text == "Paramètres d'impression";
    EXPECT_EQ(notices, 2) << "one for each file";
    EXPECT_TRUE(shown(run, "hors limites : remplacés"));
    // The setup dialog shows the defaults: no set-up string, 66 lines, sheet-fed
    // (under today's law, which the file sets, the lines a little lower, below "PDF seulement").
    bool sixtySix = false;
    for (const auto& d : testsupport::parseTextLog(run.textLog)) sixtySix |= d.x == 390 && d.y == 239 && d.text == "66";
    EXPECT_TRUE(sixtySix);
    EXPECT_EQ(readWholeFile(dir / "TALMEDOR.DFT"), "300,27\r\n200\r\n2\r\n1\r\n") << "the file itself is left alone";
}


TEST(PrintingAcceptance, ARecordOfAnotherCoownershipPrintsNothing) {
    const fs::path dir = parcDir("accept-ack-other");
    const testdirs::RemovedWhenPassed cleanup(dir);
    writeWholeFile(dir / "AUTRE.NDA", parcRecord("LES TILLEULS"));
    const std::string s = printMenu(4) + nameTheFile("PARC.FIC") + nameTheFile("AUTRE.NDA") + "shot refused\n" +
                          ENTER + QUIT;
    const auto run = testsupport::runScript(dir, s);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(shown(run, "pas à cette copropriété !"));
    EXPECT_FALSE(fs::exists(dir / "LPT1.PRN"));
}

// The scripts of tests/printing_data, judged by the files beside them; what
// they cannot say is checked below, per script.
const std::map<std::string, std::function<void(const testsupport::PlayedScript&)>> MORE_CHECKS = {
    {"pdf-only",
     [](const testsupport::PlayedScript& p) {
         std::vector<std::string> pdfs;
         for (const auto& e : fs::directory_iterator(p.run.workDir))
             if (e.path().extension() == ".pdf") pdfs.push_back(e.path().filename().string());
         std::sort(pdfs.begin(), pdfs.end());
         EXPECT_EQ(pdfs, (std::vector<std::string>{"PARC-etiquettes-0002.pdf", "PARC-feuille-de-presence-0001.pdf"}));
         EXPECT_EQ(testsupport::pdfPageCount(p.run.workDir / "PARC-feuille-de-presence-0001.pdf"), 6);
         EXPECT_NE(testsupport::pdfText(p.run.workDir / "PARC-etiquettes-0002.pdf").find("CABINET LEROY"),
                   std::string::npos);
     }},
};

class PrintingScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(PrintingScripts, PlayAsTheFilesBesideThemSay) {
    const testsupport::PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    if (HasFatalFailure()) return;
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

INSTANTIATE_TEST_SUITE_P(Folder, PrintingScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA_DIR)),
                         testsupport::caseTestName);

TEST(PrintingScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    for (const auto& [name, check] : MORE_CHECKS) EXPECT_TRUE(fs::exists(DATA_DIR + name + ".script")) << name;
}

}  // namespace
