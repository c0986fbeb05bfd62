// Comma-separated values: the quoting of a cell, a row, and the reading of
// a record as a spreadsheet writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/csv_codec.hpp"

namespace {

using data::CsvProblem;
using Cells = std::vector<std::string>;

// A cell is quoted when it holds a comma, a quote, a CR or an LF, or when it begins or ends with a
// blank. Blanks inside, semicolons and bytes above 127 leave it bare. Inside the quotes each quote
// is doubled, so a cell of one quote becomes four: the opening one, the doubled pair and the
// closing one.
TEST(Csv, QuotesOnlyTheCellsThatNeedIt) {
    const struct { const char* what; std::string cell, written; } CASES[] = {
        {"plain", "DURAND JEAN", "DURAND JEAN"},
        {"empty", "", ""},
        {"a comma", "MARTIN, PAUL", "\"MARTIN, PAUL\""},
        {"quotes, doubled", "LE \"PARC\"", "\"LE \"\"PARC\"\"\""},
        {"a quote alone", "\"", "\"\"\"\""},
        {"CR LF inside", "A\r\nB", "\"A\r\nB\""},
        {"LF inside", "A\nB", "\"A\nB\""},
        {"CR inside", "A\rB", "\"A\rB\""},
        {"a leading blank", " BAT C", "\" BAT C\""},
        {"a trailing blank", "BAT C ", "\"BAT C \""},
        {"blanks inside only", "BAT  C", "BAT  C"},
        {"a semicolon", "CABINET; LEROY", "CABINET; LEROY"},
        {"UTF-8 bytes", "SAINT-\xc3\x89TIENNE", "SAINT-\xc3\x89TIENNE"},
    };
    for (const auto& c : CASES) {
        // The text starts as "x" to show that a cell is added after what is already there, with no
        // separator of its own.
        std::string out = "x";
        data::appendCsvCell(out, c.cell);
        EXPECT_EQ(out, "x" + c.written) << c.what;
    }
    // Four cells take three commas, the empty cell leaves two of them side by side, and the row
    // ends with CR LF.
    EXPECT_EQ(data::formatCsvRow(Cells{"NOM", "", "A,B", "140"}), "NOM,,\"A,B\",140\r\n");
    // A row of no cells gives the same two bytes as a row of one empty cell, so the difference is
    // lost in the file.
    EXPECT_EQ(data::formatCsvRow(Cells{}), "\r\n");
}

// The field next is the offset just after the line end that was taken: "NOM,ID" is 6 bytes and CR
// LF makes it 8. Empty input still gives one empty cell with next at 0, so a loop over a file has
// to stop by comparing the offset with the size, not by waiting for a record without cells.
TEST(Csv, ReadsARecordUpToItsLineEnd) {
    const struct { const char* what; std::string bytes; Cells cells; std::size_t next; } CASES[] = {
        {"CR LF", "NOM,ID\r\nX,Y\r\n", {"NOM", "ID"}, 8},
        {"LF", "NOM,ID\nX", {"NOM", "ID"}, 7},
        {"no line end at the end", "NOM,ID", {"NOM", "ID"}, 6},
        {"empty cells", ",,\r\n", {"", "", ""}, 4},
        {"an empty line", "\r\nNOM", {""}, 2},
        {"nothing", "", {""}, 0},
        {"quoted separators and line ends", "\"A,B\",\"C\r\nD\",\"E\nF\"\n", {"A,B", "C\r\nD", "E\nF"}, 19},
        {"doubled quotes", "\"LE \"\"PARC\"\"\",\"\"\"\"\r\n", {"LE \"PARC\"", "\""}, 20},
        {"an empty quoted cell", "\"\",A", {"", "A"}, 4},
        {"blanks kept", " A , B ", {" A ", " B "}, 7},
        {"a semicolon is no separator", "A;B,C", {"A;B", "C"}, 5},
    };
    for (const auto& c : CASES) {
        const data::CsvRecord r = data::parseCsvRecord(c.bytes);
        EXPECT_EQ(r.problem, CsvProblem::None) << c.what;
        EXPECT_EQ(r.cells, c.cells) << c.what;
        EXPECT_EQ(r.next, c.next) << c.what;
    }
}

// For a refused record, next gives the offset of the problem. A stray quote or CR is reported at
// its own place: in A,B"C",D the first quote is byte 3. A quote never closed swallows the commas
// and line ends after it, so it is reported at the end of the input, here 8.
TEST(Csv, RefusesAMalformedRecordAndSaysWhere) {
    const struct { const char* what; std::string bytes; CsvProblem problem; std::size_t at; } CASES[] = {
        {"a quote never closed", "A,\"B,C\r\n", CsvProblem::UnclosedQuote, 8},
        {"a quote inside a bare cell", "A,B\"C\",D", CsvProblem::StrayQuote, 3},
        {"text after a closing quote", "\"A\"B,C", CsvProblem::StrayQuote, 3},
        {"a bare CR", "A\rB,C", CsvProblem::StrayCarriageReturn, 1},
        {"a CR after a closing quote", "\"A\"\r", CsvProblem::StrayCarriageReturn, 3},
        {"a CR at the very end", "A,B\r", CsvProblem::StrayCarriageReturn, 3},
    };
    for (const auto& c : CASES) {
        const data::CsvRecord r = data::parseCsvRecord(c.bytes);
        EXPECT_EQ(r.problem, c.problem) << c.what;
        // No partial record is handed out: the cells read before the problem are dropped as well.
        EXPECT_TRUE(r.cells.empty()) << c.what;
        EXPECT_EQ(r.next, c.at) << c.what;
    }
}

// A spreadsheet runs a cell that begins like a formula: such a cell is
// written after an apostrophe (a plain negative number is no formula), and
// read back without it.
TEST(Csv, ACellThatWouldBeAFormulaIsWrittenAfterAnApostrophe) {
    // An apostrophe already in the cell is doubled only when a formula follows it. Otherwise '=2*3
    // would read back as =2*3. Before plain text or a negative number it is written as it is, and
    // the reader must leave it there.
    const struct { const char* what; std::string cell, written; } CASES[] = {
        {"=", "=2*3", "'=2*3"},
        {"+", "+33 1 23", "'+33 1 23"},
        {"-", "-2+3", "'-2+3"},
        {"- alone", "-", "'-"},
        {"@", "@SUM(A1)", "'@SUM(A1)"},
        {"a tab", "\tX", "'\tX"},
        {"a CR, quoted as well", "\rX", "\"'\rX\""},
        {"with a comma, quoted as well", "=A1,B1", "\"'=A1,B1\""},
        {"a negative number", "-15", "-15"},
        {"a dash inside", "SAINT-JEAN", "SAINT-JEAN"},
        {"= inside", "A=B", "A=B"},
        {"an apostrophe before a formula", "'=2*3", "''=2*3"},
        {"an apostrophe before text", "'ABC", "'ABC"},
        {"an apostrophe before a number", "'-15", "'-15"},
        {"apostrophes alone", "''", "''"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        std::string out;
        data::appendCsvCell(out, c.cell);
        EXPECT_EQ(out, c.written);
        // The written text has no line end, so this also reads a record that ends with the input.
        EXPECT_EQ(data::parseCsvRecord(out).cells, Cells{c.cell}) << "read back as it was";
    }
}

TEST(Csv, RowsWrittenReadBackAsTheirCells) {
    // The rows hold what could be confused on the way back: line ends and separators as whole
    // cells, one empty cell against two, and a formula beside the same formula with its own
    // apostrophe.
    const Cells ROWS[] = {
        {"NOM", "ID", "CORRESPONDANT"},
        {"MARTIN, \"PAUL\"", "", " BAT C", "A\r\nB", "\n", "\r", "\"", ","},
        {""},
        {"", ""},
        {"SAINT-\xc3\x89TIENNE", "01000", "-15"},
        {"=2*3", "'=2*3", "@A", "\t", "'", "-"},
    };
    std::string file;
    for (const Cells& row : ROWS) data::appendCsvRow(file, row);
    std::size_t pos = 0;
    for (const Cells& row : ROWS) {
        const data::CsvRecord r = data::parseCsvRecord(file, pos);
        // A failed record stops the test, since next would then be the place of the problem and
        // not the start of the following row.
        ASSERT_EQ(r.problem, CsvProblem::None);
        EXPECT_EQ(r.cells, row);
        // The record must end exactly where its row ends, even when its cells hold line ends
        // themselves.
        EXPECT_EQ(r.next, pos + data::formatCsvRow(row).size());
        pos = r.next;
    }
    EXPECT_EQ(pos, file.size());
}

// The reader kept for a long file: its cells are views, those of cells whose
// doubled quotes were undone into room that more cells must not move (the
// fuzzing found them read after they had moved), and each says whether it was
// quoted; the line feeds it took are counted for the lines of what follows.
TEST(Csv, TheKeptReaderHandsOutViewsThatLastTheRecord) {
    // The same object serves every read below, so each result must owe nothing to the record
    // before.
    data::CsvCells cells;
    const std::string first = "\"A \"\"B\"\"\",x,\"\"\"\",\"C\nD\"";
    data::readCsvRecord(first, 0, ',', cells);
    ASSERT_EQ(cells.problem, CsvProblem::None);
    // Sixteen cells follow one whose doubled quotes had to be undone, so the list grows after that
    // cell's view was made. The separator is now a semicolon, given with each call.
    const std::string second = "\"E \"\"F\"\"\";\"G\r\nH\";I;J;K;L;M;N;O;P;Q;R;S;T;U;V\r\nW";
    data::readCsvRecord(second, 0, ';', cells);
    ASSERT_EQ(cells.problem, CsvProblem::None);
    ASSERT_EQ(cells.count, 16u);
    EXPECT_EQ(cells.cells[0], "E \"F\"");
    EXPECT_EQ(cells.cells[1], "G\r\nH");
    EXPECT_EQ(cells.cells[15], "V");
    EXPECT_EQ(std::vector<std::uint8_t>(cells.quoted.begin(), cells.quoted.begin() + 3), (std::vector<std::uint8_t>{1, 1, 0}));
    // The first record held a line feed too: a count carried over from it would give 3.
    EXPECT_EQ(cells.lineFeeds, 2u) << "the one in a cell and the record's own";
    EXPECT_EQ(cells.next, second.size() - 1);

    // The limit stays in the object from one read to the next. Two cells are just allowed, the
    // third is refused.
    cells.cellLimit = 2;
    data::readCsvRecord("A,B\r\n", 0, ',', cells);
    EXPECT_EQ(cells.problem, CsvProblem::None);
    data::readCsvRecord("A,B,C\r\n", 0, ',', cells);
    EXPECT_EQ(cells.problem, CsvProblem::TooManyCells);
    EXPECT_EQ(cells.next, 4u) << "where the third cell begins";
    EXPECT_EQ(cells.count, 0u);
}

}  // namespace
