// The editor's text file format: what each kind of buffer line writes, what
// each kind of file line reads into, the minutes append, and round trips of
// hand-made files.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "tests/support/run_script.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_file.hpp"

namespace {

namespace fs = std::filesystem;
using texts::EditorText;
using texts::LINE_END_MARK;

// Built from the source directory given at compile time, so the sample files are found whatever
// directory the test runs in.
const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "texts_data";

// One buffer line as a test case writes it. Numbers start at 1, and continues means that the text
// runs on into the next buffer line with no line end between them.
struct Line {
    int number;
    std::string chars;
    bool continues = false;
};

EditorText bufferOf(std::initializer_list<Line> lines) {
    EditorText t;
    texts::clearText(t);
    for (const Line& l : lines) texts::setLine(t, l.number, l.chars, l.continues);
    return t;
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }
const std::string M(1, LINE_END_MARK);
// Fills a buffer line to its last column, which leaves no room for a mark.
const std::string X80 = repeat('x', 80);

// Bytes shown with their control characters spelled out, for messages.
std::string visible(const std::string& s) {
    std::string out;
    // The loop variable is unsigned so that byte 255 compares equal to 0xFF; as a signed char it
    // would be -1 and pass through unspelled.
    for (unsigned char c : s) {
        if (c == '\r') out += "<CR>";
        else if (c == '\n') out += "<LF>";
        else if (c == 0xFF) out += "<FF>";
        else out += static_cast<char>(c);
    }
    return out;
}

// The initializer_list only refers to its elements. Their array lives as long as the CASES array
// that is initialised with it, so a FormatCase copied out of the test would be left with a
// dangling list.
struct FormatCase {
    const char* what;
    std::initializer_list<Line> lines;
    std::string bytes;
};

// The last mark decides where a file line ends, if only blanks follow it: blanks before it are
// kept and earlier marks turn into blanks. With other text after the mark, or with no mark,
// trailing blanks are dropped instead. A continued line adds all its 80 characters and no line
// end, unless it is the last one written; then it is trimmed and ended like a typed line.
TEST(TextFormat, EachKindOfLineWritesItsBytes) {
    const FormatCase CASES[] = {
        {"a marked line ends its file line at the mark", {{1, "Ordre du jour" + M}}, "Ordre du jour\r\n"},
        {"blanks before the mark are kept", {{1, "abc  " + M}}, "abc  \r\n"},
        {"a line holding only the mark is an empty line", {{1, "a" + M}, {2, M}, {3, "b" + M}}, "a\r\n\r\nb\r\n"},
        {"two typed lines stay two lines", {{1, "Premier point"}, {2, "Second point"}},
         "Premier point\r\nSecond point\r\n"},
        {"trailing blanks of a typed line go", {{1, "Premier   "}}, "Premier\r\n"},
        {"a blank line between typed lines is an empty line", {{1, "a"}, {3, "b"}}, "a\r\n\r\nb\r\n"},
        {"a continued line gives its 80 characters and no line end", {{1, X80, true}, {2, "fin" + M}},
         X80 + "fin\r\n"},
        {"a continued line ending in a blank keeps it", {{1, repeat('y', 79) + " ", true}, {2, "mot" + M}},
         repeat('y', 79) + " mot\r\n"},
        {"a paragraph over three lines is one file line", {{1, X80, true}, {2, X80, true}, {3, "z" + M}},
         X80 + X80 + "z\r\n"},
        {"the last line written ends its file line even when it continues", {{1, "a"}, {2, "bc   ", true}},
         "a\r\nbc\r\n"},
        {"text after a mark is kept, the mark as a blank", {{1, "ab" + M + "cd"}}, "ab cd\r\n"},
        {"only the last mark ends the line", {{1, "ab" + M + "cd" + M + "   "}}, "ab cd\r\n"},
        {"a mark inside a continued line is a blank", {{1, "a" + M + repeat('q', 78), true}, {2, "r" + M}},
         "a " + repeat('q', 78) + "r\r\n"},
        {"a text held only on line 1 is written", {{1, "Seul"}}, "Seul\r\n"},
        {"lines after the last non-blank one are not written", {{1, "a" + M}, {5, "   "}}, "a\r\n"},
        {"a mark alone on line 1 is an empty line", {{1, M}}, "\r\n"},
        {"an all-blank buffer writes nothing", {}, ""},
    };
    for (const FormatCase& c : CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visible(texts::formatText(bufferOf(c.lines))), visible(c.bytes));
    }
}

TEST(TextFormat, LineFourHundredTwentyIsWrittenToo) {
    // The literal is split because b is a hex digit and would otherwise be taken into the escape
    // \x82.
    EditorText t = bufferOf({{1, "d\x82" "but"}, {420, "fin"}});
    const std::string bytes = texts::formatText(t);
    // Five characters and CR LF make 7 bytes.
    EXPECT_EQ(bytes.substr(0, 7), "d\x82" "but\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "fin\r\n");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 420);
}

struct ParseCase {
    const char* what;
    std::string bytes;
    std::vector<Line> lines;   // every line read, in order from line 1
};

TEST(TextFormat, EachKindOfFileLineReadsIntoTheBuffer) {
    const ParseCase CASES[] = {
        {"CR LF ends a line; the last line end starts no line", "abc\r\ndef\r\n", {{1, "abc" + M}, {2, "def" + M}}},
        {"LF alone ends a line", "abc\ndef", {{1, "abc" + M}, {2, "def" + M}}},
        {"CR alone ends a line", "abc\rdef\r", {{1, "abc" + M}, {2, "def" + M}}},
        {"LF then CR is two line ends", "a\n\rb", {{1, "a" + M}, {2, M}, {3, "b" + M}}},
        {"an empty line holds only the mark", "abc\r\n\r\ndef", {{1, "abc" + M}, {2, M}, {3, "def" + M}}},
        {"an empty file gives line 1 with the mark", "", {{1, M}}},
        {"a lone line end is one empty line", "\r\n", {{1, M}}},
        {"trailing blanks go before the mark", "abc   \r\n", {{1, "abc" + M}}},
        {"a 15-character line has its mark in column 16", repeat('f', 15) + "\r\n", {{1, repeat('f', 15) + M}}},
        {"a 79-character line has its mark in column 80", repeat('s', 79), {{1, repeat('s', 79) + M}}},
        {"an 80-character line continues onto a line of the mark", X80 + "\r\n", {{1, X80, true}, {2, M}}},
        {"a long line is spread, not cut", X80 + X80 + "tail\r\nnext",
         {{1, X80, true}, {2, X80, true}, {3, "tail" + M}, {4, "next" + M}}},
        {"byte 255 is read as a blank", "a\xFF" "b", {{1, "a b" + M}}},
        {"byte 1Ah ends the file", "abc\r\n\x1A" "def\r\n", {{1, "abc" + M}}},
        {"control characters other than line ends stay", "a\tb\x0C", {{1, "a\tb\x0C" + M}}},
        {"a CP437 file reads unchanged", "S\x82" "ance \x85 huis clos", {{1, "S\x82" "ance \x85 huis clos" + M}}},
    };
    for (const ParseCase& c : CASES) {
        SCOPED_TRACE(c.what);
        const texts::ParsedText parsed = texts::parseText(c.bytes);
        const EditorText expected = [&] {
            EditorText t;
            texts::clearText(t);
            for (const Line& l : c.lines) texts::setLine(t, l.number, l.chars, l.continues);
            return t;
        }();
        // The whole buffer is compared, not just the listed lines, so text that strays further
        // down is caught too. A failed ASSERT leaves the test function, and the cases after it are
        // not run.
        for (int n = 1; n <= texts::EDITOR_LINE_COUNT; ++n) {
            ASSERT_EQ(visible(std::string(texts::lineText(parsed.text, n))), visible(std::string(texts::lineText(expected, n))))
                << "line " << n;
            ASSERT_EQ(parsed.text.continues[n], expected.continues[n]) << "line " << n;
        }
        EXPECT_FALSE(parsed.notes.cut);
        // Plain ASCII does not count as UTF-8, and neither do CP437 accents such as 82h, which
        // cannot start a UTF-8 character.
        EXPECT_FALSE(parsed.notes.fromUtf8);
        EXPECT_FALSE(parsed.notes.unmapped);
    }
}

// Every line gets the ending, the last one included. A case that needs an open last line appends
// it by hand, as numberedLines(418) + "ligne 419" does.
std::string numberedLines(int count, std::string_view end = "\r\n") {
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes += "ligne " + std::to_string(i) + std::string(end);
    return bytes;
}

TEST(TextFormat, AFileLongerThanTheBufferIsReadUpToItsCapacity) {
    struct Case { const char* what; std::string bytes; bool cut; std::string line419; };
    const Case CASES[] = {
        {"419 lines fit", numberedLines(419), false, "ligne 419" + M},
        {"419 lines without the last line end fit", numberedLines(418) + "ligne 419", false, "ligne 419" + M},
        {"420 lines do not", numberedLines(420), true, "ligne 419" + M},
        {"500 lines load their first 419", numberedLines(500), true, "ligne 419" + M},
        {"a long line across line 419", numberedLines(418) + X80 + X80 + "\r\n", true, X80},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        const texts::ParsedText parsed = texts::parseText(c.bytes);
        EXPECT_EQ(parsed.notes.cut, c.cut);
        // Seven characters, the mark and 72 blanks make up the full 80 columns.
        EXPECT_EQ(texts::lineText(parsed.text, 1), "ligne 1" + M + repeat(' ', 72));
        EXPECT_EQ(texts::trimTrailingBlanks(texts::lineText(parsed.text, 419)), c.line419);
        EXPECT_TRUE(texts::isBlankLine(parsed.text, 420)) << "reading never fills line 420";
    }
}

// A byte-order mark, or valid UTF-8 with characters above 127, makes the file UTF-8. A character
// without a CP437 form becomes one blank however many bytes it took: the three bytes of the euro
// sign between two blanks give three blanks in "10   net". A non-breaking space also becomes a
// blank but does not set the unmapped note.
TEST(TextFormat, AUtf8FileIsConvertedAndItsUnmappedCharactersBlanked) {
    struct Case { const char* what; std::string bytes; std::string line1; bool unmapped; };
    const Case CASES[] = {
        {"with a byte-order mark", "\xEF\xBB\xBFS\xC3\xA9" "ance\r\n", "S\x82" "ance" + M, false},
        {"a mark alone makes even ASCII UTF-8", "\xEF\xBB\xBF" "abc", "abc" + M, false},
        {"valid UTF-8 with accents", "d\xC3\xA9j\xC3\xA0 vu", "d\x82j\x85 vu" + M, false},
        {"box drawing and Greek have their CP437 form", "\xE2\x95\x94\xCE\xB1", "\xC9\xE0" + M, false},
        {"a non-breaking space is a blank", "a\xC2\xA0" "b", "a b" + M, false},
        {"the euro sign has no CP437 form", "10 \xE2\x82\xAC net", "10   net" + M, true},
        {"nor has a character past the basic plane", "x\xF0\x9F\x98\x80y", "x y" + M, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        const texts::ParsedText parsed = texts::parseText(c.bytes);
        EXPECT_TRUE(parsed.notes.fromUtf8);
        EXPECT_EQ(parsed.notes.unmapped, c.unmapped);
        EXPECT_EQ(visible(std::string(texts::trimTrailingBlanks(texts::lineText(parsed.text, 1)))), visible(c.line1));
    }
    // Bytes above 127 that are not valid UTF-8 are CP437.
    for (const std::string bytes : {"caf\x82", "\xC3", "\xC3\x28", "\xE0\x80\xAF", "\xED\xA0\x80"}) {
        // Each sample breaks UTF-8 in its own way: a continuation byte with no lead, a lead with
        // nothing after it, a lead followed by a plain character, an overlong form and a
        // surrogate. The bytes must come through unchanged.
        const texts::ParsedText parsed = texts::parseText(bytes);
        EXPECT_FALSE(parsed.notes.fromUtf8) << visible(bytes);
        EXPECT_EQ(texts::trimTrailingBlanks(texts::lineText(parsed.text, 1)), bytes + M);
    }
}

TEST(TextFormat, ReadingAndWritingAgainGivesTheSameFile) {
    for (const char* name : {"MODELE.PRO", "CLOTURE.FIN", "LONGUES.VOT"}) {
        SCOPED_TRACE(name);
        const std::string bytes = testsupport::readWholeFile(DATA / name);
        ASSERT_FALSE(bytes.empty());
        const texts::ParsedText parsed = texts::parseText(bytes);
        EXPECT_FALSE(parsed.notes.cut || parsed.notes.fromUtf8 || parsed.notes.unmapped);
        // This holds only for files already in the form the editor writes. A sample with bare LF
        // line ends, blanks before a line end or more than 419 buffer lines would come back
        // different.
        EXPECT_EQ(visible(texts::formatText(parsed.text)), visible(bytes));
    }
}

TEST(TextFormat, TheMinutesGetTheSeparatorThenTheText) {
    const EditorText t = bufferOf({{1, "Fin de s\x82" "ance" + M}});
    // LF CR, ten asterisks and LF CR make 14 bytes. The pairs are in the reverse order of the CR
    // LF that ends text lines, so they must not be exchanged for it.
    EXPECT_EQ(texts::MINUTES_SEPARATOR, std::string_view("\x0A\x0D**********\x0A\x0D", 14));
    EXPECT_EQ(visible(texts::minutesAppendBytes(t)), visible("\n\r**********\n\r\r\nFin de s\x82" "ance\r\n"));
    EXPECT_EQ(texts::minutesAppendBytes(bufferOf({})), "") << "nothing at all, not even the separator";
    EXPECT_EQ(visible(texts::minutesAppendBytes(bufferOf({{1, "Seul"}}))), visible("\n\r**********\n\r\r\nSeul\r\n"));
}

// The backup extension is a B followed by the first two letters of the text's own, so PRO gives
// BPR. The four kinds thus get four different backups, none of them BAK.
TEST(TextFormat, TextBackupsNeverTakeTheCoownershipFilesName) {
    struct Case { const char* ext; const char* backup; };
    for (const Case c : {Case{"PRO", ".BPR"}, Case{"VOT", ".BVO"}, Case{"FIN", ".BFI"}, Case{"AID", ".BAI"}})
        EXPECT_EQ(texts::textBackupExtension(c.ext), c.backup) << c.ext;
}

}  // namespace
