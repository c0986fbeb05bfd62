#pragma once
// The one dialog through which a file is chosen.  It opens no file: it sets
// workDirectory, currentFileName and fileChosen; the caller adds its extension.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/short_text.hpp"

namespace ui {

// An absolute directory ending with '/', as dosfs::expandPath spells it;
// empty: the current directory.
extern ShortText<79> workDirectory;
extern ShortText<9> currentFileName;    // "SANSNOM" at start
extern bool fileChosen;

// Returns the chosen file as workDirectory + currentFileName, without
// extension (the caller adds its own), or nothing when the user left with
// "Annuler" or Esc, which changes neither workDirectory nor currentFileName.
// A name or directory that they cannot hold is refused with a notice and the
// dialog stays open.
std::optional<std::string> runFileSelector(std::string_view mask, std::string_view initialName);

// Day, month abbreviation and year of a DOS packed date and time; 0 (no
// date) leaves text as it was.
void formatFileDate(ShortText<20>& text, std::uint32_t dosTime);

// The path of a file of the program: workDirectory + currentFileName + ext
// (ext with its dot, e.g. ".FIC").  The name's fill blanks are dropped by
// the rule of every file operation (dosfs::withoutFillBlanks).
std::string programFilePath(std::string_view ext);

// Whether the selector left a name: an extension typed alone gives none.
bool nameChosen();

// The selector on mask, shown again until the name chosen names a file
// (programFilePath(ext) exists) or the user leaves it.  Returns that file's
// path; workDirectory and currentFileName then name it.
std::optional<std::string> chooseExistingFile(std::string_view mask, std::string_view ext);

// For a file chosen that names nothing of the meeting (a template, a file to
// print): workDirectory and currentFileName are put back when it goes.
class CurrentNameKept {
public:
    CurrentNameKept() : directory_(workDirectory), name_(currentFileName) {}
    ~CurrentNameKept() {
        workDirectory = directory_;
        currentFileName = name_;
    }
    CurrentNameKept(const CurrentNameKept&) = delete;
    CurrentNameKept& operator=(const CurrentNameKept&) = delete;
private:
    ShortText<79> directory_;
    ShortText<9> name_;
};

// --- the entry list -----------------------------------------------------------
// Subdirectories first, then the files that match, each in the file system's
// order.  Past MAX_LIST_ENTRIES the rest is left out and the count line says so.
inline constexpr int MAX_LIST_ENTRIES = 512;
struct ListEntry {
    ShortText<12> shown;        // "<NAME>" or "NAME    .EXT", a short form with '~' when longer
    ShortText<255> realName;    // the name on disk: the one every action uses
    bool isDirectory = false;
    bool plain = false;         // shown, without its fill blanks, is exactly realName
};
int listEntries(std::string_view path, std::string_view directory);   // the count shown
int listedCount();
bool entriesLeftOut();
const ListEntry& listedEntry(int index);   // 1..listedCount()
// The text of the list for a name on disk (UTF-8 on the host, shown in CP437).
ListEntry makeListEntry(std::string_view realName, bool isDirectory);
// "  20 Fichier(s)", or " 512+ Fichier(s)" when entries were left out.
std::string fileCountText(int count, bool leftOut);

}  // namespace ui
