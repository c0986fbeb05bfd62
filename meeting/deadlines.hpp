#pragma once
// The deadlines of a meeting, from its date in the ".RES": the law counts
// them in days and months and does not move one that falls on a weekend or
// a public holiday.  Pure: no clock, no file.
#include <array>
#include <cstdint>
#include <optional>

#include "data/calendar.hpp"
#include "meeting/resolutions_file.hpp"

namespace meeting {

inline constexpr int CONVOCATION_DAYS_BEFORE = 21;   // at least 21 days before the meeting
inline constexpr int NOTIFICATION_MONTHS = 1;        // the minutes notified within a month
inline constexpr int CONTEST_MONTHS = 2;             // contested within two months of the notification

enum class DeadlineStep : std::uint8_t {
    Convocations,   // the last day the convocations may be sent
    Forms,          // the last day a postal form may arrive (the fourth day before)
    Meeting,
    Notification,   // the last day the minutes may be notified
    ContestEnd,     // the last day of the period to contest
};
inline constexpr int DEADLINE_STEPS = 5;

struct Deadline {
    DeadlineStep step = DeadlineStep::Meeting;
    data::Date date;
    int daysFromMeeting = 0;   // negative before it
};

struct Deadlines {
    std::array<Deadline, DEADLINE_STEPS> steps{};   // in the order of DeadlineStep
    // The period to contest counts from the day the notifications were sent
    // (NOTIF) when they were, else from the last day to notify.
    bool fromNotification = false;
    data::Date notifiedOn;
    const Deadline& of(DeadlineStep s) const { return steps[static_cast<std::size_t>(s)]; }
};

// None when the file gives no meeting date.
std::optional<Deadlines> deadlinesOf(const ResolutionsFile& file);

// The last day the minutes may be notified: one month after the meeting.
data::Date lastDayToNotify(const data::Date& meeting);
// Whether letters sent on that day come after the month the law gives.
bool notificationLate(const data::Date& sending, const data::Date& meeting);

}  // namespace meeting
