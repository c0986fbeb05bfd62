// The deadlines of a meeting.
#include "meeting/deadlines.hpp"

#include "meeting/postal_forms_file.hpp"

namespace meeting {

// Derives a meeting's five deadlines from its date, the period to contest starting from the
// notification date when a valid one is recorded, and otherwise from the last day to notify.
data::Date lastDayToNotify(const data::Date& meeting) { return data::addMonths(meeting, NOTIFICATION_MONTHS); }

bool notificationLate(const data::Date& sending, const data::Date& meeting) {
    // A sending on the last day itself is still in time.
    return data::dayNumber(sending) > data::dayNumber(lastDayToNotify(meeting));
}

std::optional<Deadlines> deadlinesOf(const ResolutionsFile& file) {
    if (!file.hasMeeting || !data::isValidDate(file.meetingDate)) return std::nullopt;
    const data::Date meeting = file.meetingDate;
    Deadlines d;
    d.fromNotification = file.hasNotification && data::isValidDate(file.notificationDate);
    d.notifiedOn = d.fromNotification ? file.notificationDate : lastDayToNotify(meeting);
    // Listed in the order of DeadlineStep: the loop below casts the index to the step, and
    // Deadlines::of looks steps up by position.
    const std::array<data::Date, DEADLINE_STEPS> dates = {
        data::addDays(meeting, -CONVOCATION_DAYS_BEFORE), lastDayForForms(meeting), meeting,
        lastDayToNotify(meeting), data::addMonths(d.notifiedOn, CONTEST_MONTHS)};
    for (std::size_t i = 0; i < dates.size(); ++i)
        d.steps[i] = {static_cast<DeadlineStep>(i), dates[i], data::dayNumber(dates[i]) - data::dayNumber(meeting)};
    return d;
}

}  // namespace meeting
