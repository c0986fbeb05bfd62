#pragma once
// The folder the program works in: the one it was started in, unless the
// command line names another or asks for the user's documents folder (what
// the desktop entry does), and the folder of the samples a new user's
// documents folder starts with.
#include <string>
#include <string_view>

namespace startfolder {

// The user's documents folder for the program: TALMEDOR in the home folder.
std::string documentsFolder();

// Makes dir when it does not exist (its parent must); false (and the reason
// in error) when it cannot be made or is not a folder.
bool makeFolder(std::string_view dir, std::string& error);

// Makes dir the working folder; false (and the reason in error) when it cannot.
bool enter(std::string_view dir, std::string& error);

// The folder of the sample co-ownership and the templates: share/talmedor
// beside the installed program's bin/ folder, or in a build folder the link
// share/talmedor to the source tree's samples.  Empty when there is none.
std::string dataFolder();

// Copies each plain file of fromDir into toDir under its own name, where
// nothing of that name is (in any case): a file there is never replaced, nor
// one that appears meanwhile.  Each copy is written whole through a
// temporary.  False with the pending DOS code of the first copy that failed;
// the others are made all the same.
bool copyMissingFiles(std::string_view fromDir, std::string_view toDir);

}  // namespace startfolder
