#pragma once
// What must hold for any bytes given to a reader.  The fuzz targets run one
// check per input and stop on the first finding; the test suite replays the
// committed corpus through the same checks, so an input that once failed
// stays a regression case under the ordinary build.
//
// Every check answers an empty text when its properties hold, else what went
// wrong.  Common to all: the reader touches no global (the store, the
// attendance list, the editor's text, the settings in force), and reading the
// same bytes twice gives the same result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzcheck {

// ".FIC": a read into a store that held another file gives what a read into
// an empty one gives; a failed read, once the caller has emptied the store,
// leaves nothing; a good one reads back from its own writing as the same
// store, and the second writing equals the first; limits met exactly pass,
// one below a count fails with that count's outcome; the side file written
// gives the mail-merge each co-owner's lines; an attendance list saved on the
// store read reloads unchanged.
std::string checkFic(std::string_view bytes);

// ".LIS", against the co-owners the bytes name and against none: every row
// the file does not set is reset; a concordant list writes, reloads and
// writes again unchanged; a list of any states and proxies reloads as it was.
std::string checkAttendanceList(std::string_view bytes);

// ".MDT", against the rows of a list of twelve co-owners in states the
// bytes choose: every holder the read leaves is one the file may give (a
// represented row, held from outside under a name of 1 to 32 characters or
// by another row present under its own name), the states are untouched,
// each line not empty is taken or refused; what a read gives writes, reads
// back the same with nothing refused, and writes the same bytes again.
std::string checkProxyHolders(std::string_view bytes);

// ".DFT", printer and general: a damaged number line keeps what came before
// it and takes nothing after it; a good read writes and reads back the same
// settings over any others, and writes again the same bytes.
std::string checkSettings(std::string_view bytes);

// Text files of the editor: the buffer keeps its shape (80 characters a
// line, line 420 never filled) and its paragraphs are the lines of a CP437
// file; what a read gives writes, reads back and
// writes again unchanged, the lines themselves the same unless the read was
// cut; unless the bytes written read as UTF-8, which the notes then say.
std::string checkText(std::string_view bytes);

// ".ACC" and ".NDA": a refused record carries nothing; an accepted one writes
// and reads back the same, and a record with a clean name field writes back
// its very bytes.
std::string checkAbsenteeList(std::string_view bytes);
std::string checkNotificationRecord(std::string_view bytes);

// ".LCK", the lock another program left: an accepted record holds fields
// within their capacities and ranges, writes and reads back the same and
// writes the same bytes again; one in the form the program writes comes
// back byte for byte; and it is accepted exactly when its five lines are
// what the layout says (worked out apart from the codec).
std::string checkLockRecord(std::string_view bytes);

// The script parser: a script parses, or the error names its last line read
// with a message; every action comes from a line of the script and holds
// values in range.
std::string checkScript(std::string_view bytes);

// The ESC/P interpreter: at least one sheet, every run a non-blank text at a
// pitch we print, on the carriage and on the sheet's lines; the text dump is
// the same for a second interpretation; plain text made of the bytes prints
// in rows of 136 and forms of 66 lines.  With forms and documents marked,
// the same of the sheets, each run of a form there is, the documents in
// order; marked at its line ends, plain text reads the same lines.
std::string checkPrinterBytes(std::string_view bytes);

// The side file ".TMP" as the mail-merge reads it: three lines an entry, the
// first entry of a name kept, by the line reader's rule.
std::string checkSideFile(std::string_view bytes);

// The minutes ".P_V" and the vote details ".SCR" as printed: the line
// reader's lines, each in pieces of at most 80 characters cut at a blank
// where there is one, which together are the line.
std::string checkPrintout(std::string_view bytes);

// The line reader: the lines and their ends give back the bytes up to a
// Ctrl-Z; a cut line is the start of the whole one; a number read is the
// number of the line's first word.
std::string checkLines(std::string_view bytes);

// Comma-separated values: a record reads the same twice, takes at least
// one byte and ends within the bytes; a refused one carries no cell; an
// accepted one writes, reads back the same cells up to the end of its
// writing, and writes again the same bytes.
std::string checkCsv(std::string_view bytes);

// ".RES", ".VPC", ".DEC": refused lines are numbered in order within the
// bytes; what a read keeps writes, reads back with nothing refused as the
// same records, and writes again the same bytes; the forms and decisions
// against a small list of co-owners.
std::string checkResolutions(std::string_view bytes);
std::string checkPostalForms(std::string_view bytes);
std::string checkDecisions(std::string_view bytes);

// The spreadsheet import: a read over a store that held another
// co-ownership gives what a read over an empty one gives; every message has
// a line within the file, in the file's order; a sheet taken writes, reads
// back as the same store and side lines without a note, and writes the same
// sheet again; its ".FIC" reads back as the same store.
std::string checkSheet(std::string_view bytes);

// The TrueType font the PDFs embed: a read looks at nothing past the bytes;
// a font it takes maps code points to glyphs it has; its subset reads back
// with the same glyphs, metrics and character map, the outlines of the
// glyphs kept, and subsets again to the same bytes.
std::string checkTrueType(std::string_view bytes);

using Check = std::string (*)(std::string_view);

struct Target {
    std::string_view name;   // also the corpus folder fuzz/corpus/<name>
    Check check;
};

inline constexpr Target TARGETS[] = {
    {"fic", checkFic},       {"lis", checkAttendanceList}, {"dft", checkSettings},
    {"text", checkText},     {"acc", checkAbsenteeList},   {"nda", checkNotificationRecord},
    {"script", checkScript}, {"escp", checkPrinterBytes},  {"lines", checkLines},
    {"tmp", checkSideFile},  {"printout", checkPrintout},   {"csv", checkCsv},
    {"res", checkResolutions}, {"vpc", checkPostalForms},   {"dec", checkDecisions},
    {"lck", checkLockRecord},
    {"mdt", checkProxyHolders},
    {"sheet", checkSheet},
    {"ttf", checkTrueType},
};

// The body of a libFuzzer entry point: a finding is printed and aborts the
// run, so that libFuzzer keeps the input.
int runTarget(Check check, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzcheck
