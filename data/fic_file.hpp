#pragma once
// The co-ownership file ".FIC", its ".BAK" backup and the ".TMP" side file.
// No screen here: the load and save screens sit above, in files/.
#include <cstdint>
#include <string>
#include <string_view>

namespace data {

inline constexpr int FIC_HEADER_LINES = 19;
inline constexpr int FIC_LOT_BLOCK_LINES = 20;

// Both report through the pending DOS error code; readFic leaves the store
// empty on failure (as Reset does).
enum class ReadOutcome { Ok, IoError, TooManyLots, TooManyCoowners, TooManyAddresses, TooManyCorrespondents };
ReadOutcome readFic(const std::string& ficPath, const std::string& sidePath);
bool writeFic(const std::string& ficPath, const std::string& backupPath);

// Writes through a temporary file; on success the previous file becomes backupPath.
// The content is produced by the callback on an open TextFile.
template <typename Fn> bool writeFileSafely(std::string_view path, std::string_view backupPath, Fn&& produce);

// The lines 15 and 16 of each co-owner's first block, as the side file of the
// last read holds them (empty when none).  The writer puts them back in the
// first block of each co-owner, and header line 1 as it was read; creation and
// Reset forget them (line 1 is then the program's own).
struct SideLines { std::string identifier, secondLine; };
SideLines sideLinesFor(std::string_view coownerName);
void forgetSideLines();

}  // namespace data

#include "data/fic_file_inl.hpp"
