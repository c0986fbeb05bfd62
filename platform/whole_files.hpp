#pragma once
// All-or-nothing appends, for documents added to in one piece (the
// minutes).  Errors leave a pending DOS code, as every file service does.
// Whole-file reads are dosfs::readWholeFile (platform/dos_files.hpp).
#include <string_view>

#include "platform/dos_files.hpp"

namespace dosfs {

// Adds bytes at the end of the file (created when missing): the old bytes and
// the new ones are written whole as a new file through SafeWriter, which
// takes the old one's place in one rename.  So the file is always the old
// one or the old one with all of bytes, whenever the program stops; a failed
// append leaves it as it was.
bool appendDurably(std::string_view path, std::string_view bytes);

}  // namespace dosfs
