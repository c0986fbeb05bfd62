#pragma once
// What the closing of a meeting writes beside the texts, as bytes: the list
// of absentees and opponents (".ACC", a CR LF text file) and the
// notification record (".NDA") that the acknowledgments of receipt read
// back.  Pure: no global, no file, no screen; the closing writes them
// (texts/closing_lists.hpp), the acknowledgments read the record back
// (printing/notification_file.hpp).
//
// ".NDA": byte 0 the length of the co-ownership name (0 to 30), bytes 1 to 29
// its first 29 characters with zeros after its end, then one assent flag byte
// (0 or 1) per co-owner, co-owners 1, 2, ... in index order.  A 30-character
// name keeps only 29 characters in the file: a record belongs to a
// co-ownership when the lengths agree and the characters stored do.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/store.hpp"
#include "platform/short_text.hpp"

namespace meeting {

inline constexpr std::string_view ABSENTEES_EXT = ".ACC";
inline constexpr std::string_view NOTIFICATION_EXT = ".NDA";

// --- the list of absentees and opponents ------------------------------------------
struct AbsenteeList {
    std::string name, address, city, postalCode;   // the co-ownership
    int day = 1, month = 1, year = 1980;           // the closing's date
    std::vector<std::string> absentees;            // co-owner names, in the order written
};
std::string formatAbsenteeList(const AbsenteeList& list);
// The lines back; nothing when the file does not have the ten lines of the head.
std::optional<AbsenteeList> parseAbsenteeList(std::string_view bytes);

// --- the notification record ---------------------------------------------------------
inline constexpr int NDA_NAME_FIELD = 30;        // length byte + 29 characters
inline constexpr int NDA_NAME_STORED = NDA_NAME_FIELD - 1;
inline constexpr int NDA_NAME_MAX = 30;

struct NotificationRecord {
    std::uint8_t nameLength = 0;          // of the co-ownership's whole name
    ShortText<NDA_NAME_STORED> storedName;   // its first characters, as many as the file holds
    int flagCount = 0;
    std::array<std::uint8_t, data::MAX_COOWNERS + 1> flags{};   // by co-owner number, 1..flagCount
};

std::string formatNotificationRecord(const NotificationRecord& record);

enum class RecordProblem {
    None,
    TooShort,        // less than the 30 bytes of the name field
    BadNameLength,   // a length byte above 30
    TooManyFlags,    // more co-owners than the store holds
    BadFlag,         // a flag other than 0 or 1
};
struct ParsedRecord {
    NotificationRecord record;   // empty unless problem is None
    RecordProblem problem = RecordProblem::None;
};
ParsedRecord parseNotificationRecord(std::string_view bytes);

// Whether the record was written for this co-ownership: the same name (as far
// as the record holds it) and one flag per co-owner.
bool recordBelongsTo(const NotificationRecord& record, std::string_view coownershipName, int coownerCount);

}  // namespace meeting
