#pragma once
// Dates of the meeting's calendar: the day typed as JJ/MM/AAAA, the days
// between two dates and the deadlines counted from one.  The law does not
// move a deadline that falls on a weekend or a public holiday, so no
// holiday table is needed.  Pure: no clock is read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data {

struct Date {
    int day = 0, month = 0, year = 0;
    friend constexpr bool operator==(const Date&, const Date&) = default;
};

inline constexpr int DATE_YEAR_MIN = 1900;
inline constexpr int DATE_YEAR_MAX = 2999;

bool isLeapYear(int year);
int daysInMonth(int month, int year);   // 0 for a month outside 1..12
bool isValidDate(const Date& d);        // a day of its month, a year within the range above

// "JJ/MM/AAAA", two, two and four digits exactly; a 31/02 or 00/01 is no date.
std::optional<Date> parseDate(std::string_view text);
std::string formatDate(const Date& d);

// Days since 01/01/1900 (day 0): the difference of two is the days between them.
std::int32_t dayNumber(const Date& d);
Date dateOfDayNumber(std::int32_t n);
Date addDays(const Date& d, int days);
// The same day so many months on; the last day of that month when it has no
// such day (31 January plus one month is 28 or 29 February).
Date addMonths(const Date& d, int months);

enum class Weekday : std::uint8_t { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
Weekday weekdayOf(const Date& d);

// "lundi 15 mars 2027", in CP437 ("février", "août", "décembre"); "1er" for the first day.
std::string longFrenchDate(const Date& d);

}  // namespace data
