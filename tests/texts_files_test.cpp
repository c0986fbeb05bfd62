// The disk steps of the texts: reading into the buffer, saving through a
// temporary file with the text's own backup, appending to the minutes all or
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos_files.hpp"
#include "platform/whole_files.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_file.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Added at the end of a line's characters, it closes the file line at that point. A line set
// without it stands for one that was merely typed.
const std::string M(1, texts::LINE_END_MARK);

// SetUp gives each test a directory of its own, but texts::editorText lives outside the fixture
// and is not touched here, so what one test leaves in it is still there for the next one in the
// same process.
struct TextFiles : ::testing::Test {
    fs::path dir;
    void SetUp() override { dir = testdirs::ownDir("txt"); }
    void TearDown() override { testdirs::removeIfPassed(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    bool onlyTheseFiles(std::initializer_list<const char*> names) const {
        std::size_t count = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            ++count;
            bool known = false;
            for (const char* n : names) known = known || e.path().filename() == n;
            if (!known) return false;
        }
        // Names in a directory are distinct and each one found was in the list, so for a list
        // without duplicates equal counts mean that no listed file is missing.
        return count == names.size();
    }
};

// The caller names the backup. BPR is used here because DEMO.BAK already belongs to the
// co-ownership. The closing check for exactly three names also shows that the temporary file is
// gone.
TEST_F(TextFiles, SavingKeepsThePreviousTextUnderItsOwnBackup) {
    writeWholeFile(dir / "DEMO.PRO", "ancien\r\n");
    writeWholeFile(dir / "DEMO.BAK", "la copropriété\r\n");
    texts::setLine(texts::editorText, 1, "nouveau" + M, false);
    ASSERT_TRUE(texts::writeTextFile(path("DEMO.PRO"), path("DEMO.BPR")));
    EXPECT_EQ(readWholeFile(dir / "DEMO.PRO"), "nouveau\r\n");
    EXPECT_EQ(readWholeFile(dir / "DEMO.BPR"), "ancien\r\n");
    EXPECT_EQ(readWholeFile(dir / "DEMO.BAK"), "la copropriété\r\n") << "the co-ownership's backup is not touched";
    EXPECT_TRUE(onlyTheseFiles({"DEMO.PRO", "DEMO.BPR", "DEMO.BAK"}));
}

TEST_F(TextFiles, AFailedSaveLeavesThePreviousTextAndNoPartOfTheNewOne) {
    writeWholeFile(dir / "DEMO.VOT", "ancien\r\n");
    texts::setLine(texts::editorText, 1, std::string(70, 'n') + M, false);
    dosfs::injectWriteFailureAfter(10);
    EXPECT_FALSE(texts::writeTextFile(path("DEMO.VOT"), path("DEMO.BVO")));
    // Set back before the files are checked, so that the injected failure cannot reach a later
    // write.
    dosfs::injectWriteFailureAfter(-1);
    EXPECT_EQ(dosfs::ioResult(), dosfs::DISK_WRITE_ERROR);
    EXPECT_EQ(readWholeFile(dir / "DEMO.VOT"), "ancien\r\n");
    EXPECT_TRUE(onlyTheseFiles({"DEMO.VOT"}));
}

// Each append puts its own separator, a CR LF and the buffer's lines behind the bytes already
// there. Typed lines without a mark get their line ends as well.
TEST_F(TextFiles, TheMinutesGrowByEachAppend) {
    texts::setLine(texts::editorText, 1, "Ordre du jour", false);
    texts::setLine(texts::editorText, 2, "Point un", false);
    ASSERT_TRUE(texts::appendTextToFile(path("DEMO.P_V")));
    texts::clearEditorText();
    texts::setLine(texts::editorText, 1, "Fermeture" + M, false);
    ASSERT_TRUE(texts::appendTextToFile(path("DEMO.P_V")));
    const std::string both = "\n\r**********\n\r\r\nOrdre du jour\r\nPoint un\r\n\n\r**********\n\r\r\nFermeture\r\n";
    EXPECT_EQ(readWholeFile(dir / "DEMO.P_V"), both);
    texts::clearEditorText();
    // Having nothing to append counts as success: DEMO.P_V keeps its bytes and VIDE.P_V is not
    // even created.
    ASSERT_TRUE(texts::appendTextToFile(path("DEMO.P_V")));
    ASSERT_TRUE(texts::appendTextToFile(path("VIDE.P_V")));
    EXPECT_EQ(readWholeFile(dir / "DEMO.P_V"), both) << "a blank text adds nothing";
    EXPECT_FALSE(fs::exists(dir / "VIDE.P_V"));
}

// The rule takes two forms: minutes that existed are cut back to their old bytes, and minutes that
// the append itself would have created are not left on the disk.
TEST_F(TextFiles, AFailedAppendIsCutBackToTheOldMinutes) {
    const std::string before = "\n\r**********\n\r\r\nOrdre du jour\r\n";
    writeWholeFile(dir / "DEMO.P_V", before);
    texts::setLine(texts::editorText, 1, std::string(200, 'd') + M, false);
    dosfs::injectWriteFailureAfter(50);
    EXPECT_FALSE(texts::appendTextToFile(path("DEMO.P_V")));
    dosfs::injectWriteFailureAfter(-1);
    EXPECT_NE(dosfs::ioResult(), 0);
    EXPECT_EQ(readWholeFile(dir / "DEMO.P_V"), before);

    // Minutes that did not exist are not left behind half written.
    dosfs::injectWriteFailureAfter(5);
    // The buffer still holds the line of d's. With a blank one the call would succeed without
    // writing and the failure would not be met.
    EXPECT_FALSE(texts::appendTextToFile(path("NEUF.P_V")));
    dosfs::injectWriteFailureAfter(-1);
    dosfs::ioResult();
    EXPECT_FALSE(fs::exists(dir / "NEUF.P_V"));
    EXPECT_TRUE(onlyTheseFiles({"DEMO.P_V"}));
}

TEST_F(TextFiles, AnAppendIntoAMissingDirectoryReportsIt) {
    // Some text is needed, since a blank buffer is appended with success and without creating a
    // file, which would hide the missing directory.
    texts::setLine(texts::editorText, 1, "x", false);
    EXPECT_FALSE(texts::appendTextToFile((dir / "absent" / "DEMO.P_V").string()));
    EXPECT_EQ(dosfs::ioResult(), dosfs::PATH_NOT_FOUND);
}

TEST_F(TextFiles, ReadingFillsTheBufferAndTellsWhatItHadToDo) {
    std::string many;
    // Reading fills at most 419 lines, so 500 leave 81 unread and set the cut note.
    for (int i = 1; i <= 500; ++i) many += "ligne\r\n";
    writeWholeFile(dir / "LONG.PRO", many);
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and the C of "Co" is one.
    writeWholeFile(dir / "UTF.PRO", "\xEF\xBB\xBF" "Co\xC3\xBBt : 10 \xE2\x82\xAC\n");
    texts::setLine(texts::editorText, 300, "reste d'un texte précédent", false);

    ASSERT_TRUE(texts::readTextFile(path("LONG.PRO")));
    EXPECT_TRUE(texts::editorTextNotes.cut);
    EXPECT_EQ(texts::lastNonBlankLine(texts::editorText), 419);

    ASSERT_TRUE(texts::readTextFile(path("UTF.PRO")));
    EXPECT_FALSE(texts::editorTextNotes.cut);
    EXPECT_TRUE(texts::editorTextNotes.unmapped);
    // C3 BB is û, byte 96h in CP437. The euro sign has no CP437 form and becomes a blank, which
    // goes as a trailing blank together with the one before it, so the mark follows "10" directly.
    EXPECT_EQ(texts::trimTrailingBlanks(texts::lineText(texts::editorText, 1)), "Co\x96t : 10" + M);
    EXPECT_EQ(texts::lastNonBlankLine(texts::editorText), 1) << "the buffer was cleared first";

    texts::clearEditorText();
    EXPECT_FALSE(texts::editorTextNotes.unmapped) << "a cleared buffer has nothing to tell";
    EXPECT_FALSE(texts::readTextFile(path("ABSENT.PRO")));
    EXPECT_EQ(dosfs::ioResult(), dosfs::FILE_NOT_FOUND);
}

TEST_F(TextFiles, AWholeFileReadStopsAtItsLimit) {
    writeWholeFile(dir / "A.TXT", "0123456789");
    std::string bytes;
    // Starts as true so that the check for false shows that the call sets it.
    bool cut = true;
    ASSERT_TRUE(dosfs::readWholeFile(path("a.txt"), bytes, 100, cut)) << "names are found whatever their case";
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_FALSE(cut);
    // Being cut is not a failure: the call still returns true, and the 4 characters replace the 10
    // left by the first read.
    ASSERT_TRUE(dosfs::readWholeFile(path("A.TXT"), bytes, 4, cut));
    EXPECT_EQ(bytes, "0123");
    EXPECT_TRUE(cut);
}

}  // namespace
