#pragma once
// The boxes every file-handling screen shares, and the small file operations
// that report their failures in them.
#include <cstdint>
#include <string_view>

namespace ui {

// Shows the "ERREUR !" box when a DOS error code is pending, and clears it.
void checkIoResult();

void showDosError(int code);
// "Patientez" notes, left on screen (saved beneath) until the screen is redrawn.
void showReadingNote(std::string_view fileName);
void showWritingNote(std::string_view fileName);
void showNotThisCoownership();

bool fileExists(std::string_view path);
void deleteFileIfExists(std::string_view path);
void renameFile(std::string_view from, std::string_view to);

// A file that cannot be opened has size 0 and time 0, and no box.
struct FileSizeAndTime { std::int32_t size = 0; std::uint32_t dosTime = 0; };
FileSizeAndTime readFileSizeAndTime(std::string_view path);

}  // namespace ui
