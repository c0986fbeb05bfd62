// The printed documents through the real program: every script of
// tests/printing_data is played (menus, dialogs and file selector) and judged
// by the files beside it; the printer's bytes in LPT1.PRN and the exports,
// built from the same expectations as the documents' own tests, are checked
// below under the script's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_expected.hpp"
#include "tests/printing_fixture.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"

namespace {

namespace fs = std::filesystem;
using namespace printingtest;
using testsupport::PlayedScript;
using testsupport::readWholeFile;

const std::string SETUP_66_LINES = "\x1b\x40\x1b" "C" "\x42";   // ESC @, ESC C 66: PARC.DFT's set-up

std::string printed(const PlayedScript& p) { return readWholeFile(p.run.workDir / "LPT1.PRN"); }

// The PDFs a run left, by name.
std::vector<std::string> pdfsIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".pdf") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ackForm(const std::string& name, bool resident, const std::string& address, const std::string& building,
                    const std::string& place) {
    std::string f = tab(5) + line("PV AG A") + tab(20) + line("X") + tab(55) + line("X") + lines(1) + tab(34) + line(name);
    if (!resident) f += lines(1);
    f += tab(34) + line(address) + tab(34) + line(building) + tab(34) + line(place);
    return f + lines(2) + tab(34) + line("CABINET SYNDIC") + tab(34) + line("3 RUE DU PORT") + tab(34) +
           line("69002 LYON") + lines(10);
}

const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"sheet", [](const PlayedScript& p) { EXPECT_EQ(printed(p), SETUP_66_LINES + parcSheet()); }},
    {"sheet-export",
     [](const PlayedScript& p) {
         const std::string text = readWholeFile(p.run.workDir / "PARC.L_P");
         // No kind chosen: the title goes straight on to " du ".
         const std::string head = "\tCOPROPRIETE\r\n\tRESIDENCE DU PARC\r\n\t12 RUE DES LILAS\r\n\t69003 LYON\r\n";
         EXPECT_EQ(text.substr(0, head.size()), head);
         EXPECT_NE(text.find(line("Feuille de présence de l'assemblée générale  du 5/3/1995"_cp)), std::string::npos);
         EXPECT_EQ(text.find('\x1b'), std::string::npos) << "no printer command";
     }},
    {"labels", [](const PlayedScript& p) { EXPECT_EQ(printed(p), SETUP_66_LINES + parcLabelsTwoAcross()); }},
    {"mail-merge",
     [](const PlayedScript& p) {
         EXPECT_EQ(readWholeFile(p.run.workDir / "PARC.TMP"), PARC_SIDE_FILE);
         EXPECT_EQ(readWholeFile(p.run.workDir / "PARC.PUB"), PARC_PUB);
         EXPECT_EQ(readWholeFile(p.run.workDir / "PARC.CSV"), PARC_CSV);
     }},
    {"acknowledgments",
     [](const PlayedScript& p) {
         const std::string expected = tab(20) + "X\r" + lines(23) +
                                      ackForm("BERNARD ANNE", false, "LE MOULIN", "", "01000   BOURG") +
                                      ackForm("CABINET LEROY", false, "5 AVENUE FOCH", "", "75016   PARIS");
         EXPECT_EQ(printed(p), expected);
         EXPECT_EQ(pdfsIn(p.run.workDir), std::vector<std::string>{"PARC-accuses-de-reception-0001.pdf"})
             << "the forms are a document, the alignment mark none";
     }},
    {"sender-kept",
     [](const PlayedScript& p) {
         EXPECT_NE(printed(p).find(tab(34) + line("SYNDIC SA") + tab(34) + line("1 QUAI") + tab(34) + line("69001 LYON")),
                   std::string::npos);
     }},
    {"pdf-only",
     [](const PlayedScript& p) {
         EXPECT_EQ(pdfsIn(p.run.workDir),
                   (std::vector<std::string>{"PARC-etiquettes-0002.pdf", "PARC-feuille-de-presence-0001.pdf"}));
         EXPECT_EQ(testsupport::pdfPageCount(p.run.workDir / "PARC-feuille-de-presence-0001.pdf"), 6);
         EXPECT_NE(testsupport::pdfText(p.run.workDir / "PARC-etiquettes-0002.pdf").find("CABINET LEROY"),
                   std::string::npos);
     }},
};

class PrintingScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(PrintingScripts, PlayAsTheFilesBesideThemSay) {
    const PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    if (HasFatalFailure()) return;
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

INSTANTIATE_TEST_SUITE_P(Folder, PrintingScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA_DIR)),
                         testsupport::caseTestName);

TEST(PrintingScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    for (const auto& [name, check] : MORE_CHECKS) EXPECT_TRUE(fs::exists(DATA_DIR + name + ".script")) << name;
}

// A disk that takes files of at most 7 KB is no case for a script: the run
// is started under a file-size limit.
std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
const std::string ENTER = "key Enter\n";
const std::string QUIT = "alt Q\nkey Enter\n";
// Séance / Imprimer / Enveloppes, the loader on PARC.FIC, 2 across, "Imprimer".
const std::string LABELS_TWO_ACROSS = "move 150 10\nmove 300 139\nmove 400 187\nclick 400 187\n" + click(382, 209) +
                                      "key Esc\ntype PARC.FIC\n" + ENTER + ENTER + click(267, 210) + ENTER + ENTER;

// The hand-made co-ownership in a fresh directory, with its continuous-paper settings.
fs::path parcDir(const std::string& name) {
    const fs::path dir = testsupport::freshDirWith(name, DATA_DIR + "PARC.FIC", "PARC.FIC");
    fs::copy_file(DATA_DIR + "continuous.DFT", dir / "PARC.DFT");
    return dir;
}

TEST(PrintingAcceptance, APdfThatCannotBeWrittenIsToldAndThePrintingStays) {
    const fs::path dir = parcDir("accept-pdf-full");
    const testdirs::RemovedWhenPassed cleanup(dir);
    // Files of at most 7 KB (14 blocks of 512 bytes): the labels' bytes and the
    // text log fit, their PDF does not.
    testsupport::writeWholeFile(dir / "run.script", LABELS_TWO_ACROSS + ENTER + QUIT);
    const std::string command = "cd '" + dir.string() + "' && ulimit -f 14 && '" TALMEDOR_BINARY
                                "' --headless --script run.script --screens . --text-log text.log 2>stderr.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << readWholeFile(dir / "stderr.txt");
    const std::string log = readWholeFile(dir / "text.log");
    EXPECT_NE(log.find("320 230 11 Attention Erreur DOS\n320 250 11 No 101\n"), std::string::npos);
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), std::string("\x1b\x40\x1b" "C" "\x42") + parcLabelsTwoAcross());
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("etiquettes"), std::string::npos) << "no part of a PDF left: " << e.path();
}

}  // namespace
