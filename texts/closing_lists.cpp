// The closing's list of absentees and opponents and its notification record.
#include "texts/closing_lists.hpp"

#include <algorithm>

#include "data/fic_file.hpp"
#include "meeting/assent.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "ui/file_selector.hpp"

namespace texts {

namespace {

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
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + CR_LF.size());
    }
    return lines;
}

bool parseDateLine(std::string_view line, AbsenteeList& list) {
    // "En date du :" dd "/" mm "/" yyyy, day and month padded with blanks.
    if (line.substr(0, DATE_LABEL.size()) != DATE_LABEL) return false;
    line.remove_prefix(DATE_LABEL.size());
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
    std::string out(NDA_NAME_FIELD, '\0');
    out[0] = static_cast<char>(std::min<int>(record.nameLength, NDA_NAME_MAX));
    const std::string_view stored = record.storedName.view();
    std::copy(stored.begin(), stored.end(), out.begin() + 1);
    for (int k = 1; k <= record.flagCount; ++k) out.push_back(static_cast<char>(record.flags[static_cast<std::size_t>(k)]));
    return out;
}

ParsedRecord parseNotificationRecord(std::string_view bytes) {
    ParsedRecord parsed;
    if (bytes.size() < static_cast<std::size_t>(NDA_NAME_FIELD)) {
        parsed.problem = RecordProblem::TooShort;
        return parsed;
    }
    NotificationRecord& r = parsed.record;
    r.nameLength = static_cast<std::uint8_t>(bytes[0]);
    if (r.nameLength > NDA_NAME_MAX) {
        parsed.problem = RecordProblem::BadNameLength;
        return parsed;
    }
    r.storedName = bytes.substr(1, std::min<int>(r.nameLength, NDA_NAME_STORED));
    const std::string_view flags = bytes.substr(NDA_NAME_FIELD);
    if (flags.size() > static_cast<std::size_t>(data::MAX_COOWNERS)) {
        parsed.problem = RecordProblem::TooManyFlags;
        return parsed;
    }
    r.flagCount = static_cast<int>(flags.size());
    for (int k = 1; k <= r.flagCount; ++k) {
        const auto flag = static_cast<std::uint8_t>(flags[static_cast<std::size_t>(k - 1)]);
        if (flag > 1) {
            parsed.problem = RecordProblem::BadFlag;
            return parsed;
        }
        r.flags[static_cast<std::size_t>(k)] = flag;
    }
    return parsed;
}

bool recordBelongsTo(const NotificationRecord& record, std::string_view coownershipName, int coownerCount) {
    if (record.nameLength != coownershipName.size() || record.flagCount != coownerCount) return false;
    const std::size_t stored = std::min<std::size_t>(coownershipName.size(), NDA_NAME_STORED);
    return record.storedName.view() == coownershipName.substr(0, stored);
}

NotificationRecord notificationRecordOfMeeting() {
    const data::CoownershipStore& s = data::store;
    NotificationRecord r;
    r.nameLength = static_cast<std::uint8_t>(s.coownershipName.size());
    r.storedName = s.coownershipName.view().substr(0, NDA_NAME_STORED);
    r.flagCount = std::clamp<int>(s.coownerCount, 0, data::MAX_COOWNERS);
    for (int k = 1; k <= r.flagCount; ++k)
        r.flags[static_cast<std::size_t>(k)] = meeting::assentFlag[static_cast<std::size_t>(k)] != 0 ? 1 : 0;
    return r;
}

AbsenteeList absenteeListOfMeeting(int day, int month, int year) {
    const data::CoownershipStore& s = data::store;
    AbsenteeList list;
    list.name = s.coownershipName.str();
    list.address = s.coownershipAddress.str();
    list.city = s.coownershipCity.str();
    list.postalCode = s.coownershipPostalCode.str();
    list.day = day;
    list.month = month;
    list.year = year;
    for (int p = 1; p <= s.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        const int k = s.coownerOrder[static_cast<std::size_t>(p)];
        if (k < 1 || k > data::MAX_COOWNERS) continue;
        if (meeting::assentFlag[static_cast<std::size_t>(k)] == 0)
            list.absentees.push_back(s.coowners[static_cast<std::size_t>(k)].name.str());
    }
    return list;
}

bool writeClosingLists() {
    const sysclock::DateTime today = sysclock::now();
    const std::string list = formatAbsenteeList(absenteeListOfMeeting(today.day, today.month, today.year));
    const std::string record = formatNotificationRecord(notificationRecordOfMeeting());
    auto writeAll = [](const std::string& bytes) { return [&bytes](dosfs::TextFile& file) { file.write(bytes); }; };
    const bool listWritten = data::writeFileSafely(ui::programFilePath(ABSENTEES_EXT), "", writeAll(list));
    if (!listWritten) return false;
    return data::writeFileSafely(ui::programFilePath(NOTIFICATION_EXT), "", writeAll(record));
}

}  // namespace texts
