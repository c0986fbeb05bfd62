// The resolutions file "*.RES": bytes to resolutions and back.
#include "meeting/resolutions_file.hpp"

#include <algorithm>

#include "meeting/record_fields.hpp"
#include "platform/line_reader.hpp"

namespace meeting {

namespace {

using namespace records;

// Long enough for a resolution on every building; a longer line is refused
// rather than read cut.
constexpr std::size_t RECORD_CHARS_MAX = 1024;

// Ignores case in a only, and only for the letters a to z; the second word must be given in
// capitals.
bool sameWord(std::string_view a, std::string_view upper) {
    if (a.size() != upper.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        if (c != upper[i]) return false;
    }
    return true;
}

// Both parts need two digits: "09:30" is read and "9:30" is refused by its length.
bool parseTime(std::string_view s, int& hour, int& minute) {
    if (s.size() != 5 || s[2] != ':') return false;
    return smallNumber(s.substr(0, 2), 0, 23, hour) && smallNumber(s.substr(3, 2), 0, 59, minute);
}

}  // namespace

// On an unknown code a keeps the value it had.
bool articleOfCode(std::string_view s, Article& a) {
    if (s == "24") a = Article::Art24;
    else if (s == "25") a = Article::Art25;
    else if (s == "26") a = Article::Art26;
    else if (s == "U" || s == "u") a = Article::Unanimity;
    else return false;
    return true;
}

namespace {

// Reads "*" as all buildings, or else a list of names separated by blanks. The resolution is
// changed even when the result is false, so the caller must drop it then.
bool parseBuildings(std::string_view s, Resolution& r) {
    if (s == "*") {
        r.allBuildings = true;
        r.buildingCount = 0;
        return true;
    }
    r.allBuildings = false;
    r.buildingCount = 0;
    while (true) {
        const std::size_t b = s.find_first_not_of(' ');
        if (b == std::string_view::npos) break;
        s.remove_prefix(b);
        // The last name has no blank after it; min turns npos into the length left. "A  B1" gives
        // "A", then "B1".
        const std::size_t e = std::min(s.find(' '), s.size());
        const std::string_view name = s.substr(0, e);
        // The count is tested before the name is stored, so the array cannot be overrun. One name
        // too long or one too many refuses the whole field.
        if (name.size() > 3 || r.buildingCount >= data::MAX_BUILDINGS) return false;
        r.buildings[r.buildingCount++] = name;
        s.remove_prefix(e);
    }
    // A field without a single name is refused; all buildings must be asked for with "*".
    return r.buildingCount > 0;
}

// Fits a text of the record in its room, ";" written ",".
template <int N>
bool fitText(std::string_view s, ShortText<N>& out, bool mayBeEmpty) {
    // A text too long is refused and not cut, and out is left as it was.
    if (static_cast<int>(s.size()) > N || (!mayBeEmpty && s.empty())) return false;
    out.clear();
    // The texts read here are the last field of their record, where splitFields leaves further
    // separators in place, so a ";" typed by hand can still arrive.
    for (char c : s) out.push_back(c == SEPARATOR ? ',' : c);
    return true;
}

template <int N>
void appendText(std::string& out, const ShortText<N>& text) {
    // Replacing separators and line ends keeps a stored text from splitting its record when the
    // file is read again.
    for (char c : text.view()) out.push_back(writtenChar(c));
}

void appendNumber(std::string& out, int value) { out += std::to_string(value); }

// Writes the leading zero that parseTime demands: 9 becomes "09". Only the last two digits of a
// larger value are written.
void appendTwoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

std::string_view articleCode(Article a) {
    switch (a) {
        case Article::Art24: return "24";
        case Article::Art25: return "25";
        case Article::Art26: return "26";
        case Article::Unanimity: return "U";
    }
    // Reached only by a value that is no enumerator; the record then still carries a code that
    // articleOfCode accepts.
    return "24";
}

// The tag picks the branch, and each branch reads into local variables and touches the file only
// after its last test, so a refused line changes nothing. Where a line has several faults, only
// the first one found is reported.
ResolutionsParse parseResolutions(std::string_view bytes) {
    ResolutionsParse out;
    ResolutionsFile& f = out.file;
    textlines::LineReader in(bytes);
    int number = 0;
    // The reference to number makes each refusal carry the current line, blank lines included in
    // the count.
    auto refuse = [&](ResolutionLineProblem p) { out.refused.push_back({number, p}); };
    while (!in.atEnd()) {
        ++number;
        const std::string_view raw = in.readLine(RECORD_CHARS_MAX + 1);
        // A line of 1024 characters passes; the extra character asked for above is what shows a
        // longer one.
        if (raw.size() > RECORD_CHARS_MAX) {
            refuse(ResolutionLineProblem::BadField);
            continue;
        }
        const std::string_view line = trimmed(raw);
        if (line.empty()) continue;
        // Without a separator the whole line is the tag. A bare "AG" therefore reaches its own
        // branch and is refused as a bad field, not as an unknown record.
        const std::string_view tag = trimmed(line.substr(0, std::min(line.find(SEPARATOR), line.size())));
        if (sameWord(tag, "AG")) {
            std::array<std::string_view, 4> v;
            int hour = 0, minute = 0;
            ShortText<MEETING_PLACE_MAX> place;
            if (!splitFields(line, v) || !parseTime(v[2], hour, minute) || !fitText(v[3], place, false)) {
                refuse(ResolutionLineProblem::BadField);
                continue;
            }
            // The date is read after the other fields, so BadDate means that the rest of the
            // record was good.
            const auto date = data::parseDate(v[1]);
            if (!date) {
                refuse(ResolutionLineProblem::BadDate);
                continue;
            }
            // The first good meeting record stands; a later one is refused even if it is
            // identical.
            if (f.hasMeeting) {
                refuse(ResolutionLineProblem::Repeated);
                continue;
            }
            f.hasMeeting = true;
            f.meetingDate = *date;
            f.hour = hour;
            f.minute = minute;
            f.place = place;
        } else if (const bool sending = sameWord(tag, "ENVOI"); sending || sameWord(tag, "NOTIF")) {
            std::array<std::string_view, 2> v;
            if (!splitFields(line, v)) {
                refuse(ResolutionLineProblem::BadField);
                continue;
            }
            const auto date = data::parseDate(v[1]);
            if (!date) {
                refuse(ResolutionLineProblem::BadDate);
                continue;
            }
            // The two records differ only in the flag and the date they fill. The reference makes
            // the test and the assignment below act on the same flag.
            bool& given = sending ? f.hasSending : f.hasNotification;
            if (given) {
                refuse(ResolutionLineProblem::Repeated);
                continue;
            }
            given = true;
            (sending ? f.sendingDate : f.notificationDate) = *date;
        } else if (sameWord(tag, "DOC")) {
            std::array<std::string_view, 2> v;
            ShortText<JOINED_DOCUMENT_MAX> text;
            if (!splitFields(line, v) || !fitText(v[1], text, false)) {
                refuse(ResolutionLineProblem::BadField);
                continue;
            }
            // Only the room is tested: the same document given twice is kept twice.
            if (f.documentCount >= MAX_JOINED_DOCUMENTS) {
                refuse(ResolutionLineProblem::TooMany);
                continue;
            }
            f.documents[static_cast<std::size_t>(f.documentCount++)] = text;
        } else if (sameWord(tag, "R")) {
            std::array<std::string_view, 6> v;
            Resolution r;
            int point = 0, key = 0;
            // The tests run from left to right and stop at the first failure. Point and key are
            // read as int and narrowed below only once their ranges are known to hold.
            if (!splitFields(line, v) || !smallNumber(v[1], 1, RESOLUTION_POINT_MAX, point) ||
                !articleOfCode(v[2], r.article) || !smallNumber(v[3], 1, data::KEY_COUNT, key) ||
                !parseBuildings(v[4], r) || !fitText(v[5], r.title, false)) {
                refuse(ResolutionLineProblem::BadField);
                continue;
            }
            r.point = static_cast<std::uint8_t>(point);
            r.key = static_cast<std::uint8_t>(key);
            // Tested before the room, so that a second record for a point is reported as repeated
            // even when the table is full.
            if (resolutionOfPoint(f, point) >= 0) {
                refuse(ResolutionLineProblem::Repeated);
                continue;
            }
            if (f.resolutionCount >= MAX_RESOLUTIONS) {
                refuse(ResolutionLineProblem::TooMany);
                continue;
            }
            f.resolutions[static_cast<std::size_t>(f.resolutionCount++)] = r;
        } else {
            refuse(ResolutionLineProblem::UnknownRecord);
        }
    }
    return out;
}

// Writes the records in a fixed order, whatever order they were read in; only documents and
// resolutions keep their order among themselves. A single record that was not given is left out.
std::string formatResolutions(const ResolutionsFile& f) {
    std::string out;
    if (f.hasMeeting) {
        out += "AG;";
        out += data::formatDate(f.meetingDate);
        out.push_back(SEPARATOR);
        appendTwoDigits(out, f.hour);
        out.push_back(':');
        appendTwoDigits(out, f.minute);
        out.push_back(SEPARATOR);
        appendText(out, f.place);
        out += "\r\n";
    }
    if (f.hasSending) {
        out += "ENVOI;";
        out += data::formatDate(f.sendingDate);
        out += "\r\n";
    }
    if (f.hasNotification) {
        out += "NOTIF;";
        out += data::formatDate(f.notificationDate);
        out += "\r\n";
    }
    for (int i = 0; i < f.documentCount; ++i) {
        out += "DOC;";
        appendText(out, f.documents[static_cast<std::size_t>(i)]);
        out += "\r\n";
    }
    for (int i = 0; i < f.resolutionCount; ++i) {
        const Resolution& r = f.resolutions[static_cast<std::size_t>(i)];
        out += "R;";
        appendNumber(out, r.point);
        out.push_back(SEPARATOR);
        out += articleCode(r.article);
        out.push_back(SEPARATOR);
        appendNumber(out, r.key);
        out.push_back(SEPARATOR);
        // An empty list is written "*" because parseBuildings refuses an empty field. Such a
        // resolution is therefore read back as one for all buildings.
        if (r.allBuildings || r.buildingCount == 0) {
            out.push_back('*');
        } else {
            for (int b = 0; b < r.buildingCount; ++b) {
                if (b > 0) out.push_back(' ');
                appendText(out, r.buildings[static_cast<std::size_t>(b)]);
            }
        }
        out.push_back(SEPARATOR);
        appendText(out, r.title);
        out += "\r\n";
    }
    return out;
}

// Gives the index in the table, not the point, and -1 when no resolution has that point.
int resolutionOfPoint(const ResolutionsFile& f, int point) {
    for (int i = 0; i < f.resolutionCount; ++i)
        if (f.resolutions[static_cast<std::size_t>(i)].point == point) return i;
    return -1;
}

// This is the number of letters that parsePostalForms expects in each form: three resolutions, one
// of them with a second vote, make 4.
int formLineCount(const ResolutionsFile& f) {
    int lines = 0;
    for (int i = 0; i < f.resolutionCount; ++i) lines += hasSecondVote(f.resolutions[static_cast<std::size_t>(i)]) ? 2 : 1;
    return lines;
}

int formLineOf(const ResolutionsFile& f, int resolutionIndex, bool secondVote) {
    if (resolutionIndex < 0 || resolutionIndex >= f.resolutionCount) return -1;
    int line = 0;
    for (int i = 0; i < resolutionIndex; ++i) line += hasSecondVote(f.resolutions[static_cast<std::size_t>(i)]) ? 2 : 1;
    if (!secondVote) return line;
    return hasSecondVote(f.resolutions[static_cast<std::size_t>(resolutionIndex)]) ? line + 1 : -1;
}

// Forms hold their choices by line position, so points and second votes must agree index by index.
// The same resolutions in another order do not have the same lines.
bool sameFormLines(const ResolutionsFile& a, const ResolutionsFile& b) {
    if (a.resolutionCount != b.resolutionCount) return false;
    for (int i = 0; i < a.resolutionCount; ++i) {
        const Resolution& x = a.resolutions[static_cast<std::size_t>(i)];
        const Resolution& y = b.resolutions[static_cast<std::size_t>(i)];
        if (x.point != y.point || hasSecondVote(x) != hasSecondVote(y)) return false;
    }
    return true;
}

// Takes each line that starts with a number of one or two digits, then "." or ")", then a title;
// other lines are passed over without a report. Only point and title are set, and the remaining
// fields keep the defaults of Resolution.
std::vector<Resolution> resolutionsFromAgenda(std::string_view text) {
    std::vector<Resolution> out;
    textlines::LineReader in(text);
    while (!in.atEnd()) {
        std::string_view line = in.readLine(RECORD_CHARS_MAX);
        const std::size_t b = line.find_first_not_of(" \t");
        if (b == std::string_view::npos) continue;
        line.remove_prefix(b);
        // Counting stops at 3, which is enough to show that a number is too long: "12) Budget"
        // gives 2 digits, while "1200. Budget" gives 3 and is skipped.
        std::size_t digits = 0;
        while (digits < line.size() && digits < 3 && line[digits] >= '0' && line[digits] <= '9') ++digits;
        int point = 0;
        // The length is tested before line[digits] is read, since a line may end with its number.
        if (digits == 0 || digits == 3 || digits >= line.size() || (line[digits] != '.' && line[digits] != ')') ||
            !smallNumber(line.substr(0, digits), 1, RESOLUTION_POINT_MAX, point))
            continue;
        // The first line with a given number wins; a later one is taken for other text.
        if (std::any_of(out.begin(), out.end(), [&](const Resolution& r) { return r.point == point; })) continue;
        std::string_view title = line.substr(digits + 1);
        const std::size_t tb = title.find_first_not_of(" \t");
        title = tb == std::string_view::npos ? std::string_view{} : title.substr(tb);
        const std::size_t te = title.find_last_not_of(" \t");
        title = te == std::string_view::npos ? std::string_view{} : title.substr(0, te + 1);
        // A number without a title does not use up its point: a later line with the same number
        // and a title is still taken.
        if (title.empty()) continue;
        Resolution r;
        r.point = static_cast<std::uint8_t>(point);
        // A long title is cut to its room here, where parseResolutions would refuse it. Tabs
        // inside it become blanks.
        for (char c : title.substr(0, RESOLUTION_TITLE_MAX)) r.title.push_back(c == SEPARATOR ? ',' : (c == '\t' ? ' ' : c));
        out.push_back(r);
        // Once the table's size is reached, the rest of the agenda is not read.
        if (static_cast<int>(out.size()) >= MAX_RESOLUTIONS) break;
    }
    return out;
}

}  // namespace meeting
