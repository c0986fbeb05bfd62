#pragma once
// The notification record (".NDA") the closing of a meeting writes, read back
// for the acknowledgments: into the documents' own flags, never over the
// meeting's assent flags.
#include <string>

#include "printing/acknowledgments.hpp"

namespace printing {

enum class RecordRead {
    Loaded,               // a record of the co-ownership in memory: flags filled
    NotThisCoownership,   // another name, another number of co-owners, or no record at all
    Unreadable,           // the file could not be read (a DOS error is pending)
};

// A record belongs to the co-ownership in memory when its length byte is the
// name's length, the characters it stores are the name's first ones, and it
// holds one flag (0 or 1) per co-owner.
RecordRead readNotificationFlags(const std::string& path, NotificationFlags& flags);

}  // namespace printing
