// The editor's buffer: paragraphs put into it, imports that make room or are
// refused, and the line operations of the editing keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/text_buffer.hpp"

namespace {

using texts::EditorText;
using texts::ImportItem;
using texts::LINE_END_MARK;

// Checks the editor's buffer of 420 lines of 80 columns, where text and continuation flags sit in
// two parallel arrays that must stay in step. Paragraphs are cut into lines closed by
// LINE_END_MARK, imports place several paragraphs at once or change nothing, and the key
// operations shift lines or characters. The tests work on the fixture's own buffer, emptied before
// each one, except the one that goes through the global editorText and importLine. Lines and
// columns count from 1.
const std::string M(1, LINE_END_MARK);

// The blank columns that pad a line are dropped, so an expected value lists just the text and its
// mark; leading blanks stay and would show as a difference.
std::string trimmed(const EditorText& t, int line) { return std::string(texts::trimTrailingBlanks(texts::lineText(t, line))); }

struct Buffer : ::testing::Test {
    EditorText t;
    void SetUp() override { texts::clearText(t); }
};

TEST_F(Buffer, AParagraphIsCutIntoLinesOfEightyWithTheMarkAfterIt) {
    // The expected lines follow from the length plus one character for the mark, with 255 as the
    // ceiling for both. 79 + 1 fills one line, 80 + 1 needs a second line for the mark alone, and
    // 254 + 1 gives 80 + 80 + 80 + 15. At 255 the text takes all the room, so its last line of 15
    // has no mark.
    struct Case { const char* what; std::size_t length; std::vector<std::string> lines; };
    const std::string text(300, 'p');
    const Case CASES[] = {
        {"empty: the mark alone", 0, {M}},
        {"79 characters and the mark make one line", 79, {std::string(79, 'p') + M}},
        {"80 characters: the mark goes to a second line", 80, {std::string(80, 'p'), M}},
        {"81 characters", 81, {std::string(80, 'p'), "p" + M}},
        {"254 characters and the mark", 254, {std::string(80, 'p'), std::string(80, 'p'), std::string(80, 'p'),
                                              std::string(14, 'p') + M}},
        {"255 characters leave no room for the mark", 255, {std::string(80, 'p'), std::string(80, 'p'),
                                                            std::string(80, 'p'), std::string(15, 'p')}},
        {"longer ones are cut to 255", 300, {std::string(80, 'p'), std::string(80, 'p'), std::string(80, 'p'),
                                             std::string(15, 'p')}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        texts::clearText(t);
        const int next = texts::writeParagraph(t, 3, text.substr(0, c.length));
        EXPECT_EQ(next, 3 + static_cast<int>(c.lines.size()));
        // The count worked out without writing has to agree with the lines writeParagraph really
        // takes, otherwise room reserved from it would be too small or too large.
        EXPECT_EQ(texts::paragraphLineCount(text.substr(0, c.length)), static_cast<int>(c.lines.size()));
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            const int line = 3 + static_cast<int>(k);
            EXPECT_EQ(trimmed(t, line), c.lines[k]) << "line " << line;
            EXPECT_EQ(t.continues[line], k + 1 < c.lines.size()) << "line " << line;
        }
        // The lines just before and just after the paragraph must stay blank, which would reveal a
        // piece written one line off.
        EXPECT_TRUE(texts::isBlankLine(t, 3 + static_cast<int>(c.lines.size())));
        EXPECT_TRUE(texts::isBlankLine(t, 2));
    }
}

TEST_F(Buffer, AParagraphReplacesTheLinesItLandsOnAndMovesNothing) {
    texts::setLine(t, 1, "garde", false);
    texts::setLine(t, 2, "ancien texte un peu long", true);
    texts::setLine(t, 3, "suite", false);
    EXPECT_EQ(texts::writeParagraph(t, 2, "nouveau"), 3);
    EXPECT_EQ(trimmed(t, 1), "garde");
    EXPECT_EQ(trimmed(t, 2), "nouveau" + M);
    EXPECT_FALSE(t.continues[2]);
    EXPECT_EQ(trimmed(t, 3), "suite");
}

TEST_F(Buffer, APieceAfterLine420IsNotWritten) {
    EXPECT_EQ(texts::writeParagraph(t, 419, std::string(200, 'q')), 422);
    EXPECT_EQ(trimmed(t, 419), std::string(80, 'q'));
    EXPECT_EQ(trimmed(t, 420), std::string(80, 'q'));
    // Nothing beyond the buffer, nothing wrapped to its start.
    EXPECT_TRUE(texts::isBlankLine(t, 1));
}

TEST_F(Buffer, AMarkInAParagraphBecomesABlank) {
    texts::writeParagraph(t, 1, "a" + M + "b");
    EXPECT_EQ(trimmed(t, 1), "a b" + M);
}

TEST_F(Buffer, PutParagraphWritesAtTheImportLineAndAdvancesIt) {
    texts::clearEditorText();
    texts::importLine = 5;
    texts::putParagraph(std::string(100, 'r'));
    texts::putParagraph("ABSENTS :");
    EXPECT_EQ(texts::importLine, 8);
    EXPECT_EQ(trimmed(texts::editorText, 5), std::string(80, 'r'));
    EXPECT_EQ(trimmed(texts::editorText, 6), std::string(20, 'r') + M);
    EXPECT_EQ(trimmed(texts::editorText, 7), "ABSENTS :" + M);
    texts::clearEditorText();
}

// The quorum's shape: a sentence, three lines left, a heading, entries.
std::vector<ImportItem> quorumLike() {
    // The number beside each text is how many lines are left blank after it. The 78 characters and
    // their mark fit one line, and the empty text still takes a line for its mark.
    return {{std::string(100, 's'), 3}, {"ABSENTS :", 0}, {std::string(78, 'e'), 0}, {"", 0}};
}
// Two lines for the sentence, three left blank, then one for each of the other items: 8 in all.
// The limits tested below are worked out from this.
constexpr int QUORUM_LIKE_LINES = 2 + 3 + 1 + 1 + 1;

TEST_F(Buffer, AnImportIntoBlankLinesFillsThemInPlace) {
    texts::setLine(t, 1, "avant", false);
    texts::setLine(t, 20, "après", false);
    ASSERT_TRUE(texts::importItems(t, 3, quorumLike()));
    EXPECT_EQ(trimmed(t, 1), "avant");
    EXPECT_EQ(trimmed(t, 3), std::string(80, 's'));
    EXPECT_EQ(trimmed(t, 4), std::string(20, 's') + M);
    for (int line : {5, 6, 7}) EXPECT_TRUE(texts::isBlankLine(t, line)) << line;
    EXPECT_EQ(trimmed(t, 8), "ABSENTS :" + M);
    EXPECT_EQ(trimmed(t, 9), std::string(78, 'e') + M);
    EXPECT_EQ(trimmed(t, 10), M);
    EXPECT_EQ(trimmed(t, 20), "après") << "nothing moved";
}

TEST_F(Buffer, AnImportOverTextMovesTheFollowingLinesDown) {
    texts::setLine(t, 1, "titre", false);
    texts::setLine(t, 2, "ligne tapée", false);
    texts::setLine(t, 3, "paragraphe qui continue", true);
    texts::setLine(t, 4, "fin" + M, false);
    ASSERT_TRUE(texts::importItems(t, 2, quorumLike()));
    EXPECT_EQ(trimmed(t, 1), "titre");
    EXPECT_EQ(trimmed(t, 2), std::string(80, 's'));
    EXPECT_EQ(trimmed(t, 2 + QUORUM_LIKE_LINES - 1), M);
    EXPECT_EQ(trimmed(t, 2 + QUORUM_LIKE_LINES), "ligne tapée");
    EXPECT_EQ(trimmed(t, 3 + QUORUM_LIKE_LINES), "paragraphe qui continue");
    EXPECT_TRUE(t.continues[3 + QUORUM_LIKE_LINES]) << "the moved lines keep their marks";
    EXPECT_EQ(trimmed(t, 4 + QUORUM_LIKE_LINES), "fin" + M);
}

TEST_F(Buffer, AnImportThatWouldLoseTextIsRefusedWhole) {
    struct Case { const char* what; int at; bool textAtTarget; int textLine; bool done; };
    const Case CASES[] = {
        {"the last lines of the buffer hold text", 10, true, 420 - QUORUM_LIKE_LINES + 1, false},
        {"the buffer has just room", 10, true, 420 - QUORUM_LIKE_LINES, true},
        {"the import would run past line 420", 420 - QUORUM_LIKE_LINES + 2, false, 0, false},
        {"an import that ends on line 420", 420 - QUORUM_LIKE_LINES + 1, false, 0, true},
        {"the same over text: it cannot move down", 420 - QUORUM_LIKE_LINES + 1, true, 0, false},
        {"started at line 419", 419, false, 0, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        texts::clearText(t);
        if (c.textAtTarget) texts::setLine(t, c.at, "ici", false);
        if (c.textLine != 0) texts::setLine(t, c.textLine, "texte", false);
        // A full copy is compared after a refusal, so that even a partly done import or a changed
        // flag is noticed.
        const EditorText before = t;
        EXPECT_EQ(texts::importItems(t, c.at, quorumLike()), c.done);
        if (!c.done) {
            EXPECT_EQ(t.lines, before.lines) << "nothing is written";
            EXPECT_EQ(t.continues, before.continues);
        } else {
            EXPECT_EQ(trimmed(t, c.at), std::string(80, 's'));
        }
    }
}

TEST_F(Buffer, RemovingAndInsertingLinesMoveTheirMarksWithThem) {
    // Even lines are flagged as continuing and odd ones are not, so a flag that failed to move
    // with its line shows up as the wrong parity.
    for (int line = 1; line <= texts::EDITOR_LINE_COUNT; ++line)
        texts::setLine(t, line, "l" + std::to_string(line), line % 2 == 0);
    texts::removeLine(t, 1);
    EXPECT_EQ(trimmed(t, 1), "l2");
    EXPECT_TRUE(t.continues[1]);
    EXPECT_EQ(trimmed(t, 419), "l420");
    EXPECT_TRUE(texts::isBlankLine(t, 420));
    EXPECT_FALSE(t.continues[420]);

    texts::insertBlankLine(t, 1);
    EXPECT_TRUE(texts::isBlankLine(t, 1));
    EXPECT_FALSE(t.continues[1]);
    EXPECT_EQ(trimmed(t, 2), "l2");
    EXPECT_TRUE(t.continues[2]);
    EXPECT_EQ(trimmed(t, 420), "l420");

    texts::removeLine(t, 420);
    EXPECT_TRUE(texts::isBlankLine(t, 420));
    // At the last line there is nothing below to move: removing leaves it blank, and inserting
    // pushes its text out of the buffer.
    texts::setLine(t, 420, "dernière", false);
    texts::insertBlankLine(t, 420);
    EXPECT_TRUE(texts::isBlankLine(t, 420));
}

TEST_F(Buffer, CharactersMoveWithinTheirLineOnly) {
    const std::string full = "A" + std::string(78, '-') + "Z";
    texts::setLine(t, 1, full, false);
    texts::setLine(t, 2, "suite", false);
    texts::insertChar(t, 1, 1, '>');
    EXPECT_EQ(texts::lineText(t, 1), ">A" + std::string(78, '-')) << "column 80 is lost";
    texts::deleteChar(t, 1, 1);
    EXPECT_EQ(texts::lineText(t, 1), "A" + std::string(78, '-') + " ");
    texts::deleteChar(t, 1, 80);
    texts::putChar(t, 1, 80, 'Y');
    EXPECT_EQ(texts::lineText(t, 1).back(), 'Y');
    EXPECT_EQ(trimmed(t, 2), "suite") << "lines are never joined";
}

TEST_F(Buffer, LastNonBlankLineSearchesFromTheEnd) {
    EXPECT_EQ(texts::lastNonBlankLine(t), 1);
    EXPECT_TRUE(texts::isAllBlank(t));
    texts::setLine(t, 1, "x", false);
    EXPECT_EQ(texts::lastNonBlankLine(t), 1);
    EXPECT_FALSE(texts::isAllBlank(t));
    texts::setLine(t, 420, M, false);
    EXPECT_EQ(texts::lastNonBlankLine(t), 420) << "a mark is not a blank";
    EXPECT_EQ(texts::trimTrailingBlanks("   "), "");
    EXPECT_EQ(texts::trimTrailingBlanks(" a b  "), " a b");
}

}  // namespace
