// Fichier / Tableur... on files that are no spreadsheet: a pipe, a name of
// nothing, a gigabyte, a binary file.  Each is refused with a box, the run
// never hangs, nothing is imported and the file is never written to.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_script.hpp"
#include "support/text_log.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Today's law, as "Règles de calcul..." keeps it.
const std::string CURRENT_LAW_DFT = "\r\n66\r\n0\r\n1\r\n";

// The program on a script, stopped should it ever wait for a file that never comes.
struct TimedRun {
    int exitCode = -1;
    std::string log;
};
TimedRun runWithin(const fs::path& dir, const std::string& script, int seconds) {
    writeWholeFile(dir / "run.script", script);
    const std::string cmd = "cd '" + dir.string() + "' && timeout " + std::to_string(seconds) + " '" TALMEDOR_BINARY
                            "' --headless --script run.script --text-log text.log 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(dir / "text.log")};
}

std::vector<std::string> textsOf(const std::string& log) {
    std::vector<std::string> out;
    for (const testsupport::Drawn& d : testsupport::parseTextLog(log)) out.push_back(d.text);
    return out;
}

bool shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(Spreadsheet, AFileThatIsNoSheetIsRefusedWithABoxAndNeverHangs) {
    const std::string binary("LOT;QPC;NOM\r\n\x7f" "ELF\0\0\0\x01", 21);
    const struct {
        const char* what;
        std::string name;
        std::function<void(const fs::path&)> make;
        std::vector<std::string> box;   // its lines, in order
        std::string after;              // what the script does once the box is answered
    } CASES[] = {
        // A special file is present but never read: the DOS error box, as for every file.
        {"a pipe", "PIPE.CSV", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         {"Attention Erreur DOS"}, "click 358 383\n"},
        {"a name of nothing", "NONE.CSV", [](const fs::path&) {},
         {"Le fichier NONE.CSV", "est introuvable ou n'est", "pas un fichier ordinaire"}, "click 358 383\n"},
        {"a gigabyte", "HUGE.CSV",
         [](const fs::path& p) {
             writeWholeFile(p, "LOT;QPC;NOM\r\n");
             fs::resize_file(p, 1u << 30);   // sparse: it takes no room on the disk
         },
         {"Fichier trop grand !", "Limite atteinte :", "16 Mo"}, ""},
        {"a binary file", "BIN.CSV", [&binary](const fs::path& p) { writeWholeFile(p, binary); },
         {"Le fichier BIN.CSV n'est pas importé :", "Ce n'est pas un fichier texte", "Liste complète dans BIN.ERR"}, ""},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        const fs::path dir = testsupport::freshDir("sheet-refused");
        writeWholeFile(dir / "TALMEDOR.DFT", CURRENT_LAW_DFT);
        c.make(dir / c.name);
        const bool plain = fs::is_regular_file(dir / c.name);
        const auto sizeBefore = plain ? fs::file_size(dir / c.name) : 0;
        const auto start = std::chrono::steady_clock::now();
        const TimedRun r = runWithin(dir,
                                "alt E\nclick 320 225\nclick 382 209\ntype " + c.name + "\nkey Enter\nkey Enter\n" +
                                    c.after + "alt Q\nkey Enter\n",
                                60);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        const std::vector<std::string> texts = textsOf(r.log);
        auto at = texts.begin();
        for (const std::string& line : c.box) {
            at = std::find(at, texts.end(), line);
            EXPECT_NE(at, texts.end()) << line;
        }
        EXPECT_FALSE(shows(texts, "Faut il le détruire ?"));
        EXPECT_FALSE(shows(texts, "Informations sur le fichier *.FIC")) << "nothing imported to analyse";
        if (plain) {
            EXPECT_EQ(fs::file_size(dir / c.name), sizeBefore) << "the sheet is only read";
        }
    }
}

// A sheet taken with a character it had to make a blank: the box says so,
// the note goes beside the sheet; saved, the co-ownership's side file gives
// the mail-merge each co-owner's ID and second address line.
TEST(Spreadsheet, NotesAreToldAndTheSavedFileGivesTheMailMergeItsColumns) {
    const fs::path dir = testsupport::freshDir("sheet-notes");
    writeWholeFile(dir / "TALMEDOR.DFT", CURRENT_LAW_DFT);
    const std::string sheet = "LOT;QPC;NOM;ADRESSE_1;C_P;VILLE;ID;ADRESSE_2\r\n"
                              "1;100;DURAND \xE2\x82\xAC;1 RUE X;69003;LYON;ID-1;ESC A\r\n"
                              "2;50;MARTIN;2 RUE Y;69003;LYON;ID-2;\r\n";
    writeWholeFile(dir / "LOTS.CSV", sheet);
    const TimedRun r = runWithin(dir,
                                 "alt E\nclick 320 225\nclick 382 209\ntype LOTS.CSV\nkey Enter\n"
                                 "key Enter\n"                                           // the notes' box
                                 "key Enter\n"                                           // the analysis
                                 "click 371 290\nclick 382 209\nkey Esc\ntype COPRO.FIC\nkey Enter\n"   // saved
                                 "alt P\nkey Enter\n"                                    // Publipostage, the file in memory
                                 "alt Q\nkey Enter\n",
                                 60);
    EXPECT_EQ(r.exitCode, 0);
    const std::vector<std::string> texts = textsOf(r.log);
    EXPECT_TRUE(shows(texts, "1 cellule(s) avec un"));
    EXPECT_TRUE(shows(texts, "voir LOTS.ERR"));
    EXPECT_EQ(readWholeFile(dir / "LOTS.CSV"), sheet);
    EXPECT_EQ(readWholeFile(dir / "LOTS.ERR"), "Import du tableur LOTS.CSV\r\nImport\x82 avec 1 remarque(s)\r\n"
                                               "Ligne 2 : NOM, caract\x8Are sans \x82quivalent chang\x82 en blanc\r\n");
    EXPECT_EQ(readWholeFile(dir / "COPRO.TMP"), "DURAND\r\nESC A\r\nID-1\r\nMARTIN\r\n\r\nID-2\r\n");
    const std::string mailMerge = readWholeFile(dir / "COPRO.CSV");
    EXPECT_NE(mailMerge.find("DURAND,ID-1,,,1 RUE X,ESC A,"), std::string::npos) << mailMerge;
    EXPECT_NE(mailMerge.find("MARTIN,ID-2,,,2 RUE Y,,"), std::string::npos) << mailMerge;
}

}  // namespace
