#pragma once
// Whole-file reads and appends, for documents that are read or added to in
// one piece (the editor's texts, the minutes).  Errors leave a pending DOS
// code, as every file service does.
#include <cstddef>
#include <string>
#include <string_view>

namespace dosfs {

// Reads at most maxBytes of the file into bytes; `cut` tells whether the
// file held more.  False (with a pending code) when it cannot be read.
bool readWholeFile(std::string_view path, std::string& bytes, std::size_t maxBytes, bool& cut);

// Adds bytes at the end of the file (created when missing) in one write and
// syncs it.  On any failure the file is cut back to the length it had (a file
// that did not exist is removed), so a failed append leaves no part of itself.
bool appendDurably(std::string_view path, std::string_view bytes);

}  // namespace dosfs
