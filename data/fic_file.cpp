// Placeholder definitions, replaced as each piece is written.
#include "data/fic_file.hpp"

namespace data {
void loadCoownershipFile() {}
void saveCoownershipFile() {}
ReadOutcome readFic(const std::string& /*ficPath*/, const std::string& /*sidePath*/) { return {};}
bool writeFic(const std::string& /*ficPath*/, const std::string& /*backupPath*/) { return {};}
bool fileExists(std::string_view /*path*/) { return {};}
void deleteFileIfExists(std::string_view /*path*/) {}
void renameFile(std::string_view /*from*/, std::string_view /*to*/) {}
std::int32_t readFileSizeAndTime(std::string_view /*path*/) { return {};}
void checkIoResult() {}
void showDosError(int /*code*/) {}
void showReadingNote(std::string_view /*fileName*/) {}
void showWritingNote(std::string_view /*fileName*/) {}
void showNotThisCoownership() {}
SideLines sideLinesFor(std::string_view /*coownerName*/) { return {};}
void forgetSideLines() {}
}
