#pragma once
// The co-ownership file ".FIC", its ".BAK" backup, the ".TMP" side file, and
// the small file operations and boxes shared by every file-handling screen.
#include <cstdint>
#include <string>
#include <string_view>

namespace data {

inline constexpr int FIC_HEADER_LINES = 19;
inline constexpr int FIC_LOT_BLOCK_LINES = 20;

// Screens.  A read that fails (DOS error, damaged or truncated file, more than
// the store holds) is reported in a box and leaves the store empty, as Reset
// does.  Saving over an existing file other than the one read or written last
// asks first.
void loadCoownershipFile();
void saveCoownershipFile();
// True when the last loadCoownershipFile read a whole file into the store.
bool lastLoadSucceeded();

// Without dialogs, for the screens above and for tests.  Both report through
// the pending DOS error code; readFic leaves the store empty on failure.
enum class ReadOutcome { Ok, IoError, TooManyLots, TooManyCoowners, TooManyAddresses, TooManyCorrespondents };
ReadOutcome readFic(const std::string& ficPath, const std::string& sidePath);
bool writeFic(const std::string& ficPath, const std::string& backupPath);

// Shared file operations.
bool fileExists(std::string_view path);
void deleteFileIfExists(std::string_view path);
void renameFile(std::string_view from, std::string_view to);
std::int32_t readFileSizeAndTime(std::string_view path);
void checkIoResult();
// Writes through a temporary file; on success the previous file becomes backupPath.
// The content is produced by the callback on an open TextFile.
template <typename Fn> bool writeFileSafely(std::string_view path, std::string_view backupPath, Fn&& produce);

// Boxes.
void showDosError(int code);
void showReadingNote(std::string_view fileName);
void showWritingNote(std::string_view fileName);
void showNotThisCoownership();

// The lines 15 and 16 of each co-owner's first block, as the side file of the
// last read holds them (empty when none).  The writer puts them back in the
// first block of each co-owner, and header line 1 as it was read; creation and
// Reset forget them (line 1 is then the program's own).
struct SideLines { std::string identifier, secondLine; };
SideLines sideLinesFor(std::string_view coownerName);
void forgetSideLines();

}  // namespace data

#include "data/fic_file_inl.hpp"
