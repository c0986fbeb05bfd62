/*
 * Reads a notification record into the caller's flags after checking that it belongs to the
 * co-ownership in data::store. The file is parsed and checked before a flag is touched, so a
 * refusal leaves the caller's flags as they were.
 */
#include "printing/notification_file.hpp"

#include "meeting/closing_lists_file.hpp"
#include "platform/dos_files.hpp"

namespace printing {

namespace {
// The name field and one flag per co-owner; one byte more tells a longer file.
constexpr std::size_t RECORD_MAX = meeting::NDA_NAME_FIELD + data::MAX_COOWNERS + 1;
}  // namespace

RecordRead readNotificationFlags(const std::string& path, NotificationFlags& flags) {
    std::string bytes;
    bool cut = false;
    if (!dosfs::readWholeFile(path, bytes, RECORD_MAX, cut)) return RecordRead::Unreadable;
    const meeting::ParsedRecord parsed = meeting::parseNotificationRecord(bytes);
    if (cut || parsed.problem != meeting::RecordProblem::None ||
        !meeting::recordBelongsTo(parsed.record, data::store.coownershipName.view(), data::store.coownerCount))
        return RecordRead::NotThisCoownership;
    // Slot 0 and those past the last co-owner stay 1.
    flags.fill(1);
    for (int k = 1; k <= parsed.record.flagCount; ++k)
        flags[static_cast<std::size_t>(k)] = parsed.record.flags[static_cast<std::size_t>(k)];
    return RecordRead::Loaded;
}

}  // namespace printing
