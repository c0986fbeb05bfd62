// The editor's text file format, and its disk steps.
#include "texts/text_file.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "data/fic_file.hpp"
#include "platform/cp437.hpp"
#include "platform/whole_files.hpp"

namespace texts {

namespace {

constexpr char CTRL_Z = '\x1A';
constexpr char CR = '\r', LF = '\n';
constexpr std::string_view CR_LF = "\r\n";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
// Far more than 419 lines of text can hold, short of a file of blanks.
constexpr std::size_t READ_LIMIT = 8 * 1024 * 1024;

// Code point to CP437 byte for everything above ASCII, sorted for a binary search.
struct Reverse { char32_t cp; unsigned char byte; };
constexpr std::size_t REVERSE_COUNT = 128 + 31 + 1;
constexpr std::array<Reverse, REVERSE_COUNT> REVERSE = [] {
    std::array<Reverse, REVERSE_COUNT> r{};
    std::size_t n = 0;
    for (int b = 1; b < 256; ++b) {
        if (b >= 0x20 && b < 0x7F) continue;
        r[n++] = {cp437::TO_UNICODE[static_cast<std::size_t>(b)], static_cast<unsigned char>(b)};
    }
    std::sort(r.begin(), r.end(), [](const Reverse& a, const Reverse& b) { return a.cp < b.cp; });
    return r;
}();

// The CP437 byte of a code point read from a UTF-8 file; false when it has
// none.  The symbols CP437 draws at the line ends and the end-of-file mark
// (U+25D9, U+266A, U+2192) have no form either: saved, such a byte would end
// the line or the whole text there.
bool toCp437(char32_t cp, unsigned char& out) {
    if (cp < 0x80) {   // ASCII, control characters included, stays as it is
        // The bytes end at the first Ctrl-Z, so only a malformed (overlong)
        // sequence after a byte-order mark gives one here.
        if (static_cast<char>(cp) == CTRL_Z) return false;
        out = static_cast<unsigned char>(cp);
        return true;
    }
    const auto it = std::lower_bound(REVERSE.begin(), REVERSE.end(), cp,
                                     [](const Reverse& r, char32_t v) { return r.cp < v; });
    if (it == REVERSE.end() || it->cp != cp) return false;
    const char byte = static_cast<char>(it->byte);
    if (byte == LF || byte == CR || byte == CTRL_Z) return false;
    out = it->byte;
    return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        if (b >= 0xC2 && b <= 0xDF) extra = 1, min = 0x80;
        else if (b >= 0xE0 && b <= 0xEF) extra = 2, min = 0x800;
        else if (b >= 0xF0 && b <= 0xF4) extra = 3, min = 0x10000;
        else return false;
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        char32_t cp = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool hasHighBytes(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string fromUtf8(std::string_view s, bool& unmapped) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t cp = cp437::decodeUtf8(s, i);
        unsigned char b = 0;
        if (cp == 0xFFFD || !toCp437(cp, b)) {
            unmapped = true;
            b = static_cast<unsigned char>(BLANK);
        }
        out.push_back(static_cast<char>(b));
    }
    return out;
}

// One file line into the buffer from `line` on; returns the next free line,
// or 0 when the buffer was full before the whole file line was stored.
int storeFileLine(EditorText& text, int line, std::string_view fileLine) {
    std::string chars(fileLine);
    std::replace(chars.begin(), chars.end(), LINE_END_MARK, BLANK);
    chars.resize(trimTrailingBlanks(chars).size());
    chars.push_back(LINE_END_MARK);
    const std::size_t pieces = (chars.size() + EDITOR_LINE_WIDTH - 1) / EDITOR_LINE_WIDTH;
    for (std::size_t k = 0; k < pieces; ++k, ++line) {
        if (line > TEXT_LOAD_MAX_LINES) return 0;
        const std::string_view piece = std::string_view(chars).substr(k * EDITOR_LINE_WIDTH, EDITOR_LINE_WIDTH);
        setLine(text, line, piece, k + 1 < pieces);
    }
    return line;
}

std::string blanked(std::string_view chars) {
    std::string out(chars);
    std::replace(out.begin(), out.end(), LINE_END_MARK, BLANK);
    return out;
}

}  // namespace

void parseText(std::string_view bytes, EditorText& text, ReadNotes& notes) {
    clearText(text);
    notes = {};
    const std::size_t end = bytes.find(CTRL_Z);
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);

    std::string converted;
    const bool bom = bytes.substr(0, UTF8_BOM.size()) == UTF8_BOM;
    if (bom) bytes.remove_prefix(UTF8_BOM.size());
    if (bom || (hasHighBytes(bytes) && isValidUtf8(bytes))) {
        notes.fromUtf8 = true;
        converted = fromUtf8(bytes, notes.unmapped);
        bytes = converted;
    }

    int line = 1;
    std::size_t pos = 0;
    do {
        std::size_t stop = pos;
        while (stop < bytes.size() && bytes[stop] != CR && bytes[stop] != LF) ++stop;
        if (line > TEXT_LOAD_MAX_LINES) {
            notes.cut = true;
            return;
        }
        line = storeFileLine(text, line, bytes.substr(pos, stop - pos));
        if (line == 0) {
            notes.cut = true;
            return;
        }
        pos = stop;
        if (pos < bytes.size()) pos += (bytes[pos] == CR && pos + 1 < bytes.size() && bytes[pos + 1] == LF) ? 2u : 1u;
    } while (pos < bytes.size());
}

ParsedText parseText(std::string_view bytes) {
    ParsedText parsed;
    parseText(bytes, parsed.text, parsed.notes);
    return parsed;
}

std::string formatText(const EditorText& text) {
    std::string out;
    if (isAllBlank(text)) return out;
    const int last = lastNonBlankLine(text);
    out.reserve(static_cast<std::size_t>(last) * (EDITOR_LINE_WIDTH + 2));
    for (int line = 1; line <= last; ++line) {
        const std::string_view chars = lineText(text, line);
        const std::string_view trimmed = trimTrailingBlanks(chars);
        if (!trimmed.empty() && trimmed.back() == LINE_END_MARK) {
            out += blanked(trimmed.substr(0, trimmed.size() - 1));
            out += CR_LF;
        } else if (text.continues[static_cast<std::size_t>(line)] && line < last) {
            out += blanked(chars);
        } else {
            out += blanked(trimmed);
            out += CR_LF;
        }
    }
    return out;
}

std::string minutesAppendBytes(const EditorText& text) {
    if (isAllBlank(text)) return {};
    std::string out(MINUTES_SEPARATOR);
    out += CR_LF;
    out += formatText(text);
    return out;
}

bool readTextFile(std::string_view path) {
    std::string bytes;
    bool cut = false;
    clearEditorText();
    if (!dosfs::readWholeFile(path, bytes, READ_LIMIT, cut)) return false;
    if (cut) {
        // Half a UTF-8 character at the cut would make the file look like CP437.
        std::size_t k = bytes.size();
        for (int back = 0; k > 0 && back < 3 && (static_cast<unsigned char>(bytes[k - 1]) & 0xC0) == 0x80; ++back) --k;
        if (k > 0 && static_cast<unsigned char>(bytes[k - 1]) >= 0xC0) bytes.resize(k - 1);
    }
    parseText(bytes, editorText, editorTextNotes);
    editorTextNotes.cut = editorTextNotes.cut || cut;
    return true;
}

bool writeTextFile(std::string_view path, std::string_view backupPath) {
    const std::string bytes = formatText(editorText);
    return data::writeFileSafely(path, backupPath, [&](dosfs::TextFile& file) { file.write(bytes); });
}

bool appendTextToFile(std::string_view path) {
    const std::string bytes = minutesAppendBytes(editorText);
    if (bytes.empty()) return true;
    return dosfs::appendDurably(path, bytes);
}

std::string textBackupExtension(std::string_view extension) {
    return ".B" + std::string(extension.substr(0, std::min<std::size_t>(extension.size(), 2)));
}

}  // namespace texts
