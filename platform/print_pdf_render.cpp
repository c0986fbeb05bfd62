// The pages of a print job written as PDF by hand: one embedded font (a
// subset of the TrueType file, with the map back to Unicode that keeps the
// text searchable), one compressed content stream per page.  The font file
// is read once, straight from its path, so every machine draws with the
// same glyphs whatever font configuration it has.
#include "platform/print_pdf.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/cp437.hpp"
#include "platform/truetype.hpp"

#ifndef TALMEDOR_PDF_FONT
// The build may define another path. loadedFont opens this one and fontPath reports the same one,
// so both follow the definition.
#define TALMEDOR_PDF_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

namespace printpdf {

namespace {

constexpr double PT_PER_MM = 72.0 / 25.4;
constexpr double A4_WIDTH_MM = 210, A4_HEIGHT_MM = 297;
constexpr double PT_PER_H_UNIT = 72.0 / escp::H_UNITS_PER_INCH;
constexpr double PT_PER_V_UNIT = 72.0 / escp::V_UNITS_PER_INCH;
constexpr double MM_PER_H_UNIT = 25.4 / escp::H_UNITS_PER_INCH;
constexpr double MM_PER_V_UNIT = 25.4 / escp::V_UNITS_PER_INCH;
// Where the base line sits in a character's height: the descenders keep to the cell.
constexpr double BASELINE = 0.76;

// The text's box on a page: the margin at the sides, a little more at the
// top (accents stand above their line), and the footer below the box.
constexpr double BOX_LEFT_MM = MARGIN_MM, BOX_WIDTH_MM = A4_WIDTH_MM - 2 * MARGIN_MM;
// The box is 184 mm wide and 261.5 mm high (14.5 to 276). The footer's base line at 283 lies below
// it, so a sheet scaled to the box never runs into the footer.
constexpr double BOX_TOP_MM = MARGIN_MM + 1.5, BOX_BOTTOM_MM = 276;
constexpr double FOOTER_BASELINE_MM = 283;
constexpr double FOOTER_SIZE_PT = 8;
constexpr std::size_t FOOTER_NAME_MAX = 90;   // characters of the document's name in the footer

// Labels: inside each cell, and the room a footer needs under the last row.
constexpr double LABEL_PADDING_MM = 3;
constexpr double LABEL_FOOTER_BAND_MM = 9;

constexpr int COMPRESSION = 6;
// Identifiers 0 to 255 are the code page bytes themselves, so numbering the others from 256 keeps
// the two sets apart.
constexpr int FIRST_EXTRA_CID = 256;   // code points outside code page 437 (the footer's dash)

// --- the font ---------------------------------------------------------------------------

struct LoadedFont {
    // Empty when the file could not be read or parsed; error then holds the reason. Code that
    // dereferences it must come after a check, as in render.
    std::optional<truetype::Font> font;
    int error = 0;
    std::array<std::uint16_t, 256> glyphOfByte{};
    // These metrics are fractions of the type size. The values given here stay in force when the
    // font fails to load, which lets pageContents lay out pages without a font.
    double advance = 0.6;            // of every character, per unit of size
    double ascent = 0.9, descent = -0.2, capHeight = 0.7;
};

// Appends the whole file to bytes. On failure it returns false with the errno value in error, and
// bytes may hold the part read so far.
bool readFontFile(const char* path, std::string& bytes, int& error) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt the read before any byte arrives; that is no failure, so the read
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before close, which may change errno itself.
            error = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Read once for the whole run.
const LoadedFont& loadedFont() {
    // A function-local static is initialised once, on the first call, even with several threads. A
    // failure is kept as well: later calls get the same error and the file is not tried again.
    static const LoadedFont loaded = [] {
        LoadedFont f;
        std::string bytes;
        if (!readFontFile(TALMEDOR_PDF_FONT, bytes, f.error)) return f;
        f.font = truetype::parse(std::move(bytes));
        if (!f.font) {
            f.error = EINVAL;
            return f;
        }
        const truetype::Font& t = *f.font;
        const double em = t.unitsPerEm;
        for (std::size_t c = 0; c < 256; ++c) f.glyphOfByte[c] = truetype::glyphOf(t, cp437::TO_UNICODE[c]);
        // Readers take the default width of a CID font in whole thousandths of the size.
        f.advance = std::round(truetype::advanceOf(t, truetype::glyphOf(t, U'0')) * 1000 / em) / 1000;
        f.ascent = t.ascent / em;
        f.descent = t.descent / em;
        f.capHeight = t.capHeight / em;
        return f;
    }();
    return loaded;
}

// --- numbers and strings in PDF syntax ------------------------------------------------

// A number with at most three decimals, as short as it goes.
void number(std::string& out, double v) {
    // Working in whole thousandths keeps the output free of the locale's decimal sign. 595.2756
    // gives 595276, then 595.276; 1.05 gives 1050, whose zero after the point the two-place format
    // keeps. A tiny negative such as -0.0001 rounds to 0 before the sign is tested, so it is
    // written as 0 without a minus.
    long long milli = std::llround(v * 1000);
    if (milli < 0) {
        out += '-';
        milli = -milli;
    }
    char buf[32];
    const long long whole = milli / 1000, frac = milli % 1000;
    int n;
    if (frac == 0) n = std::snprintf(buf, sizeof buf, "%lld", whole);
    else if (frac % 100 == 0) n = std::snprintf(buf, sizeof buf, "%lld.%lld", whole, frac / 100);
    else if (frac % 10 == 0) n = std::snprintf(buf, sizeof buf, "%lld.%02lld", whole, frac / 10);
    else n = std::snprintf(buf, sizeof buf, "%lld.%03lld", whole, frac);
    out.append(buf, static_cast<std::size_t>(n));
}

// Writes the low 16 bits as four digits, highest first, and drops the bits above. Callers
// therefore split code points beyond 0xFFFF into two halves first.
void hex4(std::string& out, unsigned v) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += DIGITS[(v >> shift) & 0xF];
}

// A text string as UTF-16BE with its byte-order mark, the way PDF keeps text outside pages.
std::string textString(std::string_view utf8) {
    std::string out = "<FEFF";
    for (std::size_t i = 0; i < utf8.size();) {
        // decodeUtf8 moves i past the character it read; nothing else in the loop advances it.
        const char32_t cp = cp437::decodeUtf8(utf8, i);
        if (cp > 0xFFFF) {
            // Code points beyond 16 bits become a surrogate pair. U+1F600 leaves 0xF600 after the
            // subtraction: the upper part 0x3D gives D83D and the lower ten bits 0x200 give DE00.
            const char32_t v = cp - 0x10000;
            hex4(out, static_cast<unsigned>(0xD800 + (v >> 10)));
            hex4(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            hex4(out, static_cast<unsigned>(cp));
        }
    }
    return out + ">";
}

// "2024-02-29T10:30:00" (+HH:MM) as a PDF date.
std::string pdfDate(std::string_view iso) {
    std::string digits;
    for (std::size_t i = 0; i < iso.size() && i < 19; ++i)
        if (iso[i] >= '0' && iso[i] <= '9') digits += iso[i];
    // The date and time must supply exactly 14 digits. Anything else gives an empty string, and
    // render then leaves the creation date out.
    if (digits.size() != 14) return {};
    std::string out = "(D:" + digits;
    // The zone's sign stands at index 19, its hours at 20 and its minutes at 23, so
    // 2024-02-29T10:30:00+01:00 ends as (D:20240229103000+01'00'). Text without a complete zone is
    // marked Z, which PDF reads as universal time.
    if (iso.size() >= 25 && (iso[19] == '+' || iso[19] == '-'))
        out += std::string(1, iso[19]) + std::string(iso.substr(20, 2)) + "'" + std::string(iso.substr(23, 2)) + "'";
    else out += "Z";
    return out + ")";
}

// --- characters used ---------------------------------------------------------------------

// Character identifiers: a code page 437 byte is its own; other code points
// (in the footers) follow from FIRST_EXTRA_CID.
struct Characters {
    std::array<bool, 256> usedByte{};
    std::vector<char32_t> extra;

    // Gives the identifier of a character and records it as used. Each character drawn must be
    // recorded, here or in cells, because render builds the font subset, the widths and the
    // Unicode map from these records alone.
    unsigned cidOf(char32_t cp) {
        const unsigned char b = cp437::fromUnicode(cp);
        // A '?' from fromUnicode is taken as a match only when the character really is a question
        // mark; otherwise the character gets an identifier of its own. Characters that map to
        // bytes below 0x20 go the same way.
        if ((b != '?' || cp == U'?') && b >= 0x20) {
            usedByte[b] = true;
            return b;
        }
        for (std::size_t i = 0; i < extra.size(); ++i)
            if (extra[i] == cp) return FIRST_EXTRA_CID + static_cast<unsigned>(i);
        // The place in this vector is the identifier: the first entry is 256, the next 257.
        // Entries may only be appended, since pages already drawn refer to them by number.
        extra.push_back(cp);
        return FIRST_EXTRA_CID + static_cast<unsigned>(extra.size() - 1);
    }
    unsigned count() const { return FIRST_EXTRA_CID + static_cast<unsigned>(extra.size()); }
    // An extra character is added only when it is drawn, so each one in the list counts as used.
    bool used(unsigned cid) const { return cid < FIRST_EXTRA_CID ? usedByte[cid] : cid < count(); }
    char32_t unicodeOf(unsigned cid) const {
        return cid < FIRST_EXTRA_CID ? cp437::TO_UNICODE[cid] : extra[cid - FIRST_EXTRA_CID];
    }
    std::uint16_t glyphOf(const LoadedFont& f, unsigned cid) const {
        return cid < FIRST_EXTRA_CID ? f.glyphOfByte[cid] : truetype::glyphOf(*f.font, unicodeOf(cid));
    }
};

// --- drawing a page ------------------------------------------------------------------------

struct Page {
    // Stays an open text object after the sheet or label text is drawn. layOut adds the footer,
    // which needs the page totals, and then closes it.
    std::string content;
    int part = 0;
    bool footer = true;
    double footerBaselineMm = FOOTER_BASELINE_MM;
    double footerLeftMm = BOX_LEFT_MM, footerRightMm = BOX_LEFT_MM + BOX_WIDTH_MM;
};

// Text operators added to a page's content: the page's own text first,
// then its footer, then finish().
class PageDrawing {
public:
    // Only an empty page gets the opening operators, so the second PageDrawing that layOut makes
    // for a page carries on the same text object. The font is set at size 1 because the matrix
    // written by place gives the real size. The name F1 must match the page resources in render.
    PageDrawing(std::string& out, Characters& chars) : out_(out), chars_(chars) {
        if (out_.empty()) out_ += "BT\n/F1 1 Tf\n";
    }
    void finish() { out_ += "ET\n"; }

    // Characters of one cell each (code page 437), top-left of the first cell
    // at (x, top) in points from the page's top-left corner.
    void cells(std::string_view text, double x, double top, double cellWidth, double lineHeight, double advance) {
        const double size = cellWidth / advance;
        const double height = std::max(std::min(size, lineHeight), 0.4 * size);
        const double baseline = top + BASELINE * height + std::max(0.0, lineHeight - height) / 2;
        place(size, height, x, baseline);
        out_ += '(';
        for (char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            chars_.usedByte[c] = true;
            // Each character takes two bytes in the string because the font is encoded with
            // Identity-H. A code page byte has a zero high byte.
            out_ += '\0';
            // Bare parentheses and backslashes would end or alter a PDF string, so a backslash
            // goes before them.
            if (c == '(' || c == ')' || c == '\\') out_ += '\\';
            out_ += ch;
        }
        out_ += ")Tj\n";
    }

    // UTF-8 text in the footer's size, its base line at baseline; right
    // aligned: it ends at x.
    void footerText(std::string_view utf8, double x, double baseline, bool rightAligned, double advance) {
        std::vector<unsigned> cids;
        for (std::size_t i = 0; i < utf8.size();) cids.push_back(chars_.cidOf(cp437::decodeUtf8(utf8, i)));
        // Each character has the same advance, so the width is a plain product: "Page 1 / 2" has
        // 10 characters and, at an advance of 0.6 and size 8, starts 48 points left of x.
        if (rightAligned) x -= static_cast<double>(cids.size()) * advance * FOOTER_SIZE_PT;
        place(FOOTER_SIZE_PT, FOOTER_SIZE_PT, x, baseline);
        out_ += '(';
        for (unsigned cid : cids) {
            const char bytes[2] = {static_cast<char>(cid >> 8), static_cast<char>(cid & 0xFF)};
            for (char b : bytes) {
                // Both bytes are checked, as an identifier's low byte can equal a special
                // character. A raw carriage return in a PDF string is read as a line feed, so
                // identifier 269 (0x10D) would turn into 0x10A without the escape.
                if (b == '(' || b == ')' || b == '\\' || b == '\r') out_ += '\\';
                out_ += b == '\r' ? 'r' : b;
            }
        }
        out_ += ")Tj\n";
    }

private:
    std::string& out_;
    Characters& chars_;

    void place(double width, double height, double x, double baselineFromTop) {
        number(out_, width);
        out_ += " 0 0 ";
        number(out_, height);
        out_ += ' ';
        number(out_, x);
        out_ += ' ';
        number(out_, A4_HEIGHT_MM * PT_PER_MM - baselineFromTop);
        out_ += " Tm\n";
    }
};

bool inRange(int part, PartRange r) { return part >= r.first && part <= r.last; }

// Every sheet of a document at one scale: the widest row and the tallest
// form fill the box.
std::vector<Page> sheetPages(const escp::Document& doc, PartRange range, double advance, Characters& chars) {
    // One per document. The starting width keeps a narrow sheet from being blown up past the
    // normal form, and the starting height of 1 keeps the scale's divisor above zero.
    struct Frame {
        int width = escp::NARROW_WIDTH, height = 1;
        double scale = 1, left = 0;
    };
    // All sheets of a document are measured before the first is drawn; a single pass would give
    // early pages a scale that a later, wider sheet does not fit.
    std::map<int, Frame> frames;
    for (const escp::Sheet& sheet : doc.sheets) {
        if (!inRange(sheet.part, range)) continue;
        Frame& f = frames[sheet.part];
        f.width = std::max(f.width, escp::sheetWidth(sheet));
        f.height = std::max(f.height, sheet.formHeight);
        // Text that runs below the form's end raises the height, so it is scaled onto the page too
        // instead of falling over the footer.
        for (const escp::TextRun& r : sheet.runs) f.height = std::max(f.height, r.y + r.height - sheet.formTop);
    }
    for (auto& [part, f] : frames) {
        // The smaller of the two ratios wins: a form that fits the width at 0.9 and the height at
        // 0.8 is drawn at 0.8, then centred across the page.
        f.scale = std::min(BOX_WIDTH_MM / (f.width * MM_PER_H_UNIT), (BOX_BOTTOM_MM - BOX_TOP_MM) / (f.height * MM_PER_V_UNIT));
        f.left = (A4_WIDTH_MM * PT_PER_MM - f.width * PT_PER_H_UNIT * f.scale) / 2;
    }
    std::vector<Page> pages;
    const double top = BOX_TOP_MM * PT_PER_MM;
    for (const escp::Sheet& sheet : doc.sheets) {
        if (!inRange(sheet.part, range)) continue;
        const Frame& f = frames[sheet.part];
        const double s = f.scale;
        Page page;
        page.part = sheet.part;
        page.content.reserve(sheet.runs.size() * 64 + 256);
        PageDrawing draw(page.content, chars);
        for (const escp::TextRun& r : sheet.runs)
            draw.cells(r.text, f.left + r.x * PT_PER_H_UNIT * s, top + (r.y - sheet.formTop) * PT_PER_V_UNIT * s,
                       r.advance * PT_PER_H_UNIT * s, r.height * PT_PER_V_UNIT * s, advance);
        // draw refers to page.content, so the page may be moved away only after the last run. The
        // text object is still open here; layOut closes it.
        pages.push_back(std::move(page));
    }
    return pages;
}

// --- labels -------------------------------------------------------------------------------

struct LabelText {
    std::vector<std::string> lines;
};
// Four labels are the most a row can hold. The same limit is in LabelStock::columns and in the
// clamp of across, and the three must change together.
struct LabelRow {
    std::array<LabelText, 4> labels;
    bool hasText = false;
};

// The labels of each row (each row is a form of the job), put back in their
// cells from the columns their text was printed at.
std::vector<LabelRow> labelRows(const escp::Document& doc, const LabelStock& stock, PartRange range, int& advance,
                                int& lineHeight) {
    const int across = std::clamp(stock.across, 1, 4);
    // Keyed by the form number, so text of one form is gathered from all its runs and the rows
    // come out in form order.
    std::map<int, LabelRow> rows;
    for (const escp::Sheet& sheet : doc.sheets) {
        if (!inRange(sheet.part, range)) continue;
        for (const escp::TextRun& r : sheet.runs) {
            if (r.form < 0) continue;
            // The caller receives the pitch and line height of the last run seen; without any run
            // its own starting values remain.
            advance = r.advance;
            lineHeight = r.height;
            LabelRow& row = rows[r.form];
            const int first = r.x / std::max(r.advance, 1);
            for (std::size_t i = 0; i < r.text.size(); ++i) {
                const int column = first + static_cast<int>(i);
                // Finds the last label that begins at or before the column, which needs the
                // columns in ascending order. With three labels starting at 0, 40 and 80, column
                // 45 belongs to label 1 at offset 5.
                int k = 0;
                while (k + 1 < across && column >= stock.columns[static_cast<std::size_t>(k + 1)]) ++k;
                const int offset = column - stock.columns[static_cast<std::size_t>(k)];
                // Text left of its label's start has no cell. The limit on formLine also bounds
                // how far the lines below can grow.
                if (offset < 0 || r.formLine < 0 || r.formLine > 64) continue;
                auto& lines = row.labels[static_cast<std::size_t>(k)].lines;
                if (lines.size() <= static_cast<std::size_t>(r.formLine)) lines.resize(static_cast<std::size_t>(r.formLine) + 1);
                std::string& line = lines[static_cast<std::size_t>(r.formLine)];
                // Gaps are filled with blanks, so runs may arrive in any order; where two runs
                // meet in one place, the later character stays.
                if (line.size() <= static_cast<std::size_t>(offset)) line.resize(static_cast<std::size_t>(offset) + 1, ' ');
                line[static_cast<std::size_t>(offset)] = r.text[i];
                if (r.text[i] != ' ') row.hasText = true;
            }
        }
    }
    std::vector<LabelRow> out;
    // Forms holding nothing but blanks are dropped, so they take up no labels on the paper.
    for (auto& [form, row] : rows)
        if (row.hasText) out.push_back(std::move(row));
    return out;
}

std::vector<Page> labelPages(const escp::Document& doc, const LabelStock& stock, PartRange range, double advanceEm,
                             Characters& chars, bool& scaled) {
    // These values count only when no run supplies its own; they keep the divisions below away
    // from zero for a job without text.
    int charUnits = 36, lineUnits = 36;
    const std::vector<LabelRow> rows = labelRows(doc, stock, range, charUnits, lineUnits);
    const int across = std::clamp(stock.across, 1, 4);
    const double width = std::max(stock.widthMm, 1), height = std::max(stock.heightMm, 1);
    // Four labels of 60 mm need 240 mm, so everything shrinks by 210 / 240 = 0.875 and each cell
    // becomes 52.5 mm wide. The height and padding shrink alike, which keeps the label's
    // proportions.
    scaled = across * width > A4_WIDTH_MM;
    const double f = scaled ? A4_WIDTH_MM / (across * width) : 1.0;
    const double cellW = width * f, cellH = height * f, pad = LABEL_PADDING_MM * f;
    // Labels 40 mm high give 297 / 40 = 7.4, so 7 rows. The tiny addition keeps an exact fit from
    // being rounded down to one row fewer, and a label taller than the page still gets one row.
    const int rowsPerPage = std::max(1, static_cast<int>(std::floor(A4_HEIGHT_MM / cellH + 1e-9)));
    const double gridLeft = (A4_WIDTH_MM - across * cellW) / 2;
    const double gridTop = std::max(0.0, (A4_HEIGHT_MM - rowsPerPage * cellH) / 2);

    // The printed size of the text, smaller only when a label's lines would not fit its height.
    std::size_t linesNeeded = 1;
    for (const LabelRow& row : rows)
        for (const LabelText& l : row.labels) linesNeeded = std::max(linesNeeded, l.lines.size());
    double charW = charUnits * MM_PER_H_UNIT * f, pitch = lineUnits * MM_PER_V_UNIT * f;
    const double innerW = cellW - 2 * pad, innerH = cellH - 2 * pad;
    // A 40 mm label has 34 mm inside its padding. Ten lines at 4.25 mm need 42.5, so pitch and
    // character width are both multiplied by 0.8. The longest label of the job decides, so all
    // labels keep one type size.
    if (innerH < static_cast<double>(linesNeeded) * pitch && innerH > 0) {
        const double t = innerH / (static_cast<double>(linesNeeded) * pitch);
        charW *= t;
        pitch *= t;
    }
    // How many characters and lines fit inside the padding: 84 mm at 2.54 mm each give 33. A cell
    // smaller than its padding gives zero, and nothing is drawn in it.
    const std::size_t room = innerW > 0 ? static_cast<std::size_t>(std::floor(innerW / charW + 1e-6)) : 0;
    const std::size_t lineRoom = innerH > 0 ? static_cast<std::size_t>(std::floor(innerH / pitch + 1e-6)) : 0;

    std::vector<Page> pages;
    // The test on pages lets the loop run once even without rows, so a job without label text
    // still yields one blank page.
    for (std::size_t first = 0; first < rows.size() || pages.empty(); first += static_cast<std::size_t>(rowsPerPage)) {
        Page page;
        const std::size_t last = std::min(rows.size(), first + static_cast<std::size_t>(rowsPerPage));
        // Reckoned from a full page of rows even when the last page has fewer, so the footer
        // stands at the same height throughout.
        const double gridBottom = gridTop + static_cast<double>(rowsPerPage) * cellH;
        // Five rows of 50 mm end at 273.5 mm and leave 23.5 below, enough for a footer at 286.25.
        // Seven rows of 40 mm end at 288.5 and leave 8.5, under the 9 needed, so those pages carry
        // none.
        page.footer = A4_HEIGHT_MM - gridBottom >= LABEL_FOOTER_BAND_MM;
        page.footerBaselineMm = gridBottom + (A4_HEIGHT_MM - gridBottom) / 2 + 1;
        page.footerLeftMm = gridLeft + pad;
        page.footerRightMm = gridLeft + across * cellW - pad;
        PageDrawing draw(page.content, chars);
        for (std::size_t r = first; r < last; ++r) {
            for (int k = 0; k < across; ++k) {
                const LabelText& label = rows[r].labels[static_cast<std::size_t>(k)];
                const double x = (gridLeft + k * cellW + pad) * PT_PER_MM;
                const double top = gridTop + static_cast<double>(r - first) * cellH + pad;
                for (std::size_t j = 0; j < label.lines.size() && j < lineRoom; ++j) {
                    std::string_view line = label.lines[j];
                    line = line.substr(0, std::min(line.size(), room));
                    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
                    // Leading blanks are not drawn; the start moves right by their width instead.
                    // For an empty line the search finds nothing and the minimum turns that into
                    // 0, so the next test skips it.
                    const std::size_t lead = std::min(line.find_first_not_of(' '), line.size());
                    if (lead == line.size()) continue;
                    draw.cells(line.substr(lead), x + static_cast<double>(lead) * charW * PT_PER_MM,
                               (top + static_cast<double>(j) * pitch) * PT_PER_MM, charW * PT_PER_MM, pitch * PT_PER_MM,
                               advanceEm);
                }
            }
        }
        pages.push_back(std::move(page));
        if (rows.empty()) break;
    }
    return pages;
}

// --- the file ------------------------------------------------------------------------------

struct PdfFile {
    std::string out;
    std::vector<std::size_t> offsets{0};   // object 0 is never used

    // Hands out the next object number, from 1 on, before the object is written, so that objects
    // can refer to others that come later. Each reserved number must be written in the end, or its
    // place in the cross-reference table stays 0.
    int reserve() {
        offsets.push_back(0);
        return static_cast<int>(offsets.size()) - 1;
    }
    void begin(int object) {
        // The offset is the object's byte position in the finished file, so out may only be
        // appended to from here on.
        offsets[static_cast<std::size_t>(object)] = out.size();
        out += std::to_string(object);
        out += " 0 obj\n";
    }
    void object(int n, std::string_view body) {
        begin(n);
        out += body;
        out += "\nendobj\n";
    }
    // A stream, compressed; false when memory runs out.
    bool stream(int n, std::string_view dictionary, std::string_view data) {
        // Starts as the worst-case size and is replaced by the real one, which is why the length
        // and the copy use size and not packed.size(). Packing comes before begin, so a failure
        // leaves no half-written object.
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        std::string packed(size, '\0');
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                      static_cast<uLong>(data.size()), COMPRESSION) != Z_OK)
            return false;
        begin(n);
        out += "<<";
        out += dictionary;
        out += "/Filter/FlateDecode/Length ";
        out += std::to_string(size);
        out += ">>\nstream\n";
        out.append(packed.data(), size);
        out += "\nendstream\nendobj\n";
        return true;
    }
};

std::string toUnicodeMap(const Characters& chars) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<unsigned> used;
    for (unsigned cid = 0; cid < chars.count(); ++cid)
        if (chars.used(cid)) used.push_back(cid);
    // A CMap block may hold at most 100 entries, so 250 characters are written as blocks of 100,
    // 100 and 50.
    for (std::size_t from = 0; from < used.size(); from += 100) {
        const std::size_t n = std::min<std::size_t>(100, used.size() - from);
        cmap += std::to_string(n) + " beginbfchar\n";
        for (std::size_t i = from; i < from + n; ++i) {
            cmap += '<';
            hex4(cmap, used[i]);
            cmap += "> <";
            const char32_t cp = chars.unicodeOf(used[i]);
            if (cp > 0xFFFF) {
                hex4(cmap, static_cast<unsigned>(0xD800 + ((cp - 0x10000) >> 10)));
                hex4(cmap, static_cast<unsigned>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                hex4(cmap, static_cast<unsigned>(cp));
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// Six capitals naming the subset, from the glyphs it holds.
std::string subsetTag(const std::vector<std::uint16_t>& glyphs) {
    // The hash wraps at 32 bits by design and depends on the glyph numbers and their order, so the
    // same characters give the same tag on each run. Its remainders by 26 then become six letters.
    std::uint32_t h = 2166136261u;
    for (std::uint16_t g : glyphs) h = (h ^ g) * 16777619u;
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + h % 26);
        h /= 26;
    }
    return tag;
}

// A part number outside the list, or an empty entry in it, falls back to the job's title.
std::string documentName(const Metadata& meta, int part) {
    const std::size_t p = static_cast<std::size_t>(part);
    if (part >= 0 && p < meta.partTitles.size() && !meta.partTitles[p].empty()) return meta.partTitles[p];
    return meta.title;
}

std::string withCoownership(const std::string& name, const Metadata& meta) {
    return meta.coownership.empty() ? name : name + " \xE2\x80\x94 " + meta.coownership;
}

// Counts characters, not bytes: decodeUtf8 steps over a whole one each time, so the cut cannot
// split an é into half its two bytes.
std::string cutUtf8(const std::string& text, std::size_t characters) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < characters; ++n) cp437::decodeUtf8(text, i);
    return text.substr(0, i);
}

std::vector<Page> layOut(const escp::Document& doc, const Metadata& meta, PartRange range, double advance,
                         Characters& chars, bool& scaled) {
    scaled = false;
    std::vector<Page> pages = meta.labels ? labelPages(doc, *meta.labels, range, advance, chars, scaled)
                                          : sheetPages(doc, range, advance, chars);
    // At least one page is promised from here on: pdfTitle reads pages.front() without a test. The
    // blank page takes the first part asked for, so its footer names the right document.
    if (pages.empty()) {
        Page empty;
        empty.part = std::max(range.first, 0);
        pages.push_back(std::move(empty));
    }
    // Each document numbered on its own.
    std::map<int, int> totals, numbers;
    // The totals must be complete before the first footer is written. Pages of parts 0, 0 and 1
    // are numbered 1 / 2, 2 / 2 and 1 / 1.
    for (const Page& p : pages) ++totals[p.part];
    for (Page& p : pages) {
        const int n = ++numbers[p.part];
        PageDrawing draw(p.content, chars);
        if (!p.footer) {
            draw.finish();
            continue;
        }
        const double baseline = p.footerBaselineMm * PT_PER_MM;
        // The name is cut after the coownership has been joined to it, so the limit holds for both
        // together.
        draw.footerText(cutUtf8(withCoownership(documentName(meta, p.part), meta), FOOTER_NAME_MAX),
                        p.footerLeftMm * PT_PER_MM, baseline, false, advance);
        draw.footerText("Page " + std::to_string(n) + " / " + std::to_string(totals[p.part]), p.footerRightMm * PT_PER_MM,
                        baseline, true, advance);
        draw.finish();
    }
    return pages;
}

// A PDF of one document is titled by its name, one of several by the job's.
std::string pdfTitle(const Metadata& meta, const std::vector<Page>& pages) {
    // Looks at the pages actually laid out, so a range that selects one document out of several is
    // titled by that document.
    bool onePart = true;
    for (const Page& p : pages) onePart = onePart && p.part == pages.front().part;
    const std::string name = onePart ? documentName(meta, pages.front().part) : meta.title;
    return withCoownership(name, meta);
}

}  // namespace

const char* fontPath() { return TALMEDOR_PDF_FONT; }

std::vector<std::string> pageContents(const escp::Document& doc, const Metadata& meta) {
    const LoadedFont& f = loadedFont();
    Characters chars;
    bool scaled = false;
    std::vector<std::string> out;
    for (Page& p : layOut(doc, meta, {}, f.advance, chars, scaled)) out.push_back(std::move(p.content));
    return out;
}

Rendered render(const escp::Document& doc, const Metadata& meta, PartRange range) {
    Rendered result;
    const LoadedFont& f = loadedFont();
    // Nothing below can work without the font: glyph numbers, widths and the subset are all taken
    // from it.
    if (!f.font) {
        result.error = f.error != 0 ? f.error : EINVAL;
        return result;
    }
    Characters chars;
    // Must run before any font object is built, since drawing the pages is what fills chars.
    const std::vector<Page> pages = layOut(doc, meta, range, f.advance, chars, result.labelsScaled);

    PdfFile pdf;
    // The second line is a comment of bytes above 127, the usual sign to transfer tools that the
    // file is binary.
    pdf.out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // The names are initialised from left to right, so these objects get 1 to 9 and the pages
    // start at 10. A job of two pages has page objects 10 and 11 and contents 12 and 13.
    const int catalog = pdf.reserve(), pageTree = pdf.reserve(), info = pdf.reserve(), type0 = pdf.reserve(),
              cidFont = pdf.reserve(), descriptor = pdf.reserve(), fontFile = pdf.reserve(), toUnicode = pdf.reserve(),
              cidToGid = pdf.reserve();
    std::vector<int> pageObjects;
    for (std::size_t i = 0; i < pages.size(); ++i) pageObjects.push_back(pdf.reserve());
    std::vector<int> contentObjects;
    for (std::size_t i = 0; i < pages.size(); ++i) contentObjects.push_back(pdf.reserve());

    pdf.object(catalog, "<</Type/Catalog/Pages " + std::to_string(pageTree) + " 0 R>>");
    std::string kids;
    for (int n : pageObjects) kids += std::to_string(n) + " 0 R ";
    pdf.object(pageTree, "<</Type/Pages/Count " + std::to_string(pages.size()) + "/Kids[" + kids + "]>>");
    std::string infoDict = "<</Creator" + textString(meta.creator) + "/Producer" + textString(meta.creator);
    const std::string title = pdfTitle(meta, pages);
    if (!title.empty()) infoDict += "/Title" + textString(title);
    if (const std::string date = pdfDate(meta.createdAt); !date.empty()) infoDict += "/CreationDate" + date;
    pdf.object(info, infoDict + ">>");

    // The glyphs drawn, each character identifier mapped to its glyph.
    const truetype::Font& font = *f.font;
    std::vector<std::uint16_t> glyphs;
    std::string cidMap;
    std::string widths;
    const double em = font.unitsPerEm;
    // The advance was already rounded to thousandths, so this only brings it back to a whole
    // number: 1233 units in an em of 2048 give 602.05, kept as 0.602 and written here as 602.
    const long defaultWidth = std::lround(f.advance * 1000);
    // The map is read by position, two bytes for each identifier: 65 is found at bytes 130 and
    // 131. Unused identifiers must therefore get an entry as well, glyph 0, or all later ones
    // would shift.
    for (unsigned cid = 0; cid < chars.count(); ++cid) {
        const std::uint16_t g = chars.used(cid) ? chars.glyphOf(f, cid) : 0;
        cidMap += static_cast<char>(g >> 8);
        cidMap += static_cast<char>(g & 0xFF);
        if (!chars.used(cid)) continue;
        glyphs.push_back(g);
        const double w = truetype::advanceOf(font, g) * 1000 / em;
        // Only characters whose width departs from the default are listed, which leaves the list
        // empty for a font with one width throughout.
        if (std::abs(w - static_cast<double>(defaultWidth)) > 0.5) {
            widths += std::to_string(cid) + "[";
            number(widths, w);
            widths += "]";
        }
    }
    // The tag is made from the finished glyph list. The same name goes into the composite font,
    // its descendant and the descriptor, which have to agree.
    const std::string fontName = subsetTag(glyphs) + "+DejaVuSansMono";
    pdf.object(type0, "<</Type/Font/Subtype/Type0/BaseFont/" + fontName + "/Encoding/Identity-H/DescendantFonts[" +
                          std::to_string(cidFont) + " 0 R]/ToUnicode " + std::to_string(toUnicode) + " 0 R>>");
    std::string cid = "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + fontName +
                      "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " +
                      std::to_string(descriptor) + " 0 R/DW " + std::to_string(defaultWidth);
    if (!widths.empty()) cid += "/W[" + widths + "]";
    cid += "/CIDToGIDMap " + std::to_string(cidToGid) + " 0 R>>";
    pdf.object(cidFont, cid);
    // Turns font units into thousandths of the size: 1901 in an em of 2048 gives 928. em is a
    // double, so the division keeps its fraction until the rounding.
    auto perMille = [em](int v) { return std::to_string(static_cast<long>(std::lround(v * 1000 / em))); };
    pdf.object(descriptor, "<</Type/FontDescriptor/FontName/" + fontName + "/Flags 33/FontBBox[" + perMille(font.xMin) +
                               " " + perMille(font.yMin) + " " + perMille(font.xMax) + " " + perMille(font.yMax) +
                               "]/ItalicAngle 0/Ascent " + perMille(font.ascent) + "/Descent " + perMille(font.descent) +
                               "/CapHeight " + perMille(font.capHeight) + "/StemV 80/FontFile2 " +
                               std::to_string(fontFile) + " 0 R>>");
    // cidMap holds glyph numbers of the full font, so the subset has to keep that numbering.
    // Length1 is the size before compression, which a reader needs beside the packed length.
    const std::string fontBytes = truetype::subset(font, glyphs);
    bool ok = pdf.stream(fontFile, "/Length1 " + std::to_string(fontBytes.size()), fontBytes);
    ok = ok && pdf.stream(toUnicode, "", toUnicodeMap(chars));
    ok = ok && pdf.stream(cidToGid, "", cidMap);

    std::string mediaBox = "[0 0 ";
    number(mediaBox, A4_WIDTH_MM * PT_PER_MM);
    mediaBox += ' ';
    number(mediaBox, A4_HEIGHT_MM * PT_PER_MM);
    mediaBox += ']';
    // Stops at the first stream that fails; the bytes gathered so far are then given up.
    for (std::size_t i = 0; i < pages.size() && ok; ++i) {
        pdf.object(pageObjects[i], "<</Type/Page/Parent " + std::to_string(pageTree) + " 0 R/MediaBox" + mediaBox +
                                       "/Resources<</Font<</F1 " + std::to_string(type0) + " 0 R>>>>/Contents " +
                                       std::to_string(contentObjects[i]) + " 0 R>>");
        ok = pdf.stream(contentObjects[i], "", pages[i].content);
    }
    // The unfinished file stays in pdf and is dropped with it, so result.pdf remains empty and
    // pages 0.
    if (!ok) {
        result.error = ENOMEM;
        return result;
    }
    // Taken before the table is appended, because startxref must point at the word xref itself.
    const std::size_t xref = pdf.out.size();
    char entry[24];
    pdf.out += "xref\n0 " + std::to_string(pdf.offsets.size()) + "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < pdf.offsets.size(); ++i) {
        // Each entry must be exactly 20 bytes, as readers find object n by multiplying. Ten
        // digits, five digits, the letter, two blanks between them, and the last blank with the
        // line feed make up the 20.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.offsets[i]);
        pdf.out += entry;
    }
    // Size counts object 0 too: with two pages there are 13 objects, so it says 14.
    pdf.out += "trailer\n<</Size " + std::to_string(pdf.offsets.size()) + "/Root " + std::to_string(catalog) +
               " 0 R/Info " + std::to_string(info) + " 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    result.pages = static_cast<int>(pages.size());
    result.pdf = std::move(pdf.out);
    return result;
}

// Renders all parts and passes on only the bytes and the error; the page count and the note on
// scaled labels are lost to the caller.
std::string render(const escp::Document& doc, const Metadata& meta, int& error) {
    Rendered r = render(doc, meta);
    error = r.error;
    // The move is needed because a member of a local object would otherwise be copied on return.
    return std::move(r.pdf);
}

}  // namespace printpdf
