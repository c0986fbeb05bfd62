#pragma once
// The folder the program works in: the one it was started in, unless the
// command line names another or asks for the user's documents folder (what
// the desktop entry does).
#include <string>
#include <string_view>

namespace startfolder {

// The user's documents folder: XDG_DOCUMENTS_DIR from the user's
// user-dirs.dirs when it names one, else ~/Documents; made when it does not
// exist yet.  The home folder when neither is named nor can be made.
std::string documentsFolder();

// Makes dir the working folder; false (and the reason in error) when it cannot.
bool enter(std::string_view dir, std::string& error);

}  // namespace startfolder
