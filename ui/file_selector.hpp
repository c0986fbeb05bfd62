#pragma once
// The one dialog through which a file is chosen.  It opens no file: it sets
// workDirectory, currentFileName and fileChosen; the caller adds its extension.
#include <string>
#include <string_view>

#include "platform/short_text.hpp"

namespace ui {

extern ShortText<79> workDirectory;     // empty: the current directory; ends with a separator otherwise
extern ShortText<9> currentFileName;    // "SANSNOM" at start
extern bool fileChosen;

void runFileSelector(std::string_view mask, std::string_view initialName);

// Day, month abbreviation and year of the last file whose size was read.
void formatFileDate(ShortText<20>& text);

// The path of a file of the program: workDirectory + currentFileName + ext
// (ext with its dot, e.g. ".FIC").  Blanks ending the name are dropped.
std::string programFilePath(std::string_view ext);

}  // namespace ui
