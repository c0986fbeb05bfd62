// The line rules shared by every reader: line ends, Ctrl-Z, capacities and
// the strict number line, on bytes and through a file on disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_files.hpp"
#include "platform/line_reader.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"

namespace {

// atEnd() is asked before each read, so an empty input gives no lines at all, while a lone line
// end gives one empty line. The reader works on the caller's bytes, which must outlive the call.
std::vector<std::string> allLines(std::string_view bytes, std::size_t capacity) {
    textlines::LineReader in(bytes);
    std::vector<std::string> out;
    while (!in.atEnd()) out.emplace_back(in.readLine(capacity));
    return out;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEndsCtrlZAndCapacities) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t capacity;
        Lines lines;
    };
    // "\x1A" is closed before a following A, B or C because those are hex digits and would be
    // taken into the escape. The NUL case passes its length, 5, since a plain literal would stop
    // at the NUL. With capacity 4, ABCDEF gives ABCD, EF is dropped, and the next read starts at
    // GH.
    const Case cases[] = {
        {"nothing at all", "", 255, {}},
        {"CR LF and LF alike", "A\r\nB\nC\r\n", 255, {"A", "B", "C"}},
        {"the last line needs no line end", "A\r\nB", 255, {"A", "B"}},
        {"an empty line is a line", "\r\n\n", 255, {"", ""}},
        {"a lone CR is text", "A\rB\r\n", 255, {"A\rB"}},
        {"a CR before CR LF is text", "A\r\r\nB\r\n", 255, {"A\r", "B"}},
        {"a CR ending the file is text", "A\r\nB\r", 255, {"A", "B\r"}},
        {"a CR before Ctrl-Z is text", "A\r\x1A\r\n", 255, {"A\r"}},
        {"Ctrl-Z ends the file", "A\r\n\x1A" "B\r\n", 255, {"A"}},
        {"Ctrl-Z in the middle of a line", "AB\x1A" "CD\r\n", 255, {"AB"}},
        {"Ctrl-Z first: an empty file", "\x1A" "A\r\n", 255, {}},
        {"cut to the capacity, the rest dropped", "ABCDEF\r\nGH\r\n", 4, {"ABCD", "GH"}},
        {"exactly the capacity", "ABCD\r\nE\r\n", 4, {"ABCD", "E"}},
        {"a lone CR counts in the capacity", "A\rBCD\r\n", 3, {"A\rB"}},
        {"a CR LF cut away whole", "ABC\r\nD", 3, {"ABC", "D"}},
        {"capacity 0 gives empty lines", "ABC\r\nDE", 0, {"", ""}},
        {"a NUL byte is text", std::string("A\0B\r\n", 5), 255, {std::string("A\0B", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(allLines(c.bytes, c.capacity), c.lines);
    }
}

TEST(LineReader, AtTheEndLinesAreEmptyAndNumbersMissing) {
    textlines::LineReader in("7\r\n");
    std::int32_t value = -1;
    EXPECT_EQ(in.readNumber(value), dosfs::OK);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.readLine(), "");
    // Past the end, readLine quietly gives an empty line, but readNumber reports an error and
    // still sets the value, here from 7 to 0.
    EXPECT_EQ(in.readNumber(value), dosfs::DISK_READ_ERROR);
    EXPECT_EQ(value, 0);
}

TEST(LineReader, ANumberLineThatHoldsNoNumberIsTakenAllTheSame) {
    struct Case {
        std::string line;
        dosfs::DosError code;
        std::int32_t value;
    };
    // Only blanks may come before the number, and a blank must end it. -2147483649 is one below
    // the 32-bit minimum. Only 255 characters are looked at: after 254 spaces the 9 is the 255th
    // and counts, after 255 it is the 256th and does not.
    const Case cases[] = {
        {"12", dosfs::OK, 12},
        {" \t-5 and a comment", dosfs::OK, -5},
        {"+0", dosfs::OK, 0},
        {"", dosfs::INVALID_NUMERIC_FORMAT, 0},
        {"\t ", dosfs::INVALID_NUMERIC_FORMAT, 0},
        {"+", dosfs::INVALID_NUMERIC_FORMAT, 0},
        {"0x10", dosfs::INVALID_NUMERIC_FORMAT, 0},
        {"-2147483649", dosfs::INVALID_NUMERIC_FORMAT, 0},
        {"12\r", dosfs::INVALID_NUMERIC_FORMAT, 0},                       // a lone CR is text, glued to the digits
        {std::string(255, ' ') + "9", dosfs::INVALID_NUMERIC_FORMAT, 0},  // the digits lie past the part read
        {std::string(254, ' ') + "9", dosfs::OK, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        const std::string bytes = c.line + "\r\n42\r\n";
        textlines::LineReader in(bytes);
        // Starts at -1 so that a 0 afterwards proves readNumber wrote it, even on failure.
        std::int32_t value = -1;
        EXPECT_EQ(in.readNumber(value), c.code);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(in.readNumber(value), dosfs::OK);   // the next line was not taken in its place
        EXPECT_EQ(value, 42);
    }
}

// The file on disk reads through the same rules, whatever its size.
TEST(LineReader, TheTextFileTakesTheSameLines) {
    const auto dir = testdirs::ownDir("lines");
    testdirs::RemovedWhenPassed cleanup(dir);
    std::string big;
    for (int i = 0; i < 9000; ++i) big += "LINE " + std::to_string(i) + (i % 3 ? "\r\n" : i % 2 ? "\n" : "\r\r\n");
    // The first and last samples are over 65,536 bytes, and the Z line is far longer than the 100
    // characters kept, so the rest must be skipped to reach END.
    const std::string samples[] = {big, "A\rB\r\nC", "X\r\n\x1A" "Y", std::string(70000, 'Z') + "\r\nEND"};
    for (const std::string& bytes : samples) {
        testsupport::writeWholeFile(dir / "T.TXT", bytes);
        // Declared inside the loop, so it is gone before the next pass rewrites T.TXT.
        dosfs::TextFile f;
        ASSERT_TRUE(f.openRead((dir / "T.TXT").string()));
        Lines fromFile;
        while (!f.endOfFile()) fromFile.push_back(f.readLine(100));
        // The in-memory reader, checked case by case above, serves as the reference for the file.
        EXPECT_EQ(fromFile, allLines(bytes, 100));
        EXPECT_EQ(dosfs::ioResult(), 0);
    }
}

}  // namespace
