#pragma once
// The text file of the editor's texts (templates, deliberations, minutes):
// code page 437, lines ended by CR LF.  The codec is pure; the disk steps
// below it write through a temporary file and report nothing themselves (a
// failure leaves a pending DOS error code for ui::checkIoResult).
//
// Writing, for lines 1 to lastNonBlankLine (an all-blank buffer gives nothing):
// - a line whose last non-blank character is LINE_END_MARK ends its file line
//   there: the characters before that mark, then CR LF;
// - a line that continues on the next one gives its 80 characters and no line
//   end (the last line written ends its file line all the same);
// - any other line gives its characters without trailing blanks, then CR LF.
// A mark with text after it on its line is written as a blank.
//
// Reading: CR LF, LF alone and CR alone each end a line, byte 1Ah ends the
// file.  Each file line loses its trailing blanks and gets LINE_END_MARK; one
// longer than a line of the buffer is spread over several lines that continue
// on each other.  At most TEXT_LOAD_MAX_LINES lines are filled.  Byte 255 is
// read as a blank.  A UTF-8 file (a byte-order mark, or valid UTF-8 holding
// bytes above 127) is converted; a character without CP437 form is read as a
// blank, and so are the symbols CP437 draws for LF, CR and Ctrl-Z (saved as
// those bytes they would end the line or the text).
#include <string>
#include <string_view>

#include "texts/text_buffer.hpp"

namespace texts {

struct ParsedText {
    EditorText text;
    ReadNotes notes;
};

ParsedText parseText(std::string_view bytes);
void parseText(std::string_view bytes, EditorText& text, ReadNotes& notes);
std::string formatText(const EditorText& text);

// The bytes a minutes append adds: MINUTES_SEPARATOR, CR LF, the text; nothing
// at all for an all-blank buffer.
inline constexpr std::string_view MINUTES_SEPARATOR = "\n\r**********\n\r";
std::string minutesAppendBytes(const EditorText& text);

// --- disk steps on editorText ------------------------------------------------------
// Reads the file into editorText (cleared first) and its notes into
// editorTextNotes.  False when it cannot be read.
bool readTextFile(std::string_view path);
// Writes editorText to path through a temporary file; an existing file becomes
// backupPath.  False when nothing was written.
bool writeTextFile(std::string_view path, std::string_view backupPath);
// Adds the minutes bytes of editorText to path in one synced write, cut back
// on failure.  True when done (an all-blank buffer adds nothing and is done).
bool appendTextToFile(std::string_view path);

// The backup of a text file: ".B" and the first two letters of its
// extension ("PRO" gives ".BPR"), so that it never takes the co-ownership
// file's ".BAK".
std::string textBackupExtension(std::string_view extension);

}  // namespace texts
