#pragma once
// The one text buffer every meeting text is written in: 420 lines of exactly
// 80 CP437 characters.  LINE_END_MARK (character 255) marks where a line of
// the text file ends; besides the characters, each line remembers whether it
// continues on the next one (a paragraph imported or read from a file and
// spread over several lines, or a line that typing ran past column 80), so
// that saving writes a paragraph back as one file line and two lines typed
// one under the other as two.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace texts {

inline constexpr int EDITOR_LINE_COUNT = 420;
inline constexpr int EDITOR_LINE_WIDTH = 80;
inline constexpr int TEXT_LOAD_MAX_LINES = 419;   // reading never fills line 420
inline constexpr int PARAGRAPH_MAX = 255;         // longest paragraph putParagraph takes
inline constexpr char LINE_END_MARK = '\xFF';
inline constexpr char BLANK = ' ';

using EditorLine = std::array<char, EDITOR_LINE_WIDTH>;

struct EditorText {
    std::array<EditorLine, EDITOR_LINE_COUNT + 1> lines;   // 1..420; index 0 unused
    std::array<bool, EDITOR_LINE_COUNT + 1> continues;    // no line end after this line
};

// The shared buffer; it lives for the whole run and keeps its text from one
// use of the editor to the next until a caller clears or reloads it.
extern EditorText editorText;

// What reading a file into the buffer had to tell: the editor shows it in
// its boxes when it starts on that text.
struct ReadNotes {
    bool cut = false;          // the file held more than the buffer: only its first lines were read
    bool fromUtf8 = false;     // the file was UTF-8 and was converted
    bool unmapped = false;     // characters without CP437 form became blanks
};
// The notes of the file read into editorText; clearEditorText forgets them.
extern ReadNotes editorTextNotes;
// The line putParagraph writes next (1..421; past 420 nothing is written).
extern int importLine;

void clearText(EditorText& text);
void clearEditorText();   // all 420 lines blank, no notes

std::string_view lineText(const EditorText& text, int line);   // the 80 characters
bool isBlankLine(const EditorText& text, int line);            // 80 blanks
// The highest line that is not blank; 1 when every line is blank.
int lastNonBlankLine(const EditorText& text);
bool isAllBlank(const EditorText& text);
std::string_view trimTrailingBlanks(std::string_view text);

// Line operations; lines keep exactly 80 characters.
void setLine(EditorText& text, int line, std::string_view chars, bool continues);   // padded or cut to 80
void blankLine(EditorText& text, int line);
void removeLine(EditorText& text, int line);   // the following lines move up; line 420 becomes blank
void insertBlankLine(EditorText& text, int line);   // the line and the following move down; line 420 is lost
void deleteChar(EditorText& text, int line, int column);   // the rest moves left, a blank enters at 80
void putChar(EditorText& text, int line, int column, char c);
void insertChar(EditorText& text, int line, int column, char c);   // the character in column 80 is lost

// How many lines a paragraph takes once its mark is added (at least one).
int paragraphLineCount(std::string_view paragraph);

// Writes one paragraph from `at` on: the text (at most PARAGRAPH_MAX
// characters, a character 255 in it made a blank) followed by LINE_END_MARK
// when there is room for it, cut into pieces of 80, the last one padded; every
// piece but the last continues on the next line.  The lines are replaced;
// pieces past line 420 are not written.  Returns the line after the last piece.
int writeParagraph(EditorText& text, int at, std::string_view paragraph);

// writeParagraph on editorText at importLine, which it advances.
void putParagraph(std::string_view paragraph);

// What an import writes: paragraphs, each followed by some lines that are
// left as they are (blank lines when the import had to make room).
struct ImportItem {
    std::string paragraph;
    int linesLeftAfter = 0;
};

// Imports never overwrite text: when lines at..at+n-1 (n the lines the items
// take) are all blank the items are written there; otherwise the lines from
// `at` move down by n, which needs the last n lines of the buffer blank.  When
// neither is possible nothing is written and the answer is false.
bool importItems(EditorText& text, int at, std::span<const ImportItem> items);

}  // namespace texts
