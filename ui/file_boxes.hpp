#pragma once
// The boxes every file-handling screen shares, and the small file operations
// that report their failures in them.
#include <cstdint>
#include <string_view>

#include "platform/file_lock.hpp"

namespace ui {

// Shows the "ERREUR !" box when a DOS error code is pending, and clears it.
void checkIoResult();

// The DOS error box; for WRITE_PROTECTED, the read-only refusal in its place.
void showDosError(int code);
// A write refused because the co-ownership is read here while another
// program holds it: nothing was written.
void showReadOnlyRefusal();

// The co-ownership chosen is held by another program (or was, by one that
// is gone: stale).  The load offers to read it without writing; a save only
// to take over a stale lock or give up.
enum class LockedFileAnswer : std::uint8_t { Cancel, ReadOnly, TakeOver };
LockedFileAnswer askAboutLockedFile(const filelock::LockRecord& holder, bool stale, bool offerReadOnly);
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
