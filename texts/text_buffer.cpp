// The editor's buffer and the line operations every text step shares.
#include "texts/text_buffer.hpp"

#include <algorithm>

namespace texts {

// Keeps a fixed-size text as two parallel arrays, characters and continuation flags, and shifts
// both together so that the pieces of a paragraph stay linked when lines move. Edits aimed at a
// line or column out of range leave the text alone. Paragraphs are cut into lines through setLine,
// and an import counts its lines and secures its room before it writes anything. importLine is
// shared state that putParagraph advances; clearing the buffer does not set it back.
EditorText editorText = [] {
    EditorText t;
    clearText(t);
    return t;
}();
int importLine = 1;
ReadNotes editorTextNotes;

namespace {

// A compile-time constant, so it is ready when the initialiser of editorText calls clearText
// before main starts.
constexpr EditorLine BLANK_LINE = [] {
    EditorLine l{};
    l.fill(BLANK);
    return l;
}();

bool validLine(int line) { return line >= 1 && line <= EDITOR_LINE_COUNT; }
bool validColumn(int column) { return column >= 1 && column <= EDITOR_LINE_WIDTH; }

EditorLine& lineAt(EditorText& text, int line) { return text.lines[static_cast<std::size_t>(line)]; }

}  // namespace

void clearText(EditorText& text) {
    text.lines.fill(BLANK_LINE);
    text.continues.fill(false);
}

void clearEditorText() {
    clearText(editorText);
    editorTextNotes = {};
}

std::string_view lineText(const EditorText& text, int line) {
    // A line outside 1..420 reads as blank, so callers need no range check of their own.
    if (!validLine(line)) return {BLANK_LINE.data(), BLANK_LINE.size()};
    const EditorLine& l = text.lines[static_cast<std::size_t>(line)];
    return {l.data(), l.size()};
}

bool isBlankLine(const EditorText& text, int line) { return lineText(text, line) == std::string_view(BLANK_LINE.data(), BLANK_LINE.size()); }

int lastNonBlankLine(const EditorText& text) {
    for (int line = EDITOR_LINE_COUNT; line > 1; --line)
        if (!isBlankLine(text, line)) return line;
    return 1;
}

bool isAllBlank(const EditorText& text) { return lastNonBlankLine(text) == 1 && isBlankLine(text, 1); }

std::string_view trimTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(BLANK);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

void setLine(EditorText& text, int line, std::string_view chars, bool continues) {
    if (!validLine(line)) return;
    EditorLine& l = lineAt(text, line);
    // Text over 80 characters is cut here; shorter text is padded below, so nothing of the old
    // line remains.
    const std::size_t n = std::min(chars.size(), l.size());
    std::copy_n(chars.data(), n, l.begin());
    std::fill(l.begin() + static_cast<std::ptrdiff_t>(n), l.end(), BLANK);
    text.continues[static_cast<std::size_t>(line)] = continues;
}

void blankLine(EditorText& text, int line) { setLine(text, line, {}, false); }

void removeLine(EditorText& text, int line) {
    if (!validLine(line)) return;
    const auto at = static_cast<std::ptrdiff_t>(line);
    std::move(text.lines.begin() + at + 1, text.lines.end(), text.lines.begin() + at);
    std::move(text.continues.begin() + at + 1, text.continues.end(), text.continues.begin() + at);
    // After the shift the last line still holds its old characters and flag, now also present one
    // line higher, so it has to be blanked.
    blankLine(text, EDITOR_LINE_COUNT);
}

void insertBlankLine(EditorText& text, int line) {
    if (!validLine(line)) return;
    const auto at = static_cast<std::ptrdiff_t>(line);
    // The ranges overlap and move towards the end, so copying must start from the last line; a
    // forward move would repeat the first line downwards.
    std::move_backward(text.lines.begin() + at, text.lines.end() - 1, text.lines.end());
    std::move_backward(text.continues.begin() + at, text.continues.end() - 1, text.continues.end());
    blankLine(text, line);
}

void deleteChar(EditorText& text, int line, int column) {
    if (!validLine(line) || !validColumn(column)) return;
    EditorLine& l = lineAt(text, line);
    // Columns are 1-based, so begin() + column is the cell to the right of the deleted one. At
    // column 80 the range is empty and only the blank is written.
    std::move(l.begin() + column, l.end(), l.begin() + column - 1);
    l.back() = BLANK;
}

void putChar(EditorText& text, int line, int column, char c) {
    if (!validLine(line) || !validColumn(column)) return;
    lineAt(text, line)[static_cast<std::size_t>(column - 1)] = c;
}

void insertChar(EditorText& text, int line, int column, char c) {
    if (!validLine(line) || !validColumn(column)) return;
    EditorLine& l = lineAt(text, line);
    std::move_backward(l.begin() + column - 1, l.end() - 1, l.end());
    l[static_cast<std::size_t>(column - 1)] = c;
}

// The mark can cost a line of its own: 79 characters make 80 and take 1 line, 80 make 81 and take
// 2. An empty paragraph takes 1 line, and one of 255 gets no mark and takes 4.
int paragraphLineCount(std::string_view paragraph) {
    std::size_t length = std::min<std::size_t>(paragraph.size(), PARAGRAPH_MAX);
    if (length < PARAGRAPH_MAX) ++length;   // the mark
    return std::max(1, static_cast<int>((length + EDITOR_LINE_WIDTH - 1) / EDITOR_LINE_WIDTH));
}

int writeParagraph(EditorText& text, int at, std::string_view paragraph) {
    std::string full(paragraph.substr(0, std::min<std::size_t>(paragraph.size(), PARAGRAPH_MAX)));
    // Must come before the mark is added, or the mark itself would be blanked.
    std::replace(full.begin(), full.end(), LINE_END_MARK, BLANK);
    if (full.size() < PARAGRAPH_MAX) full.push_back(LINE_END_MARK);
    const int pieces = paragraphLineCount(paragraph);
    for (int k = 0; k < pieces; ++k, ++at) {
        // Skips rather than stops, so `at` still advances and the returned line counts the pieces
        // that did not fit.
        if (!validLine(at)) continue;
        const std::size_t start = static_cast<std::size_t>(k) * EDITOR_LINE_WIDTH;
        const std::string_view piece = std::string_view(full).substr(std::min(start, full.size()), EDITOR_LINE_WIDTH);
        setLine(text, at, piece, k + 1 < pieces);
    }
    return at;
}

void putParagraph(std::string_view paragraph) {
    importLine = writeParagraph(editorText, importLine, paragraph);
}

bool importItems(EditorText& text, int at, std::span<const ImportItem> items) {
    int needed = 0;
    for (const ImportItem& item : items) needed += paragraphLineCount(item.paragraph) + std::max(item.linesLeftAfter, 0);
    // With no items there is nothing to do, which counts as success even when `at` is out of
    // range.
    if (!validLine(at) || needed == 0) return needed == 0;
    const int last = at + needed - 1;
    if (last > EDITOR_LINE_COUNT) return false;
    bool targetBlank = true;
    for (int line = at; line <= last && targetBlank; ++line) targetBlank = isBlankLine(text, line);
    // The insertions push the last `needed` lines out of the buffer, so these must be blank: with
    // 3 lines needed, 418 to 420 are checked. The check comes before the first insertion so that a
    // refusal changes nothing.
    if (!targetBlank) {
        // Room is made at the end of the buffer, never by dropping text.
        for (int line = EDITOR_LINE_COUNT - needed + 1; line <= EDITOR_LINE_COUNT; ++line)
            if (!isBlankLine(text, line)) return false;
        for (int k = 0; k < needed; ++k) insertBlankLine(text, at);
    }
    int line = at;
    for (const ImportItem& item : items) {
        line = writeParagraph(text, line, item.paragraph);
        // These lines are already blank, found so or just inserted; only a leftover continuation
        // flag has to be cleared.
        for (int k = 0; k < item.linesLeftAfter; ++k, ++line) text.continues[static_cast<std::size_t>(line)] = false;
    }
    return true;
}

}  // namespace texts
