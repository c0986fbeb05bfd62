// The DOS-like file layer: names, wildcards, listings, error codes, text files
// and the safe replacement of a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_files.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Gives each test a directory to work in, taken before the test and handed back after it. The
// tests share no files, so each one creates what it needs.
class DosFiles : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override { dir = testdirs::ownDir("dosfs"); }
    void TearDown() override { testdirs::removeIfPassed(dir); }
    // Joins a name to the test's directory without changing its spelling, so a test can ask for
    // "t.txt" when the disk has "T.TXT".
    std::string path(const std::string& rel) const { return (dir / rel).string(); }
};

TEST(DosNames, WildcardMasks) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        {"DUPONT.FIC", "*.FIC", true},
        {"dupont.fic", "*.FIC", true},
        {"DUPONT.FIC", "*.fic", true},
        {"DUPONT.BAK", "*.FIC", false},
        {"DUPONT.FICX", "*.FIC", false},
        {"DUPONT", "*.*", true},
        {"DUPONT.FIC", "*.*", true},
        {"DUPONT", "*", true},
        {"DUPONT.FIC", "*", false},          // no extension in the mask: only names without one
        {"DUPONT.FIC", "DUP*.F?C", true},
        {"DUP.FIC", "DUP???.FIC", true},     // '?' also matches nothing at the end of a part
        {"DUPONTS.FIC", "DUP???.FIC", false},
        {"DUPONT.FC", "DUPONT.F?C", false},
        {"A.B.FIC", "*.FIC", true},
        {"DUPONT.FIC", "*  .FIC", true},     // fill blanks count for nothing
        {"DUPONT.FIC", "DUPONT.FIC", true},
        {"DUPONT.FIC", "DUPOND.FIC", false},
        {"TALMEDOR.DFT", "*.DFT", true},
        {"X.P_V", "*.P_V", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dosfs::matchesMask(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

// The three parts put together give the path back unchanged. The directory keeps its last
// separator, which may be a slash, a backslash or the colon of a drive, and the extension keeps
// its dot. Only the last dot cuts, and ".." is a name without an extension.
TEST(DosNames, SplittingPaths) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"/home/syndic/DUPONT.FIC", "/home/syndic/", "DUPONT", ".FIC"},
        {"C:\\TALMEDOR\\*.FIC", "C:\\TALMEDOR\\", "*", ".FIC"},
        {"/home/syndic/", "/home/syndic/", "", ""},
        {"DUPONT", "", "DUPONT", ""},
        {"A:", "A:", "", ""},
        {"/a/b/ARCHIVE.2024.FIC", "/a/b/", "ARCHIVE.2024", ".FIC"},
        {"/a/..", "/a/", "..", ""},
    };
    for (const Case& c : cases) {
        dosfs::PathParts p = dosfs::splitPath(c.path);
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

TEST(DosNames, PackedDatesKeepTheDateInTheHighWord) {
    // The fields run day, month, year, hour, minute, second.
    const dosfs::DosDate d{24, 12, 1999, 23, 59, 58};
    std::uint32_t packed = dosfs::packTime(d);
    // Years count from 1980, so 1999 is 19 and the word is 19 * 512 + 12 * 32 + 24 = 10136. With
    // the date above the time, packed values compare in the order of time.
    EXPECT_EQ(packed >> 16, static_cast<std::uint32_t>(((1999 - 1980) << 9) | (12 << 5) | 24));
    // Seconds are kept in steps of two, so 58 is stored as 29. An odd second could not come back
    // exactly, which is why the test uses an even one.
    EXPECT_EQ(packed & 0xFFFF, static_cast<std::uint32_t>((23 << 11) | (59 << 5) | 29));
    dosfs::DosDate back = dosfs::unpackTime(packed);
    EXPECT_EQ(back.day, 24);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.year, 1999);
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.minute, 59);
    EXPECT_EQ(back.second, 58);
}

// The writing flag matters when the host error does not tell the direction: EIO is 100 for a read
// and 101 for a write. Several refusals of different kinds share code 5, and the lack of room,
// whether on the disk, in the quota or in the file size, is 101.
TEST(DosErrors, HostErrorsBecomeDosCodes) {
    struct Case {
        int err;
        bool writing;
        int code;
    };
    const Case cases[] = {
        {ENOENT, false, 2},  {ENOTDIR, false, 3}, {EMFILE, false, 4}, {ENFILE, true, 4},   {EACCES, false, 5},
        {EPERM, true, 5},    {EROFS, true, 5},    {EISDIR, false, 5}, {EEXIST, true, 5},   {ENOSPC, true, 101},
        {EDQUOT, true, 101}, {EIO, true, 101},    {EIO, false, 100},  {EFBIG, true, 101},
    };
    for (const Case& c : cases) EXPECT_EQ(dosfs::errorFromErrno(c.err, c.writing), c.code) << "errno " << c.err;
}

// Each part of a path is looked up on disk without regard to case, with backslashes taken as
// separators and the blanks that fill a name before its dot or its end ignored. When the last part
// is not found, the directories before it still take their spelling from the disk.
TEST_F(DosFiles, NamesResolveIgnoringCaseAndFillBlanks) {
    fs::create_directories(dir / "Syndic" / "Archives");
    writeWholeFile(dir / "Syndic" / "dupont.fic", "x");
    // This name and the next differ only by the extension, so a lookup for one must not settle for
    // the other.
    writeWholeFile(dir / "Syndic" / "MARTIN", "x");
    writeWholeFile(dir / "Syndic" / "Martin.Fic", "y");
    struct Case {
        std::string asked;
        fs::path expected;
    };
    const Case cases[] = {
        {dir.string() + "/SYNDIC/DUPONT.FIC", dir / "Syndic" / "dupont.fic"},
        {dir.string() + "\\syndic\\DUPONT  .FIC", dir / "Syndic" / "dupont.fic"},
        {dir.string() + "/SYNDIC/MARTIN  ", dir / "Syndic" / "MARTIN"},
        {dir.string() + "/SYNDIC/MARTIN.FIC", dir / "Syndic" / "Martin.Fic"},
        {dir.string() + "/Syndic/Martin.Fic", dir / "Syndic" / "Martin.Fic"},   // an exact match wins
        {dir.string() + "/SYNDIC/NOUVEAU.FIC", dir / "Syndic" / "NOUVEAU.FIC"},  // new names keep their spelling
        {dir.string() + "/SYNDIC/ARCHIVES/", dir / "Syndic" / "Archives/"},
    };
    for (const Case& c : cases) EXPECT_EQ(dosfs::hostPath(c.asked), c.expected.string()) << c.asked;
    EXPECT_TRUE(dosfs::exists(dir.string() + "/syndic/Dupont  .FIC"));
    // A directory does not count as an existing file; isDirectory is the question to ask for it.
    EXPECT_FALSE(dosfs::exists(dir.string() + "/syndic"));
    EXPECT_TRUE(dosfs::isDirectory(dir.string() + "/SYNDIC/archives"));
}

// The expected paths begin with the test's own directory, so it has to be absolute and spelled as
// on disk already. "." and ".." are worked out even below a directory that does not exist, ".." at
// the root stays at the root, and a mask in the last place is kept as it was given.
TEST_F(DosFiles, ExpandedPathsAreAbsoluteWithDirectoriesSpelledAsOnDisk) {
    fs::create_directories(dir / "Syndic" / "Archives");
    const std::string d = dir.string();
    struct Case {
        std::string asked;
        std::string expected;
    };
    const Case cases[] = {
        {d + "/SYNDIC/*.FIC", d + "/Syndic/*.FIC"},
        {d + "\\syndic\\archives\\..\\.\\DUPONT.FIC", d + "/Syndic/DUPONT.FIC"},
        {d + "/syndic/archives/", d + "/Syndic/Archives/"},
        {d + "/syndic/ARCHIVES", d + "/Syndic/Archives"},
        {d + "/NOWHERE/x/../*.*", d + "/NOWHERE/*.*"},
        {"/../..", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(dosfs::expandPath(c.asked), c.expected) << c.asked;
    const std::string cwd = dosfs::currentDirectory();
    // back() on an empty string is undefined, so the test stops here if there is no current
    // directory.
    ASSERT_FALSE(cwd.empty());
    EXPECT_EQ(cwd.back(), '/');
    EXPECT_EQ(dosfs::expandPath("X.FIC"), cwd + "X.FIC");
    // The current directory ends with a slash, so a name can be added to it directly, and an empty
    // path gives the directory alone.
    EXPECT_EQ(dosfs::expandPath(""), cwd);
    EXPECT_EQ(dosfs::expandPath("C:*.FIC"), cwd + "*.FIC");   // a drive letter means nothing here
}

// Names that begin with a dot are left out of both listings, except the "." and ".." entries of a
// subdirectory. Directories do not appear among the files, even under "*.*".
TEST_F(DosFiles, ListingsGiveSubdirectoriesAndMatchingFiles) {
    fs::create_directories(dir / "SUB" / "INNER");
    fs::create_directories(dir / "B2");
    fs::create_directories(dir / ".hidden");
    // "D.FIC.$$$" has the extension "$$$", so "*.FIC" must pass over it while "*.*" takes it.
    for (const char* f : {"A.FIC", "b.fic", "C.BAK", "D.FIC.$$$", ".E.FIC", "NOEXT"}) writeWholeFile(dir / f, "1234");
    writeWholeFile(dir / "SUB" / "IN.FIC", "1");

    auto names = [](const std::vector<dosfs::DirEntry>& list) {
        std::vector<std::string> out;
        for (auto& e : list) out.push_back(e.name);
        return out;
    };
    // The order of the entries is not relied on, so lists are sorted before they are compared. The
    // sort goes by bytes, which puts "b.fic" after all the capitals.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };

    auto subdirs = dosfs::listSubdirectories(dir.string() + "/");
    // The two entries read by index below must exist, so a shorter list ends the test here.
    ASSERT_GE(subdirs.size(), 2u);
    EXPECT_EQ(subdirs[0].name, ".");   // a subdirectory lists "." and ".." first
    EXPECT_EQ(subdirs[1].name, "..");
    EXPECT_EQ(sorted(names(subdirs)), (std::vector<std::string>{".", "..", "B2", "SUB"}));
    for (auto& e : subdirs) EXPECT_TRUE(e.isDirectory);

    auto fic = dosfs::listFiles(dir.string() + "/", "*.FIC");
    EXPECT_EQ(sorted(names(fic)), (std::vector<std::string>{"A.FIC", "b.fic"}));
    for (auto& e : fic) {
        EXPECT_FALSE(e.isDirectory);
        EXPECT_EQ(e.size, 4u);
        EXPECT_NE(e.dosTime, 0u);
    }
    // The directory may be given with or without its last separator.
    EXPECT_EQ(sorted(names(dosfs::listFiles(dir.string(), "*.*"))),
              (std::vector<std::string>{"A.FIC", "C.BAK", "D.FIC.$$$", "NOEXT", "b.fic"}));
    EXPECT_EQ(names(dosfs::listFiles(dir.string() + "\\sub\\", "*.fic")), std::vector<std::string>{"IN.FIC"});
    EXPECT_EQ(dosfs::ioResult(), 0);

    // At the root there is no "." nor "..".
    for (auto& e : dosfs::listSubdirectories("/")) EXPECT_TRUE(e.name != "." && e.name != "..") << e.name;

    // A directory that cannot be searched: an empty list and a pending code.
    EXPECT_TRUE(dosfs::listFiles(dir.string() + "/NOWHERE/", "*.*").empty());
    // Reading the code also clears it. Left pending, it would make the next listing fail for the
    // wrong reason.
    EXPECT_EQ(dosfs::ioResult(), dosfs::PATH_NOT_FOUND);
    // A file named where a directory is needed gives the same code as a missing directory.
    EXPECT_TRUE(dosfs::listSubdirectories(dir.string() + "/A.FIC/").empty());
    EXPECT_EQ(dosfs::ioResult(), dosfs::PATH_NOT_FOUND);
}

TEST_F(DosFiles, LinesAreCutAtTheirCapacityAndEndWithCrLfOrLf) {
    // The Ctrl-Z stands in a literal of its own because a hex escape takes every hex digit that
    // follows: joined to "after", it would swallow the "a" and the "f".
    writeWholeFile(dir / "T.TXT", std::string("ABCDEFGHIJ\r\nshort\nwith\rcr\r\n\r\nlast") + "\x1a" + "after eof");
    dosfs::TextFile f;
    ASSERT_TRUE(f.openRead(path("t.txt")));
    EXPECT_EQ(f.readLine(4), "ABCD");     // the rest of the line is dropped
    EXPECT_EQ(f.readLine(), "short");
    EXPECT_EQ(f.readLine(), "with\rcr");  // a lone CR is text
    EXPECT_EQ(f.readLine(), "");
    // The empty line just read is not the end: "last" is still to come.
    EXPECT_FALSE(f.endOfFile());
    EXPECT_EQ(f.readLine(), "last");      // Ctrl-Z ends the file
    // The end is reached at the Ctrl-Z, though the file has more bytes after it.
    EXPECT_TRUE(f.endOfFile());
    // Reading a line past the end gives an empty text and no error, unlike readNumber, which sets
    // a code there.
    EXPECT_EQ(f.readLine(), "");
    EXPECT_EQ(dosfs::ioResult(), 0);
}

// A number may have blanks or tabs and a sign before it, and must be followed by a blank or the
// line end: "12   rest" is 12, while "12abc" is refused. A refused line gives 0 and code 106. So
// does 2147483648, one more than 32 bits with a sign can hold.
TEST_F(DosFiles, NumbersAreReadFromTheirOwnLineOnly) {
    struct Case {
        const char* line;
        std::int32_t value;
        int code;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit an int, and the
    // minus sign is applied only after the literal is read.
    const Case cases[] = {
        {"42", 42, 0},
        {"  -17", -17, 0},
        {"+8", 8, 0},
        {"\t12   rest of the line", 12, 0},
        {"0", 0, 0},
        {"2147483647", 2147483647, 0},
        {"-2147483648", -2147483647 - 1, 0},
        {"", 0, 106},
        {"    ", 0, 106},
        {"abc", 0, 106},
        {"12abc", 0, 106},
        {"1.5", 0, 106},
        {"-", 0, 106},
        {"2147483648", 0, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        // The 99 on the second line shows that each read uses up one whole line, also when that
        // line is empty or refused.
        writeWholeFile(dir / "N.TXT", std::string(c.line) + "\r\n99\r\n");
        dosfs::TextFile f;
        ASSERT_TRUE(f.openRead(path("N.TXT")));
        EXPECT_EQ(f.readNumber(), c.value);
        // This call clears the code as well. With 106 still pending, the next readNumber would
        // return 0 instead of 99.
        EXPECT_EQ(dosfs::ioResult(), c.code);
        EXPECT_EQ(f.readNumber(), 99);   // the next line is still there
        EXPECT_EQ(dosfs::ioResult(), 0);
        EXPECT_TRUE(f.endOfFile());
        EXPECT_EQ(f.readNumber(), 0);    // nothing left to read
        EXPECT_EQ(dosfs::ioResult(), dosfs::DISK_READ_ERROR);
    }
}

// One pending code is shared by the whole layer: an error set anywhere stops open files, new files
// and whole-file operations alike, until ioResult takes it.
TEST_F(DosFiles, APendingErrorStopsEveryOperationUntilRead) {
    writeWholeFile(dir / "IN.TXT", "one\r\ntwo\r\n");
    dosfs::TextFile in;
    ASSERT_TRUE(in.openRead(path("IN.TXT")));
    dosfs::TextFile out;
    ASSERT_TRUE(out.create(path("OUT.TXT")));
    // Written before the error, so it must be the only line found in the file at the end.
    out.writeLine("kept");

    dosfs::setError(dosfs::DISK_READ_ERROR);
    dosfs::setError(dosfs::ACCESS_DENIED);   // the first code stays
    // Asking whether an error is pending does not clear it; the calls below still meet it.
    EXPECT_TRUE(dosfs::errorPending());
    // The end of file is reported although two lines remain, so a loop that reads until the end
    // stops instead of turning forever on empty lines.
    EXPECT_TRUE(in.endOfFile());
    EXPECT_EQ(in.readLine(), "");
    EXPECT_EQ(in.readNumber(), 0);
    // The line is dropped, not kept for later: it is absent from the file even after the code is
    // cleared.
    out.writeLine("lost");
    dosfs::TextFile other;
    EXPECT_FALSE(other.create(path("NEW.TXT")));
    EXPECT_FALSE(dosfs::removeFile(path("IN.TXT")));
    EXPECT_FALSE(dosfs::renameFile(path("IN.TXT"), path("IN2.TXT")));
    std::uint32_t size = 0, time = 0;
    EXPECT_FALSE(dosfs::sizeAndTime(path("IN.TXT"), size, time));
    EXPECT_TRUE(dosfs::listFiles(dir.string(), "*.*").empty());

    // The first call returns the code and clears it, so the second finds 0.
    EXPECT_EQ(dosfs::ioResult(), dosfs::DISK_READ_ERROR);
    EXPECT_EQ(dosfs::ioResult(), 0);
    EXPECT_EQ(in.readLine(), "one");   // nothing was consumed meanwhile
    out.close();
    EXPECT_EQ(readWholeFile(dir / "OUT.TXT"), "kept\r\n");
    // The refused create left no empty file behind.
    EXPECT_FALSE(fs::exists(dir / "NEW.TXT"));
    // Neither the removal nor the renaming was carried out.
    EXPECT_TRUE(fs::exists(dir / "IN.TXT"));
}

// Each operation must answer false and leave its code. A missing file gives a different code from
// a missing directory on the way to it, and a file used as a directory counts as a missing path.
TEST_F(DosFiles, WholeFileOperationsReportDosCodes) {
    writeWholeFile(dir / "A.TXT", "a");
    writeWholeFile(dir / "B.TXT", "b");
    fs::create_directory(dir / "D");
    struct Case {
        const char* what;
        std::function<bool()> op;
        int code;
    };
    // readLine and writeLine report trouble only through the pending code, so those cases turn it
    // into a false result with errorPending, which leaves the code for ioResult to check.
    const Case cases[] = {
        {"open a missing file", [&] { dosfs::TextFile f; return f.openRead(path("NONE.TXT")); }, dosfs::FILE_NOT_FOUND},
        {"open in a missing directory", [&] { dosfs::TextFile f; return f.openRead(path("NODIR/A.TXT")); }, dosfs::PATH_NOT_FOUND},
        {"open a directory", [&] { dosfs::TextFile f; return f.openRead(path("D")); }, dosfs::ACCESS_DENIED},
        {"create in a missing directory", [&] { dosfs::TextFile f; return f.create(path("NODIR/A.TXT")); }, dosfs::PATH_NOT_FOUND},
        {"create under a file", [&] { dosfs::TextFile f; return f.create(path("A.TXT/X.TXT")); }, dosfs::PATH_NOT_FOUND},
        {"remove a missing file", [&] { return dosfs::removeFile(path("NONE.TXT")); }, dosfs::FILE_NOT_FOUND},
        {"remove a directory", [&] { return dosfs::removeFile(path("D")); }, dosfs::ACCESS_DENIED},
        {"rename over an existing file", [&] { return dosfs::renameFile(path("A.TXT"), path("b.txt")); }, dosfs::ACCESS_DENIED},
        {"rename a missing file", [&] { return dosfs::renameFile(path("NONE.TXT"), path("C.TXT")); }, dosfs::FILE_NOT_FOUND},
        {"read from a file being written", [&] { dosfs::TextFile f; f.create(path("W.TXT")); f.readLine(); return !dosfs::errorPending(); }, dosfs::NOT_OPEN_FOR_INPUT},
        {"write to a file being read", [&] { dosfs::TextFile f; f.openRead(path("A.TXT")); f.writeLine("x"); return !dosfs::errorPending(); }, dosfs::NOT_OPEN_FOR_OUTPUT},
        {"write to a closed file", [&] { dosfs::TextFile f; f.writeLine("x"); return !dosfs::errorPending(); }, dosfs::FILE_NOT_OPEN},
        {"size of a missing file", [&] { std::uint32_t s, t; return dosfs::sizeAndTime(path("NONE.TXT"), s, t); }, dosfs::FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.op()) << c.what;
        // Taking the code here also clears the way for the next case, which would otherwise be
        // stopped by this one's error.
        EXPECT_EQ(dosfs::ioResult(), c.code) << c.what;
    }
    // The refused renaming over an existing file must leave both files as they were, and so must
    // the refused write to a file open for reading.
    EXPECT_EQ(readWholeFile(dir / "A.TXT"), "a");
    EXPECT_EQ(readWholeFile(dir / "B.TXT"), "b");
    // A change of case only is a rename of the same file.
    EXPECT_TRUE(dosfs::renameFile(path("a.txt"), path("a.txt")));
    EXPECT_EQ(dosfs::ioResult(), 0);
}

// The first opening creates the file, and the second finds it under another case and goes on after
// its content. writeLine adds CR LF, write adds nothing, so the file ends with "two".
TEST_F(DosFiles, AppendingAddsToTheEndOrCreates) {
    dosfs::TextFile f;
    ASSERT_TRUE(f.openAppend(path("M.P_V")));
    f.writeLine("one");
    // The file is closed before the same name is opened again, so the second opening starts from
    // the finished first line.
    f.close();
    ASSERT_TRUE(f.openAppend(path("m.p_v")));
    f.write("two");
    f.close();
    EXPECT_EQ(readWholeFile(dir / "M.P_V"), "one\r\ntwo");
}

// The new content goes to a file of its own, and the old file and its backup change only at the
// commit. A failed commit leaves both untouched.
TEST_F(DosFiles, SafeWriterReplacesOnlyWhenEverythingWasWritten) {
    writeWholeFile(dir / "F.TXT", "old");
    writeWholeFile(dir / "F.BAK", "older");
    struct Case {
        const char* what;
        long long room;
        bool committed;
        const char* file;
        const char* backup;
    };
    // The cases run in order on the same two files, each starting from what the one before left.
    // The line takes 13 bytes with its CR LF, so room for 5 makes the write fail, while -1 sets no
    // limit. The third case finds its own earlier result in the backup.
    const Case cases[] = {
        {"a full disk", 5, false, "old", "older"},
        {"enough room", -1, true, "new content\r\n", "old"},
        {"again, backing up the new file", -1, true, "new content\r\n", "new content\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dosfs::SafeWriter w;
        ASSERT_TRUE(w.begin(path("f.txt")));
        // Set after begin, so that opening the new file is not what fails.
        dosfs::injectWriteFailureAfter(c.room);
        w.file().writeLine("new content");
        EXPECT_EQ(w.commit(path("F.BAK")), c.committed);
        // The limit belongs to the whole layer, not to this writer, so it is lifted before
        // anything else is written, here or in a later test.
        dosfs::injectWriteFailureAfter(-1);
        // Taking the write error clears it; otherwise the begin of the next case would be refused.
        EXPECT_EQ(dosfs::ioResult(), c.committed ? 0 : dosfs::DISK_WRITE_ERROR);
        EXPECT_EQ(readWholeFile(dir / "F.TXT"), c.file);
        EXPECT_EQ(readWholeFile(dir / "F.BAK"), c.backup);
        // The temporary file is gone after a failure as well as after a success.
        EXPECT_FALSE(fs::exists(dir / "F.TXT.$$$"));
    }
    // Abandoned (or destroyed before commit): nothing changes.
    {
        // The inner block ends the writer's life without a commit, so its destructor has to
        // discard the new content.
        dosfs::SafeWriter w;
        ASSERT_TRUE(w.begin(path("F.TXT")));
        w.file().writeLine("never");
    }
    EXPECT_EQ(readWholeFile(dir / "F.TXT"), "new content\r\n");
    EXPECT_FALSE(fs::exists(dir / "F.TXT.$$$"));
    // No backup asked: the file is simply replaced.
    dosfs::SafeWriter w;
    ASSERT_TRUE(w.begin(path("F.TXT")));
    w.file().write("plain");
    // An empty backup name means no backup, so the one from the last case must stay as it was.
    EXPECT_TRUE(w.commit(""));
    EXPECT_EQ(readWholeFile(dir / "F.TXT"), "plain");
    EXPECT_EQ(readWholeFile(dir / "F.BAK"), "new content\r\n");
}

}  // namespace

namespace {

// A whole-file read with a limit takes exactly the limit of a longer file and
// says so; a file of exactly the limit is whole.
TEST_F(DosFiles, ABoundedReadTakesTheLimitAndTellsWhenTheFileHeldMore) {
    // The sizes go around the limit: an empty file, one of exactly the limit, and one of a single
    // byte more, the smallest that must be reported as cut. The large ones check the same rule
    // over many more bytes.
    struct Case { std::size_t size, limit; bool cut; };
    for (const Case c : {Case{0, 10, false}, Case{10, 10, false}, Case{11, 10, true}, Case{70000, 20000, true},
                         Case{70000, 70000, false}}) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        std::string content(c.size, 'x');
        // The letters run through the alphabet so that most bytes read from a wrong place show up;
        // a run of one letter would hide them.
        for (std::size_t i = 0; i < c.size; ++i) content[i] = static_cast<char>('a' + i % 26);
        testsupport::writeWholeFile(dir / "BIG.TXT", content);
        std::string bytes;
        // Starts as the opposite of the expected answer, so the test passes only if the call sets
        // it.
        bool cut = !c.cut;
        ASSERT_TRUE(dosfs::readWholeFile((dir / "BIG.TXT").string(), bytes, c.limit, cut));
        EXPECT_EQ(cut, c.cut);
        // substr stops at the end of the text, so the same line serves files shorter than the
        // limit.
        EXPECT_EQ(bytes, content.substr(0, c.limit));
        std::string whole;
        // Without a limit the same file comes back whole, including the part cut off above.
        ASSERT_TRUE(dosfs::readWholeFile((dir / "BIG.TXT").string(), whole));
        EXPECT_EQ(whole, content);
    }
    std::string bytes;
    // Starts as true to show that a failed read sets it to false: a missing file is an error, not
    // a file that held more.
    bool cut = true;
    EXPECT_FALSE(dosfs::readWholeFile((dir / "NONE.TXT").string(), bytes, 10, cut));
    EXPECT_EQ(dosfs::ioResult(), dosfs::FILE_NOT_FOUND);
    EXPECT_FALSE(cut);
}

}  // namespace
