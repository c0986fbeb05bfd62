#pragma once
// All-or-nothing appends, for documents added to in one piece (the
// minutes).  Errors leave a pending DOS code, as every file service does.
// Whole-file reads are dosfs::readWholeFile (platform/dos_files.hpp).
#include <string_view>

#include "platform/dos_files.hpp"

namespace dosfs {

// Adds bytes at the end of the file (created when missing) in one write and
// syncs it.  On any failure the file is cut back to the length it had (a file
// that did not exist is removed), so a failed append leaves no part of itself.
bool appendDurably(std::string_view path, std::string_view bytes);

}  // namespace dosfs
