// Placeholder definitions, replaced as each piece is written.
#include "ui/file_selector.hpp"

namespace ui {
ShortText<79> workDirectory;
ShortText<9> currentFileName("SANSNOM");
bool fileChosen = false;
void runFileSelector(std::string_view /*mask*/, std::string_view /*initialName*/) {}
void formatFileDate(ShortText<20>& /*text*/) {}
std::string programFilePath(std::string_view /*ext*/) { return {};}
}
