// Dates of the meeting's calendar.
#include "data/calendar.hpp"

#include <algorithm>
#include <array>

#include "platform/cp437.hpp"

namespace data {

namespace {

constexpr std::array<int, 12> MONTH_DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// In the order of Weekday, Monday first, because longFrenchDate uses the enum value as the index.
constexpr std::array<std::string_view, 7> WEEKDAY_NAMES = {"lundi", "mardi", "mercredi", "jeudi",
                                                           "vendredi", "samedi", "dimanche"};
constexpr std::array<std::string_view, 12> MONTH_NAMES = {
    "janvier", "février"_cp, "mars", "avril", "mai", "juin",
    "juillet", "août"_cp,     "septembre", "octobre", "novembre", "décembre"_cp};

// The length is tested before the digits are read. A sign or a space is refused, and value is left
// alone on failure.
bool twoDigits(std::string_view s, int& value) {
    if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return false;
    value = (s[0] - '0') * 10 + (s[1] - '0');
    return true;
}

bool fourDigits(std::string_view s, int& value) {
    if (s.size() != 4) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

void appendTwoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// Days from 01/03/0000 of the proleptic Gregorian calendar (the usual civil
// day count, with the year starting in March so the leap day comes last).
std::int64_t civilDays(int year, int month, int day) {
    // January and February belong to the year before. For 01/01/1900, y is 1899, era 4, yoe 299,
    // mp 10, doy 306 and doe 109513, which gives 4 * 146097 + 109513 = 693901, the value of EPOCH.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = y / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    // Day of the March year: the division gives the days before each month, 0 for March, 31 for
    // April, 61 for May, 337 for February.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

const std::int64_t EPOCH = civilDays(1900, 1, 1);

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int month, int year) {
    // The 0 makes isValidDate refuse the month, as no day can be both at least 1 and at most 0.
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return MONTH_DAYS[static_cast<std::size_t>(month - 1)];
}

bool isValidDate(const Date& d) {
    return d.year >= DATE_YEAR_MIN && d.year <= DATE_YEAR_MAX && d.day >= 1 && d.day <= daysInMonth(d.month, d.year);
}

std::optional<Date> parseDate(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    Date d;
    if (!twoDigits(text.substr(0, 2), d.day) || !twoDigits(text.substr(3, 2), d.month) ||
        !fourDigits(text.substr(6, 4), d.year))
        return std::nullopt;
    if (!isValidDate(d)) return std::nullopt;
    return d;
}

std::string formatDate(const Date& d) {
    std::string out;
    appendTwoDigits(out, d.day);
    out.push_back('/');
    appendTwoDigits(out, d.month);
    out.push_back('/');
    appendTwoDigits(out, d.year / 100);
    appendTwoDigits(out, d.year % 100);
    return out;
}

std::int32_t dayNumber(const Date& d) { return static_cast<std::int32_t>(civilDays(d.year, d.month, d.day) - EPOCH); }

Date dateOfDayNumber(std::int32_t n) {
    const std::int64_t z = n + EPOCH;
    // Subtracting 146096 from a negative z rounds the division down instead of towards zero, so
    // doe stays within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 0 has doe 109513: (109513 - 75 + 2 - 0)
    // / 365 is 299, then doy 306 and mp 10 lead back to 01/01/1900.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    Date d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

Date addDays(const Date& d, int days) { return dateOfDayNumber(dayNumber(d) + days); }

Date addMonths(const Date& d, int months) {
    const int index = d.year * 12 + (d.month - 1) + months;
    Date out;
    out.year = index / 12;
    out.month = index % 12 + 1;
    // 31/01/2027 plus one month: index 24325 gives year 2027 and month 2, and the day drops from
    // 31 to 28.
    out.day = std::min(d.day, daysInMonth(out.month, out.year));
    return out;
}

Weekday weekdayOf(const Date& d) {
    // 01/01/1900 was a Monday.
    const std::int32_t n = dayNumber(d);
    // The remainder can be negative before 1900, so 7 is added: n = -1 gives 6, a Sunday.
    return static_cast<Weekday>(((n % 7) + 7) % 7);
}

std::string longFrenchDate(const Date& d) {
    std::string out(WEEKDAY_NAMES[static_cast<std::size_t>(weekdayOf(d))]);
    out.push_back(' ');
    if (d.day == 1) {
        out += "1er";
    } else {
        out += std::to_string(d.day);
    }
    out.push_back(' ');
    // The month is not checked here: d must have one within 1 to 12.
    out += MONTH_NAMES[static_cast<std::size_t>(d.month - 1)];
    out.push_back(' ');
    out += std::to_string(d.year);
    return out;
}

}  // namespace data
