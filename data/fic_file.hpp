#pragma once
// The disk steps of the co-ownership file ".FIC", its ".BAK" backup and the
// ".TMP" side file, between the global store and the pure codec of
// data/fic_codec.hpp.  No screen here: the load and save screens sit above,
// in desk/.
#include <concepts>
#include <string>
#include <string_view>

#include "data/fic_codec.hpp"
#include "platform/dos_files.hpp"

namespace data {

// Both report through the pending DOS error code.  readFic replaces the
// store only by a whole file: on any failure it leaves the store as Reset
// does (resetToNoCoownership) and the side lines forgotten.  The side file is
// written after a good read; one that cannot be written keeps the read and
// leaves its code pending.
ReadOutcome readFic(const std::string& ficPath, const std::string& sidePath);
bool writeFic(const std::string& ficPath, const std::string& backupPath);

// Writes through a temporary file; on success the previous file becomes
// backupPath (none when empty).  The one disk step of every file format: the
// bytes come from the format's codec, or from a callback on the open file.
bool writeFileSafely(std::string_view path, std::string_view backupPath, std::string_view bytes);
// True when the file is there, readable, and holds exactly these bytes.
bool fileHolds(std::string_view path, std::string_view bytes);
template <typename Fn>
    requires std::invocable<Fn&, dosfs::TextFile&>
bool writeFileSafely(std::string_view path, std::string_view backupPath, Fn&& produce);

// The lines 15 and 16 of each co-owner's first block, as the last read found
// them (empty when none).  The writer puts them back in the first block of
// each co-owner, and header line 1 as it was read; creation and Reset forget
// them (line 1 is then the program's own).
struct SideLines { std::string identifier, secondLine; };
SideLines sideLinesFor(std::string_view coownerName);
void forgetSideLines();
const FicSideLines& currentSideLines();

// A co-ownership made elsewhere than from a file (a spreadsheet imported)
// takes the place of the one in memory, with its side lines, as a file never
// saved: no file identity, and header line 1 the program's own.
void replaceCoownership(const CoownershipStore& made, const FicSideLines& side);
// The side file of the side lines in memory, as a read writes it: for a
// co-ownership that no read gave, once it is saved.  A failure leaves its
// code pending.
void writeSideFile(const std::string& sidePath);

}  // namespace data

#include "data/fic_file_inl.hpp"
