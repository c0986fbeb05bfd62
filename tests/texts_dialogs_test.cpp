// The questions and file steps around the editor, answered the way a person
// would, with what they show and what stays on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/store.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/scripted_input.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_dialogs.hpp"
#include "ui/file_selector.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using data::store;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Plays a person's answers to the dialogs for loading, saving and discarding a text, and for
// adding it to the minutes. A scripted session is filled with keys and clicks before the dialog is
// called, and the dialog then uses them up while it runs. Results are checked in three places: the
// returned value, the log of drawn texts, and the files in the test's own directory. The editor's
// text, the current name, the work directory and the base path are globals, which the fixture or
// the test sets before the call.
const std::string M(1, texts::LINE_END_MARK);

struct TextDialogs : ::testing::Test {
    fs::path dir;
    std::string logPath;

    void SetUp() override {
        gfx::initGraph();
        dir = testdirs::ownDir("tdl");   // short: the selector's path field holds 79 characters
        ui::workDirectory = dir.string() + "/";
        ui::currentFileName = "DEMO";
        data::resetToNoCoownership();
        // A path without extension: the minutes are written beside it as DEMO.P_V. One test
        // empties it and another points it to a missing directory.
        store.currentBasePath = (dir / "DEMO").string();
        logPath = (dir / "text.log").string();
        // The log sits in the test's own directory, which is why filesInDir has to leave it out.
        gfx::setTextLogPath(logPath.c_str());
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }

    // The log is read afresh at each call, so a condition checked while a dialog is open sees what
    // has been drawn so far.
    std::string shown() const { return readWholeFile(logPath); }
    // The lines of the excerpt drawn in this order (see tests/README.md).
    ::testing::AssertionResult showedInOrder(const std::string& excerpt) const {
        return testsupport::logFollowsExcerpt(shown(), excerpt);
    }
    // Holds the next steps back until a text has been drawn `times` times in all.
    void whenShown(scripted::Session& s, std::string text, int times = 1) {
        // The count runs from the start of the log, not from the previous step, so waiting for a
        // question to come back needs 2, not 1. The text is moved into the condition because that
        // is run later, after this function has returned.
        s.until([this, text = std::move(text), times] {
            const std::string log = shown();
            int n = 0;
            for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
            return n >= times;
        });
    }
    // The selector's name field, what it proposes erased, a name, OK.
    static void chooseName(scripted::Session& s, std::string_view name, int erase) {
        // The click puts the input in the name field first. With nothing erased and no name typed,
        // the proposal is accepted as it stands; with the whole proposal erased and no name typed,
        // an empty name is confirmed.
        s.click(380, 208);
        for (int i = 0; i < erase; ++i) s.backspace();
        s.type(name).enter();
    }
    // One line closed by its mark; saved, it becomes "Ordre du jour" and a line end.
    void typeText() { texts::setLine(texts::editorText, 1, "Ordre du jour" + M, false); }
    std::size_t filesInDir() const {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename() != "text.log" ? 1 : 0;
        return n;
    }
};

TEST_F(TextDialogs, TheQuestionsAnswerTheirDefaultToEnter) {
    {
        scripted::Session s;
        // Each answer is queued before the question that will use it, because the call returns
        // once it has been answered.
        s.enter();
        EXPECT_TRUE(texts::askForTemplate("FIN")) << "Oui: load a template";
        s.enter();
        EXPECT_TRUE(texts::askSaveText()) << "Oui: save";
        s.enter();
        // True means the text is kept. Enter takes Non, whereas the click on Oui further down
        // gives false.
        EXPECT_TRUE(texts::confirmDiscardText()) << "Non to destroying: keep";
        s.click(260, 296);
        EXPECT_FALSE(texts::askForTemplate("FIN"));
        s.click(261, 285);
        EXPECT_FALSE(texts::askSaveText());
        s.click(379, 330);
        EXPECT_FALSE(texts::confirmDiscardText());
        // An input left over would mean that a question was not asked or ended too early.
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_TRUE(showedInOrder("320 240 11 texte type *.FIN sur une\n"
                              "320 200 11 pas conservé en mémoire vive.\n"
                              "320 220 11 La seule façon de le conserver\n"
                              "320 240 11 est d'en faire une sauvegarde\n"
                              "320 260 11 sur disque .\n"));
}

TEST_F(TextDialogs, LoadingATemplateKeepsTheCurrentNameAndDirectory) {
    writeWholeFile(dir / "MODELE.VOT", "Vote sur le point\r\n");
    {
        scripted::Session s;
        chooseName(s, "ABSENT", 0);        // not there: the selector again
        // Two selectors with three drawings each make 6, so the second name is held back until the
        // selector has come up again after the missing file.
        whenShown(s, "Selecteur de fichier", 2 * 3);   // its title is drawn three times, with its shadow
        chooseName(s, "MODELE", 0);
        texts::loadTemplate("VOT");
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_EQ(texts::trimTrailingBlanks(texts::lineText(texts::editorText, 1)), "Vote sur le point" + M);
    // MODELE was loaded, but the current name must still be DEMO, or a later save would propose
    // the template's name.
    EXPECT_EQ(ui::currentFileName.view(), "DEMO");
    EXPECT_EQ(ui::workDirectory.str(), dir.string() + "/");
    EXPECT_TRUE(showedInOrder("320 72 7 Chargez le fichier *.VOT\n320 260 11 MODELE.VOT\n"));

    // Leaving the selector loads nothing.
    texts::clearEditorText();
    {
        scripted::Session s;
        // Esc is the only input, and the buffer was emptied just before, so text found afterwards
        // could only come from a load.
        s.esc();
        texts::loadTemplate("VOT");
    }
    EXPECT_TRUE(texts::isAllBlank(texts::editorText));
}

TEST_F(TextDialogs, SavingOverATextKeepsItAsItsOwnBackupAndTheNameStays) {
    writeWholeFile(dir / "SEANCE.FIN", "ancienne fermeture\r\n");
    // A backup with the usual extension already exists for the same name and holds other contents;
    // saving the text must leave it alone.
    writeWholeFile(dir / "SEANCE.BAK", "la copropriété\r\n");
    typeText();
    {
        scripted::Session s;
        // The 8 backspaces match the length of "DEMO.FIN". The name is typed without extension and
        // .FIN is added to it.
        chooseName(s, "SEANCE", 8);   // "DEMO.FIN" proposed
        EXPECT_EQ(texts::saveTextAs("FIN"), texts::SaveResult::Saved);
    }
    EXPECT_EQ(readWholeFile(dir / "SEANCE.FIN"), "Ordre du jour\r\n");
    // The earlier text moves to .BFI, a backup name of its own for .FIN files.
    EXPECT_EQ(readWholeFile(dir / "SEANCE.BFI"), "ancienne fermeture\r\n");
    EXPECT_EQ(readWholeFile(dir / "SEANCE.BAK"), "la copropriété\r\n");
    // Unlike loading a template, saving does change the current name.
    EXPECT_EQ(ui::currentFileName.view(), "SEANCE") << "the next dialogs propose it";
    EXPECT_TRUE(showedInOrder("320 72 7 Sauvegarde du fichier *FIN\n"
                              "337 206 10 DEMO.FIN\n"
                              "320 240 11 Ecriture du fichier\n"));
}

TEST_F(TextDialogs, NoNameOrNoChoiceWritesNothing) {
    typeText();
    {
        scripted::Session s;
        // The whole of "DEMO.PRO" is erased and nothing typed. An empty name counts as no choice,
        // the same as leaving with Esc.
        chooseName(s, "", 8);
        EXPECT_EQ(texts::saveTextAs("PRO"), texts::SaveResult::NotChosen);
        s.esc();
        EXPECT_EQ(texts::saveTextAs("PRO"), texts::SaveResult::NotChosen);
    }
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(TextDialogs, TheSavedTextGoesToTheMinutesOfTheCoownership) {
    typeText();
    {
        scripted::Session s;
        s.enter();                    // save: Oui
        chooseName(s, "", 0);         // "DEMO.PRO" as proposed
        EXPECT_TRUE(texts::offerToSaveText("PRO", true, true));
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_EQ(readWholeFile(dir / "DEMO.PRO"), "Ordre du jour\r\n");
    // The minutes did not exist and are created. The separator uses LF CR around the stars, the
    // reverse of the CR LF that ends the text lines, so the bytes must be compared exactly.
    EXPECT_EQ(readWholeFile(dir / "DEMO.P_V"), "\n\r**********\n\r\r\nOrdre du jour\r\n");
}

TEST_F(TextDialogs, AFailedSaveIsToldAddsNothingToTheMinutesAndAsksAgain) {
    typeText();
    writeWholeFile(dir / "DEMO.P_V", "avant\r\n");
    // The failure is set up before the dialog starts, so that the first save meets it.
    dosfs::injectWriteFailureAfter(4);
    {
        scripted::Session s;
        s.enter();
        chooseName(s, "", 0);
        // The failure must last until the message appears; lifting it earlier would let the first
        // save succeed.
        whenShown(s, "Attention Erreur DOS");
        // Writing is made to work again just before Enter closes the message, so the second
        // attempt can go through.
        s.then([] { dosfs::injectWriteFailureAfter(-1); }).enter();   // VU
        whenShown(s, "Voulez vous sauvegarder", 2);
        s.enter();                     // asked again: Oui
        chooseName(s, "", 0);
        EXPECT_TRUE(texts::offerToSaveText("PRO", true, true));
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_TRUE(showedInOrder("320 230 11 Attention Erreur DOS\n320 250 11 No 101\n"));
    EXPECT_EQ(readWholeFile(dir / "DEMO.PRO"), "Ordre du jour\r\n");
    // The old contents stay in front and a single separator follows. An addition made at the
    // failed attempt would show here as a second one.
    EXPECT_EQ(readWholeFile(dir / "DEMO.P_V"), "avant\r\n\n\r**********\n\r\r\nOrdre du jour\r\n") << "added once";
}

TEST_F(TextDialogs, AFailedSaveCanStillBeGivenUp) {
    typeText();
    // With 0 the very first write fails, and nothing lifts it in this test.
    dosfs::injectWriteFailureAfter(0);
    {
        scripted::Session s;
        s.enter();
        chooseName(s, "", 0);
        whenShown(s, "Attention Erreur DOS");
        s.enter();
        whenShown(s, "Voulez vous sauvegarder", 2);
        // After a failure the question comes back, so Non is possible again; it leads to the
        // warning, where Oui gives the text up and the result is false.
        s.click(261, 285);             // Non
        whenShown(s, "Voulez vous détruire le texte ?");   // the log is in UTF-8
        s.click(379, 330);             // Oui: destroy it
        EXPECT_FALSE(texts::offerToSaveText("PRO", true, true));
        EXPECT_TRUE(s.allUsed());
    }
    // The failed save must not leave a partial or temporary file behind.
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(TextDialogs, HelpTextsAreNotWarnedAboutNorAddedToTheMinutes) {
    typeText();
    {
        scripted::Session s;
        s.click(261, 285);   // Non: no warning follows
        // With both options off, Non ends the dialog at once: the single click is enough and the
        // result is false.
        EXPECT_FALSE(texts::offerToSaveText("AID", false, false));
        EXPECT_TRUE(s.allUsed());
        s.enter();
        chooseName(s, "", 0);
        EXPECT_TRUE(texts::offerToSaveText("AID", false, false));
    }
    EXPECT_TRUE(showedInOrder("!! Voulez vous détruire\n"));
    EXPECT_EQ(readWholeFile(dir / "DEMO.AID"), "Ordre du jour\r\n");
    // The text was saved this time, so the absence of the minutes comes from the option and not
    // from a refused save.
    EXPECT_FALSE(fs::exists(dir / "DEMO.P_V"));
}

TEST_F(TextDialogs, WithoutASavedCoownershipFileNothingGoesToMinutes) {
    // An empty base path stands for a co-ownership not yet saved, so there is no name to build the
    // minutes from. Enter closes the message.
    store.currentBasePath.clear();
    typeText();
    {
        scripted::Session s;
        s.enter();
        EXPECT_FALSE(texts::appendToMinutes());
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_TRUE(showedInOrder("320 230 11 Enregistrez d'abord le\n320 250 11 fichier de la copropriété\n"));
    EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(TextDialogs, AFailedAppendIsTold) {
    // The directory is missing, so opening the minutes fails with DOS error 3, path not found.
    store.currentBasePath = (dir / "absent" / "DEMO").string();
    typeText();
    {
        scripted::Session s;
        s.enter();
        EXPECT_FALSE(texts::appendToMinutes());
    }
    // The number is padded to three characters: "No   3" here, "No 101" for the failed save.
    EXPECT_TRUE(showedInOrder("320 230 11 Attention Erreur DOS\n320 250 11 No   3\n"));
}

}  // namespace
