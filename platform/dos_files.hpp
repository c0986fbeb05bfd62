#pragma once
// DOS-like file services on the host file system.
//
// Paths: '\' and '/' are both separators; each component is looked up
// case-insensitively (an exact match wins), and blanks at the end of a name
// or extension part are ignored, so "DUPONT  .FIC" opens "dupont.fic".
//
// Errors work as with automatic I/O checks off: a failing operation leaves a
// pending DOS error code; while one is pending every further file operation
// does nothing and end-of-file tests answer true; ioResult() reads and clears it.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

enum DosError : int {
    OK = 0,
    FILE_NOT_FOUND = 2,
    PATH_NOT_FOUND = 3,
    TOO_MANY_OPEN_FILES = 4,
    ACCESS_DENIED = 5,
    NOT_ENOUGH_MEMORY = 8,    // a file far larger than any of ours
    DISK_READ_ERROR = 100,
    DISK_WRITE_ERROR = 101,   // also a full disk
    FILE_NOT_OPEN = 103,
    NOT_OPEN_FOR_INPUT = 104,
    NOT_OPEN_FOR_OUTPUT = 105,
    INVALID_NUMERIC_FORMAT = 106,
    WRITE_PROTECTED = 150,    // a file of a co-ownership another program holds, opened read-only
};

int ioResult();                 // reads and clears the pending code
bool errorPending();
void setError(int code);        // keeps an earlier pending code
int errorFromErrno(int err, bool forWriting);

// --- paths ----------------------------------------------------------------------
std::string hostPath(std::string_view dosPath);     // the host path to use for the name
// The one rule for fill blanks, which every path builder follows: blanks
// ending the name part or the extension part of one file name count for
// nothing, and a name left with an empty extension loses its dot
// ("DUPONT  .FIC" is "DUPONT.FIC", "DUPONT  " is "DUPONT").
std::string withoutFillBlanks(std::string_view fileName);
std::string currentDirectory();                     // with a trailing '/'
// Full form of a path: absolute, "." and ".." resolved, existing directories
// spelled as on disk, separators '/'.  A trailing separator stays.
std::string expandPath(std::string_view path);
struct PathParts { std::string dir, name, ext; };  // dir ends with its separator; ext has its dot
PathParts splitPath(std::string_view path);
bool matchesMask(std::string_view fileName, std::string_view mask);  // DOS wildcards, case-insensitive

// --- directory search ------------------------------------------------------------
struct DirEntry {
    std::string name;        // real name on disk
    bool isDirectory;
    std::uint32_t size;
    std::uint32_t dosTime;   // packed: date in the high word, time in the low word
};
// Subdirectories of dir (with "." and ".." for a subdirectory), or the plain
// files of dir matching mask, in the order the file system returns them.
// A directory that cannot be searched gives an empty list and a pending error.
std::vector<DirEntry> listSubdirectories(std::string_view dir);
std::vector<DirEntry> listFiles(std::string_view dir, std::string_view mask);

// --- whole-file operations (set the pending code on failure) -----------------------
bool exists(std::string_view path);                 // a readable plain file; consumes no error
bool isDirectory(std::string_view path);
// A folder at path, made when there is none (its parent must exist); one
// already there is taken as it is.  A link or anything else at the name is
// refused (ACCESS_DENIED), never followed.
bool makeDirectory(std::string_view path);
bool removeFile(std::string_view path);
bool renameFile(std::string_view from, std::string_view to);
bool sizeAndTime(std::string_view path, std::uint32_t& size, std::uint32_t& dosTime);
// The bytes of a plain file, for the pure readers of the file formats
// (platform/line_reader.hpp takes their lines).  False with a pending code
// (and bytes empty) when the file cannot be read whole.
bool readWholeFile(std::string_view path, std::string& bytes);
// At most maxBytes of the file; `cut` tells whether the file held more.
bool readWholeFile(std::string_view path, std::string& bytes, std::size_t maxBytes, bool& cut);

struct DosDate { int day, month, year, hour, minute, second; };
DosDate unpackTime(std::uint32_t dosTime);
std::uint32_t packTime(const DosDate& d);

// --- text files (CP437, CR LF) --------------------------------------------------------
class TextFile {
public:
    TextFile();
    ~TextFile();                          // closes; a file being written is flushed
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool openRead(std::string_view path);   // takes the whole file (see readWholeFile)
    bool create(std::string_view path);   // rewrite: truncates or creates
    bool openAppend(std::string_view path);   // creates the file when it does not exist
    bool isOpen() const;

    // The lines follow textlines::LineReader (platform/line_reader.hpp).
    // Reads up to maxChars of the current line, drops the rest of it and the
    // line end (CR LF or LF; a lone CR is text; Ctrl-Z ends the file).  At the
    // end of the file: empty text and endOfFile() true.
    std::string readLine(std::size_t maxChars = 255);
    // Reads a signed decimal integer from the current line (leading blanks
    // skipped) and drops the rest of the line.  An empty line or one that
    // holds no number sets INVALID_NUMERIC_FORMAT and gives 0; the next line
    // is never taken instead.  At the end of the file: DISK_READ_ERROR.
    std::int32_t readNumber();
    bool endOfFile();                     // true when nothing is left, or an error is pending

    void write(std::string_view bytes);
    void writeLine(std::string_view line);   // line + CR LF
    bool flushAndSync();                  // false (and a pending code) when the data did not reach the disk
    void close();

private:
    friend class SafeWriter;   // creates its temporary through the file
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A file written beside its final place and moved there only once complete:
// begin() creates the temporary "<final>.$$$" in the same directory, commit()
// syncs it, gives the old file (when backupPath is not empty and the final
// file exists) its second name for the backup, renames the new file into
// place in one step and the second name to backupPath, then syncs the
// folder.  So at every moment the final name holds a whole file, the old or
// the new.  The second name is a hard link, or a synced copy where the file
// system has no links.  On any failure before the new file is in place
// nothing of the old files is touched, the temporaries are removed and the
// pending code tells why.  Should only the backup fail, commit() answers
// true (the new file is in place) with the code pending.
//
// begin() refuses (ACCESS_DENIED) a final file that is a link, a directory
// or anything but a plain file, or that nobody may write (no write bit: the
// read-only attribute, whoever runs the program) or this user may not; and
// (WRITE_PROTECTED) a file of a co-ownership the program reads while another
// holds it (platform/file_lock.hpp).  Each temporary is a new file, created
// exclusively: "<name>.$$$" when that name is free, else a name carrying the
// process id ("<name>.<pid>.$$$"), so that two programs never write one
// temporary.  A plain file left at "<name>.$$$" by a write that never ended
// is removed first only under the co-ownership's lock (nobody else can be
// writing it); a link or anything else there is never written through nor
// removed (ACCESS_DENIED).  The new file takes the mode of the one it
// replaces, set on the open file.
class SafeWriter {
public:
    SafeWriter();
    ~SafeWriter();                        // abandons an uncommitted file
    // durable false: no sync, for scratch files that are rebuilt anyway.
    bool begin(std::string_view finalPath, bool durable = true);
    TextFile& file();
    bool commit(std::string_view backupPath);
    // Never replaces: a final name taken meanwhile fails with EEXIST
    // (ACCESS_DENIED pending) and leaves it as it is.
    bool commitAsNew();
    void abandon();
    // The host's error number of the step that failed (0 when none).
    int lastErrno() const { return error_; }
private:
    bool finishTemporary();
    bool failAfterClose(int err);
    std::string keepOldFile(const std::string& backupHost, int& err);
    TextFile file_;
    std::string finalHost_, tempHost_;
    bool active_ = false;
    bool durable_ = true;
    bool ours_ = false;   // under the program's lock
    int error_ = 0;
};

// --- saves that never ended ------------------------------------------------------------
// A temporary left in dir by a save that never ended, whose final file is
// missing: "<name>.$$$" or "<name>.<pid>.$$$" (a PDF's are not among them,
// printerport removes those).  Only what no running program holds: a plain
// file nobody has flocked, of a family no live program has locked.
struct InterruptedSave {
    std::string temporary;   // its name in dir
    std::string name;        // the file it was to become
    std::uint32_t size = 0;
    std::uint32_t dosTime = 0;
};
std::vector<InterruptedSave> interruptedSaves(std::string_view dir);
// Gives the temporary its final name, never over a file that appeared
// meanwhile (false, with the pending code).
bool recoverInterruptedSave(std::string_view dir, const InterruptedSave& save);
// The final name a temporary was made for ("X.FIC" for "X.FIC.$$$" and
// "X.FIC.123-2.$$$"); empty for any other name.
std::string finalNameOfTemporary(std::string_view temporary);

// At start-up: a file-size limit (RLIMIT_FSIZE) then makes a write fail with
// DISK_WRITE_ERROR, its temporary removed and the old file kept, instead of
// the signal ending the program.
void ignoreFileSizeLimitSignal();

// --- test hooks -------------------------------------------------------------------
// The next writes fail with a full disk once this many bytes were written
// (negative: never).
void injectWriteFailureAfter(long long bytes);

// Fault injection for the tests of every writer: from this call on, the
// nth operation of the kind (1: the next) fails with err, as the disk would,
// and the pending DOS code is errorFromErrno's for it; later ones succeed.
//   Open    every file opened, read or written (the temporary of a SafeWriter too)
//   Write   every write to the disk (a file's buffer going out)
//   Sync    every fsync of a durable write
//   Rename  every rename: renameFile, and the renames of a commit
//   Close   every close (the file is closed all the same)
//   Link    the second name a commit gives the old file before replacing it;
//           failing it takes the way of a file system without hard links
//   SyncFolder  the sync of the folder after a rename into place (its
//           failure changes nothing: the file is in place)
// The steps of a commit that put the old files back after a failure are never
// failed.  operationsSeen tells how many of the kind were made since the last
// injectFailure of that kind (so a test can walk n over every step of a
// writer); clearInjectedFailures disarms everything, injectWriteFailureAfter
// included.
enum class FileOperation : std::uint8_t { Open, Write, Sync, Rename, Close, Link, SyncFolder };
inline constexpr std::size_t FILE_OPERATION_KINDS = 7;
void injectFailure(FileOperation op, int nth, int err = EIO);
long long operationsSeen(FileOperation op);
void clearInjectedFailures();
// For the platform's writers outside these services (the printer port, the
// PDFs), called just before each operation: counts it, and true (errno set)
// when it is the one to fail.
bool injectedFailure(FileOperation op);
// A test's other program: called just before each operation counted above
// (a second program's steps between two of ours, a death at that step).
// nullptr: none.
void setOperationHook(void (*hook)(FileOperation op));

}  // namespace dosfs
