#pragma once
// The minutes (".P_V") and the vote details (".SCR") copied to the printer
// line by line with page breaks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

// The printed lines of one file line: a line longer than 80 characters is cut
// at its last blank that leaves at most 80 before it (that blank printed at
// neither end), or after 80 characters when there is none, and the rest is
// cut the same way.
std::vector<std::string_view> wrapForPrinting(std::string_view line);

// Lines used on the current page; each handler starts it at 0.
extern std::uint8_t printedLineCount;

// Prints a whole text file as read from bytes (CR LF or LF ends a line, a
// lone CR is text, Ctrl-Z ends the file).  The job has been started.
void writeTextPrintout(std::string_view bytes);

}  // namespace printing
