// The closing's list of absentees and opponents and its notification record, made and written.
#include "texts/closing_lists.hpp"

#include <algorithm>

#include "data/fic_file.hpp"
#include "meeting/assent.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "ui/file_selector.hpp"

namespace texts {

// Turns the assent flags and co-ownership data held in shared state into two files: a list of the
// co-owners whose flag is 0, and a record with one 0/1 flag per co-owner. The two builders only
// read that state, so the flags have to be final before writeClosingLists is called. It dates the
// list from the clock, formats both texts first, then writes them in turn.
meeting::NotificationRecord notificationRecordOfMeeting() {
    const data::CoownershipStore& s = data::store;
    meeting::NotificationRecord r;
    // The length is taken from the full name while the stored name is cut to NDA_NAME_STORED, so
    // the two differ for a longer name.
    r.nameLength = static_cast<std::uint8_t>(s.coownershipName.size());
    r.storedName = s.coownershipName.view().substr(0, meeting::NDA_NAME_STORED);
    r.flagCount = std::clamp<int>(s.coownerCount, 0, data::MAX_COOWNERS);
    for (int k = 1; k <= r.flagCount; ++k)
        r.flags[static_cast<std::size_t>(k)] = meeting::assentFlag[static_cast<std::size_t>(k)] != 0 ? 1 : 0;
    return r;
}

meeting::AbsenteeList absenteeListOfMeeting(int day, int month, int year) {
    const data::CoownershipStore& s = data::store;
    meeting::AbsenteeList list;
    list.name = s.coownershipName.str();
    list.address = s.coownershipAddress.str();
    list.city = s.coownershipCity.str();
    list.postalCode = s.coownershipPostalCode.str();
    list.day = day;
    list.month = month;
    list.year = year;
    for (int p = 1; p <= s.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        // p is a place in the listing order, k the co-owner found there. Names and flags are
        // indexed by k, so a number outside 1..MAX_COOWNERS is skipped before it is used as an
        // index.
        const int k = s.coownerOrder[static_cast<std::size_t>(p)];
        if (k < 1 || k > data::MAX_COOWNERS) continue;
        if (meeting::assentFlag[static_cast<std::size_t>(k)] == 0)
            list.absentees.push_back(s.coowners[static_cast<std::size_t>(k)].name.str());
    }
    return list;
}

bool writeClosingLists() {
    const sysclock::DateTime today = sysclock::now();
    const std::string list = meeting::formatAbsenteeList(absenteeListOfMeeting(today.day, today.month, today.year));
    const std::string record = meeting::formatNotificationRecord(notificationRecordOfMeeting());
    auto writeAll = [](const std::string& bytes) { return [&bytes](dosfs::TextFile& file) { file.write(bytes); }; };
    const bool listWritten = data::writeFileSafely(ui::programFilePath(meeting::ABSENTEES_EXT), "", writeAll(list));
    // A failed list ends the work before the record is tried; if only the record fails, the list
    // has already been written.
    if (!listWritten) return false;
    return data::writeFileSafely(ui::programFilePath(meeting::NOTIFICATION_EXT), "", writeAll(record));
}

}  // namespace texts
