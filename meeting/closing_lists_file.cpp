// The closing's list of absentees and opponents and its notification record, as bytes.
#include "meeting/closing_lists_file.hpp"

#include <algorithm>

#include "platform/number_text.hpp"

namespace meeting {

namespace {

// Writes and reads two outputs of a closing: a text list with a ten-line head followed by names,
// and a binary record made of a fixed name field followed by one byte per co-owner. Each format
// function fixes the positions its parse function checks, so the two must change together. A
// parsed record is only known to be well formed; recordBelongsTo then tells whether it matches a
// given co-ownership.
constexpr std::string_view CR_LF = "\r\n";
constexpr std::string_view LIST_HEAD = "COPROPRIETE";
constexpr std::string_view LIST_TITLE = "Liste des ABSENTS et des OPPOSANTS";
constexpr std::string_view DATE_LABEL = "En date du :";
constexpr std::size_t HEAD_LINES = 10;

std::vector<std::string_view> crlfLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(CR_LF);
        lines.push_back(bytes.substr(0, end));
        // Text after the last CR LF still counts as a line, but a final CR LF adds no empty one:
        // "a" CR LF "b" gives two lines, "a" CR LF gives one.
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + CR_LF.size());
    }
    return lines;
}

bool parseDateLine(std::string_view line, AbsenteeList& list) {
    // "En date du :" dd "/" mm "/" yyyy, day and month padded with blanks.
    if (line.substr(0, DATE_LABEL.size()) != DATE_LABEL) return false;
    line.remove_prefix(DATE_LABEL.size());
    // Ten characters are 2 + 1 + 2 + 1 + 4, as in " 5/ 3/2024". The length is tested first so that
    // the two slash positions exist.
    if (line.size() != 10 || line[2] != '/' || line[5] != '/') return false;
    auto number = [](std::string_view s) { return numtext::parseDigits(numtext::stripLeadingBlanks(s)); };
    const auto d = number(line.substr(0, 2)), m = number(line.substr(3, 2)), y = number(line.substr(6, 4));
    if (!d || !m || !y) return false;
    list.day = *d;
    list.month = *m;
    list.year = *y;
    return true;
}

}  // namespace

std::string formatAbsenteeList(const AbsenteeList& list) {
    std::string out;
    auto line = [&out](std::string_view s) {
        out += s;
        out += CR_LF;
    };
    line(LIST_HEAD);
    line(list.name);
    line(list.address);
    line(list.city);
    line(list.postalCode);
    line("");
    line(std::string(DATE_LABEL) + numtext::rightAligned(list.day, 2) + "/" + numtext::rightAligned(list.month, 2) +
         "/" + numtext::rightAligned(list.year, 4));
    line("");
    line(LIST_TITLE);
    line("");
    for (const std::string& name : list.absentees) line(name);
    return out;
}

std::optional<AbsenteeList> parseAbsenteeList(std::string_view bytes) {
    const std::vector<std::string_view> lines = crlfLines(bytes);
    if (lines.size() < HEAD_LINES || lines[0] != LIST_HEAD || !lines[5].empty() || !lines[7].empty() ||
        lines[8] != LIST_TITLE || !lines[9].empty())
        return std::nullopt;
    AbsenteeList list;
    list.name = lines[1];
    list.address = lines[2];
    list.city = lines[3];
    list.postalCode = lines[4];
    if (!parseDateLine(lines[6], list)) return std::nullopt;
    for (std::size_t i = HEAD_LINES; i < lines.size(); ++i) list.absentees.emplace_back(lines[i]);
    return list;
}

std::string formatNotificationRecord(const NotificationRecord& record) {
    // Starting from zeros gives the padding after a short name. The file is 30 bytes plus the
    // flags: 12 co-owners make 42 bytes.
    std::string out(NDA_NAME_FIELD, '\0');
    out[0] = static_cast<char>(std::min<int>(record.nameLength, NDA_NAME_MAX));
    const std::string_view stored = record.storedName.view();
    std::copy(stored.begin(), stored.end(), out.begin() + 1);
    for (int k = 1; k <= record.flagCount; ++k) out.push_back(static_cast<char>(record.flags[static_cast<std::size_t>(k)]));
    return out;
}

ParsedRecord parseNotificationRecord(std::string_view bytes) {
    // A refused record carries nothing of the file: no half of it is ever taken for a record.
    auto refused = [](RecordProblem problem) {
        ParsedRecord none;
        none.problem = problem;
        return none;
    };
    // The reads below rely on this: bytes[0] needs a byte, and substr(NDA_NAME_FIELD) throws on a
    // shorter text. Exactly 30 bytes is a record with no flags.
    if (bytes.size() < static_cast<std::size_t>(NDA_NAME_FIELD)) return refused(RecordProblem::TooShort);
    ParsedRecord parsed;
    NotificationRecord& r = parsed.record;
    r.nameLength = static_cast<std::uint8_t>(bytes[0]);
    if (r.nameLength > NDA_NAME_MAX) return refused(RecordProblem::BadNameLength);
    // A length of 30 is valid but only 29 characters are stored, so the copy stops there and never
    // runs into the first flag.
    r.storedName = bytes.substr(1, std::min<std::size_t>(r.nameLength, NDA_NAME_STORED));
    const std::string_view flags = bytes.substr(NDA_NAME_FIELD);
    if (flags.size() > static_cast<std::size_t>(data::MAX_COOWNERS)) return refused(RecordProblem::TooManyFlags);
    r.flagCount = static_cast<int>(flags.size());
    for (int k = 1; k <= r.flagCount; ++k) {
        // Flags start at 0 in the file and at 1 in the array, whose slot 0 stays unused.
        const auto flag = static_cast<std::uint8_t>(flags[static_cast<std::size_t>(k - 1)]);
        if (flag > 1) return refused(RecordProblem::BadFlag);
        r.flags[static_cast<std::size_t>(k)] = flag;
    }
    return parsed;
}

bool recordBelongsTo(const NotificationRecord& record, std::string_view coownershipName, int coownerCount) {
    // Comparing lengths tells a name of 29 characters from one of 30 that begins with the same 29.
    if (record.nameLength != coownershipName.size() || record.flagCount != coownerCount) return false;
    const std::size_t stored = std::min<std::size_t>(coownershipName.size(), NDA_NAME_STORED);
    return record.storedName.view() == coownershipName.substr(0, stored);
}

}  // namespace meeting
