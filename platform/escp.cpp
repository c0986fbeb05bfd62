// The printer as a state machine over the bytes it receives.  Every read goes
// through Reader, which answers "nothing left" at the end instead of reading
// past it; a command cut off by the end of the input is dropped.
#include "platform/escp.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/cp437.hpp"

namespace escp {

namespace {

constexpr unsigned char NUL = 0x00, BS = 0x08, HT = 0x09, LF = 0x0A, VT = 0x0B, FF = 0x0C, CR = 0x0D, SO = 0x0E,
                        SI = 0x0F, DC2 = 0x12, EM = 0x19, ESC = 0x1B;

constexpr int MAX_TAB_STOPS = 32;
constexpr int DEFAULT_LINE_SPACING = 36;           // 1/6 inch
constexpr int DEFAULT_FORM_LENGTH = 66 * 36;       // 11 inches
constexpr int TOP_MARGIN_MAX = 72;                 // 1/3 inch above a form that fits the sheet
constexpr int ENDLESS_WIDTH = 1 << 24;             // a line without a carriage's end

enum class Pitch : std::uint8_t { Pica, Elite, Fifteen };

// Width of one character in 1/360 inch.
constexpr int advanceOf(Pitch pitch, bool condensed) {
    switch (pitch) {
    case Pitch::Elite: return condensed ? 18 : 30;   // 20 and 12 cpi
    case Pitch::Fifteen: return 24;                  // condensed has no effect at 15 cpi
    case Pitch::Pica: break;
    }
    return condensed ? 21 : 36;                      // 17.14 and 10 cpi
}

// How an ESC sequence is skipped when we do not act on it: the number of
// parameter bytes after the command letter, or one of the rules below.
enum Skip : std::int8_t {
    UNKNOWN = -1,
    UNTIL_NUL = -2,        // ESC B, ESC b: a list ended by NUL (or by a value not above the last)
    COUNTED_DATA = -3,     // ESC K, L, Y, Z: nL nH, then nL + 256 nH bytes
    BIT_IMAGE = -4,        // ESC *: m nL nH, then columns of 1, 3 or 6 bytes by m
    NINE_PIN_IMAGE = -5,   // ESC ^: m nL nH, then columns of 2 bytes
    EXTENDED = -6,         // ESC ( c: nL nH, then nL + 256 nH bytes
};

constexpr std::array<std::int8_t, 256> makeSkipTable() {
    std::array<std::int8_t, 256> t{};
    auto set = [&t](std::string_view commands, std::int8_t skip) {
        for (char c : commands) t[static_cast<unsigned char>(c)] = skip;
    };
    for (auto& v : t) v = UNKNOWN;
    set("0124567<=>#EFGHMOPTg@", 0);
    t[SO] = 0;
    t[SI] = 0;
    set("!-3ACJNQRSUWahjklmpqrstwx/%+ Ii", 1);
    t[EM] = 1;
    set("$\\?cef", 2);
    t[':'] = 3;
    t['X'] = 3;
    t['B'] = UNTIL_NUL;
    t['b'] = UNTIL_NUL;
    t['D'] = UNTIL_NUL;
    set("KLYZ", COUNTED_DATA);
    t['*'] = BIT_IMAGE;
    t['^'] = NINE_PIN_IMAGE;
    t['('] = EXTENDED;
    return t;
}
constexpr std::array<std::int8_t, 256> SKIP = makeSkipTable();

constexpr int bitImageBytesPerColumn(unsigned char mode) {
    if (mode <= 7) return 1;
    if (mode == 32 || mode == 33 || (mode >= 38 && mode <= 40)) return 3;
    if (mode == 64 || mode == 65 || (mode >= 70 && mode <= 73)) return 6;
    return 0;
}

struct Reader {
    std::string_view bytes;
    std::size_t pos = 0;
    bool atEnd() const { return pos >= bytes.size(); }
    std::size_t left() const { return bytes.size() - pos; }
    unsigned char peek(std::size_t ahead = 0) const { return static_cast<unsigned char>(bytes[pos + ahead]); }
    unsigned char take() { return static_cast<unsigned char>(bytes[pos++]); }
};

// Where each form of a job begins and how tall its text is, measured in a
// first reading: 1/216 inch down the paper from the start of the job.
struct FormExtent {
    long top = 0, bottom = 0;
    long height() const { return bottom > top ? bottom - top : 0; }
};

class Printer {
public:
    Printer(const Marks& marks, std::vector<FormExtent>* measure, const std::vector<FormExtent>* extents)
        : marks_(marks), measure_(measure), extents_(extents),
          carriageWidth_(marks.endlessLines ? ENDLESS_WIDTH : CARRIAGE_WIDTH) {
        reset();
        startSheet();
        if (measure_ != nullptr) measure_->assign(marks.forms.size(), FormExtent{});
    }

    void run(std::string_view bytes) {
        Reader in{bytes};
        while (!in.atEnd()) {
            passMarks(in.pos);
            const unsigned char b = in.take();
            if (b == ESC) escape(in);
            else control(b);
        }
        passMarks(bytes.size());
    }

    Document finish() {
        endRun();
        endSheet();
        Document doc{std::move(sheets_)};
        if (doc.sheets.empty()) doc.sheets.emplace_back();
        return doc;
    }

private:
    const Marks& marks_;
    std::vector<FormExtent>* measure_;         // the first reading: forms measured, nothing kept whole
    const std::vector<FormExtent>* extents_;   // the second: forms kept whole
    int carriageWidth_;
    std::size_t nextForm_ = 0, nextPart_ = 0;
    int form_ = -1, part_ = 0;
    int streamLine_ = 0, formStartLine_ = 0;
    long streamY_ = 0;   // 1/216 inch down the paper since the job began

    std::vector<Sheet> sheets_;
    Sheet sheet_;
    TextRun run_;           // the run being built; empty text when none
    std::size_t runLength_ = 0;   // characters of run_ up to its last non-blank

    Pitch pitch_ = Pitch::Pica;
    bool condensed_ = false;
    int lineSpacing_ = DEFAULT_LINE_SPACING;
    int formLength_ = DEFAULT_FORM_LENGTH;
    int leftMargin_ = 0;
    std::array<int, MAX_TAB_STOPS> tabs_{};
    int tabCount_ = 0;

    int x_ = 0;
    int formY_ = 0;      // from the top of the form
    int sheetY_ = 0;     // from the top of the sheet
    int line_ = 0;       // line feeds on this sheet
    bool sheetHasText_ = false;

    int advance() const { return advanceOf(pitch_, condensed_); }

    void reset() {
        pitch_ = Pitch::Pica;
        condensed_ = false;
        lineSpacing_ = DEFAULT_LINE_SPACING;
        formLength_ = DEFAULT_FORM_LENGTH;
        leftMargin_ = 0;
        tabCount_ = 0;
        for (int col = 8; col * 36 < CARRIAGE_WIDTH && tabCount_ < MAX_TAB_STOPS; col += 8) tabs_[static_cast<std::size_t>(tabCount_++)] = col * 36;
    }

    // --- forms and documents ------------------------------------------------------------
    void passMarks(std::size_t pos) {
        while (nextPart_ < marks_.parts.size() && marks_.parts[nextPart_] <= pos) {
            ++nextPart_;
            beginPart();
        }
        while (nextForm_ < marks_.forms.size() && marks_.forms[nextForm_] <= pos) beginForm(static_cast<int>(nextForm_++));
    }

    // A document begins a sheet of its own.
    void beginPart() {
        ++part_;
        if (sheetHasText_) breakSheet();
        sheet_.part = part_;
    }

    void beginForm(int index) {
        endRun();
        form_ = index;
        formStartLine_ = streamLine_;
        const auto i = static_cast<std::size_t>(index);
        if (measure_ != nullptr) {
            (*measure_)[i] = {streamY_, streamY_};
            return;
        }
        if (extents_ == nullptr || i >= extents_->size() || !sheetHasText_) return;
        // A form that would run past its sheet begins the next one, unless
        // it is taller than a sheet anyway.
        const long height = (*extents_)[i].height();
        const bool fitsHere = formY_ + height <= formLength_ && sheetY_ + height <= A4_HEIGHT;
        const bool fitsASheet = height <= std::min<long>(formLength_, A4_HEIGHT - topMargin());
        if (!fitsHere && fitsASheet) breakSheet();
    }

    // A page end of the drawing alone: the next sheet begins at the top of a form.
    void breakSheet() {
        endRun();
        formY_ = 0;
        newSheet();
    }

    // --- sheets -----------------------------------------------------------------------
    int topMargin() const {
        if (formLength_ >= A4_HEIGHT) return 0;
        return std::min((A4_HEIGHT - formLength_) / 2, TOP_MARGIN_MAX);
    }

    void startSheet() {
        sheet_ = Sheet{};
        sheetHasText_ = false;
        sheetY_ = topMargin() + formY_;
        line_ = 0;
        frameSheet(topMargin(), std::min(formLength_, A4_HEIGHT - topMargin()));
    }

    // What the sheet holds of the form in force: from formTop down, height.
    void frameSheet(int formTop, int height) {
        sheet_.part = part_;
        sheet_.formTop = formTop;
        sheet_.formHeight = height;
    }

    // A sheet without text is not kept (a run of form feeds costs nothing).
    void endSheet() {
        endRun();
        if (!sheet_.runs.empty()) sheets_.push_back(std::move(sheet_));
        sheet_ = Sheet{};
    }

    void newSheet() {
        endSheet();
        startSheet();
    }

    // The current line becomes the top of the form.
    void setTopOfForm() {
        endRun();
        formY_ = 0;
        if (sheetHasText_) newSheet();
        else startSheet();
    }

    // --- movement -----------------------------------------------------------------------
    void carriageReturn() {
        endRun();
        x_ = leftMargin_;
    }

    void lineFeed() {
        carriageReturn();
        formY_ += lineSpacing_;
        sheetY_ += lineSpacing_;
        streamY_ += lineSpacing_;
        ++line_;
        ++streamLine_;
        if (formY_ >= formLength_) {
            formY_ %= formLength_;
            newSheet();
        } else {
            keepLineOnSheet();
        }
    }

    // A form longer than the sheet goes on over the next one.
    void keepLineOnSheet() {
        if (sheetY_ == 0 || sheetY_ + lineSpacing_ <= A4_HEIGHT) return;
        endSheet();
        sheetHasText_ = false;
        sheetY_ = 0;
        line_ = 0;
        frameSheet(0, std::min(formLength_ - formY_, A4_HEIGHT));
    }

    void formFeed() {
        carriageReturn();
        streamY_ += formLength_ - formY_;
        ++streamLine_;
        formY_ = 0;
        newSheet();
    }

    void moveTo(int x) {
        endRun();
        x_ = x;
    }

    void horizontalTab() {
        for (int i = 0; i < tabCount_; ++i)
            if (tabs_[static_cast<std::size_t>(i)] > x_) {
                moveTo(tabs_[static_cast<std::size_t>(i)]);
                return;
            }
        // No stop to the right of the head: the printer does nothing.
    }

    void backspace() { moveTo(std::max(leftMargin_, x_ - advance())); }

    // --- text -------------------------------------------------------------------------------
    void endRun() {
        if (!run_.text.empty()) {
            run_.text.resize(runLength_);
            if (!run_.text.empty()) sheet_.runs.push_back(std::move(run_));
        }
        run_ = TextRun{};
        runLength_ = 0;
    }

    void print(unsigned char c) {
        const int adv = advance();
        if (x_ + adv > carriageWidth_) lineFeed();
        const bool blank = c == ' ';
        if (run_.text.empty()) {
            if (!blank) {
                keepLineOnSheet();   // the line spacing may have grown since the line began
                run_.line = line_;
                run_.form = form_;
                run_.formLine = streamLine_ - (form_ >= 0 ? formStartLine_ : 0);
                run_.x = x_;
                run_.y = sheetY_;
                run_.advance = adv;
                run_.height = lineSpacing_;
                run_.text.push_back(static_cast<char>(c));
                runLength_ = 1;
            }
        } else {
            run_.text.push_back(static_cast<char>(c));
            if (!blank) runLength_ = run_.text.size();
        }
        if (!blank) {
            sheetHasText_ = true;
            if (measure_ != nullptr && form_ >= 0) {
                FormExtent& e = (*measure_)[static_cast<std::size_t>(form_)];
                e.bottom = std::max(e.bottom, streamY_ + lineSpacing_);
            }
        }
        x_ += adv;
    }

    void setPitch(Pitch p) {
        endRun();
        pitch_ = p;
    }
    void setCondensed(bool on) {
        endRun();
        condensed_ = on;
    }

    void control(unsigned char b) {
        switch (b) {
        case CR: carriageReturn(); return;
        case LF:
        case VT: lineFeed(); return;
        case FF: formFeed(); return;
        case HT: horizontalTab(); return;
        case BS: backspace(); return;
        case SI: setCondensed(true); return;
        case DC2: setCondensed(false); return;
        default: break;
        }
        if (b < 0x20 || b == 0x7F) return;   // other control codes do nothing
        print(b);
    }

    // --- ESC sequences ---------------------------------------------------------------------
    void escape(Reader& in) {
        if (in.atEnd()) return;
        const unsigned char cmd = in.take();
        switch (cmd) {
        case '@':
            reset();
            moveTo(0);
            setTopOfForm();
            return;
        case 'P': setPitch(Pitch::Pica); return;
        case 'M': setPitch(Pitch::Elite); return;
        case 'g': setPitch(Pitch::Fifteen); return;
        case SI: setCondensed(true); return;
        case '0': endRun(); lineSpacing_ = 27; return;
        case '1': endRun(); lineSpacing_ = 21; return;
        case '2': endRun(); lineSpacing_ = DEFAULT_LINE_SPACING; return;
        case 'D': tabStops(in); return;
        case 'C': pageLength(in); return;
        default: break;
        }
        const int skip = SKIP[cmd];
        if (skip == 1) {
            if (in.atEnd()) return;
            const unsigned char n = in.take();
            switch (cmd) {
            case '3': endRun(); lineSpacing_ = n; return;
            case 'A': endRun(); lineSpacing_ = 3 * n; return;
            case 'l':
                if (n * advance() < carriageWidth_) {
                    leftMargin_ = n * advance();
                    if (x_ < leftMargin_) moveTo(leftMargin_);
                }
                return;
            case '!':
                endRun();
                pitch_ = (n & 0x01) ? Pitch::Elite : Pitch::Pica;
                condensed_ = (n & 0x04) != 0;
                return;
            default: return;
            }
        }
        if (skip == 2 && cmd == '$') {
            if (in.left() < 2) { in.pos = in.bytes.size(); return; }
            const int n = in.take();
            const int position = leftMargin_ + (n + 256 * in.take()) * 6;   // 1/60 inch
            if (position < carriageWidth_) moveTo(position);
            return;
        }
        skipParameters(in, cmd, skip);
    }

    // ESC D n1 n2 ... NUL: stops at n characters of the current pitch from the
    // left margin, ascending; a value not above the previous one ends the list.
    void tabStops(Reader& in) {
        tabCount_ = 0;
        int previous = 0;
        while (!in.atEnd()) {
            const int n = in.take();
            if (n == NUL || n <= previous) return;
            previous = n;
            const int stop = leftMargin_ + n * advance();
            if (tabCount_ < MAX_TAB_STOPS && stop < carriageWidth_) tabs_[static_cast<std::size_t>(tabCount_++)] = stop;
        }
    }

    // ESC C n (lines of the current spacing) or ESC C NUL n (inches).  A zero
    // length is refused, as the printer does.
    void pageLength(Reader& in) {
        if (in.atEnd()) return;
        int n = in.take();
        int length = n * lineSpacing_;
        if (n == 0) {
            if (in.atEnd()) return;
            n = in.take();
            length = n * V_UNITS_PER_INCH;
        }
        if (length <= 0) return;
        formLength_ = length;
        setTopOfForm();
    }

    void skipParameters(Reader& in, unsigned char cmd, int skip) {
        auto drop = [&in](std::size_t n) { in.pos += std::min(n, in.left()); };
        switch (skip) {
        case UNKNOWN:
            // Not a command: the byte after ESC is read again as an ordinary one.
            --in.pos;
            return;
        case UNTIL_NUL: {
            int previous = -1;
            if (cmd == 'b') drop(1);   // the channel number
            while (!in.atEnd()) {
                const int n = in.take();
                if (n == 0 || n <= previous) return;
                previous = n;
            }
            return;
        }
        case COUNTED_DATA:
        case EXTENDED: {
            if (skip == EXTENDED) drop(1);
            if (in.left() < 2) { drop(2); return; }
            const std::size_t n = in.take();
            drop(n + 256 * static_cast<std::size_t>(in.take()));
            return;
        }
        case BIT_IMAGE:
        case NINE_PIN_IMAGE: {
            if (in.left() < 3) { drop(3); return; }
            const unsigned char mode = in.peek();
            const int perColumn = skip == NINE_PIN_IMAGE ? 2 : bitImageBytesPerColumn(mode);
            if (perColumn == 0) {
                // An image density we do not know: its length is unknown too.
                --in.pos;
                return;
            }
            in.take();
            const std::size_t n = in.take();
            drop((n + 256 * static_cast<std::size_t>(in.take())) * static_cast<std::size_t>(perColumn));
            return;
        }
        default:
            drop(static_cast<std::size_t>(skip));
            return;
        }
    }
};

}  // namespace

Document interpret(std::string_view bytes, const Marks& marks) {
    if (marks.forms.empty()) {
        Printer printer(marks, nullptr, nullptr);
        printer.run(bytes);
        return printer.finish();
    }
    std::vector<FormExtent> extents;
    {
        Printer measuring(marks, &extents, nullptr);
        measuring.run(bytes);
    }
    Printer printer(marks, nullptr, &extents);
    printer.run(bytes);
    return printer.finish();
}

int sheetWidth(const Sheet& sheet) {
    int width = 0;
    for (const TextRun& r : sheet.runs)
        width = std::max(width, r.x + r.advance * static_cast<int>(r.text.size()));
    return width;
}

std::string textDump(const Document& doc) {
    std::string out;
    for (const Sheet& sheet : doc.sheets) {
        int lines = 0;
        for (const TextRun& r : sheet.runs) lines = std::max(lines, r.line + 1);
        std::vector<std::string> grid(static_cast<std::size_t>(lines));
        for (const TextRun& r : sheet.runs) {
            std::string& row = grid[static_cast<std::size_t>(r.line)];
            const std::size_t column = static_cast<std::size_t>(r.x / r.advance);
            if (row.size() < column + r.text.size()) row.resize(column + r.text.size(), ' ');
            for (std::size_t i = 0; i < r.text.size(); ++i)
                if (r.text[i] != ' ') row[column + i] = r.text[i];
        }
        for (std::string& row : grid) {
            while (!row.empty() && row.back() == ' ') row.pop_back();
            out += cp437::toUtf8(row);
            out += '\n';
        }
        out += '\f';
    }
    return out;
}

}  // namespace escp
