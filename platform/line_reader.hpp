#pragma once
// The line rules of every text file the program reads, on bytes in memory.
//
// A line ends at LF or CR LF; a CR that no LF follows is text.  A Ctrl-Z
// ends the file: what follows it is not read.  A line longer than the
// capacity asked for is cut, and the rest of it dropped with its line end.
// The last line needs no line end.  The reader only looks at the bytes: it
// touches no file and no pending error code, so every format reads its lines
// the same way whether the bytes come from disk or from a test.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dos_files.hpp"

namespace textlines {

inline constexpr char END_OF_FILE_MARK = 0x1A;
inline constexpr std::size_t DEFAULT_LINE_CHARS = 255;

// A whole line holding one signed decimal integer: blanks and tabs before it,
// an optional '+', then digits (a '-' is taken as from_chars takes it), and
// anything after a blank or tab ignored.  An empty line, a line of blanks, a
// value beyond 32 bits or letters glued to the digits are no number.
bool parseNumber(std::string_view line, std::int32_t& value);

class LineReader {
public:
    LineReader() = default;
    explicit LineReader(std::string_view bytes);

    // True once every line was taken.
    bool atEnd() const { return pos_ >= data_.size(); }
    // The next line without its line end, cut to maxChars; empty at the end.
    std::string_view readLine(std::size_t maxChars = DEFAULT_LINE_CHARS);
    // The number of the next line (first DEFAULT_LINE_CHARS characters) into
    // value.  Answers dosfs::OK, INVALID_NUMERIC_FORMAT for a line that holds
    // no number (the line is taken all the same: the next one is never read in
    // its place), or DISK_READ_ERROR when no line is left.  value is 0 unless OK.
    dosfs::DosError readNumber(std::int32_t& value);

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

}  // namespace textlines
