// The fuzz targets' properties on every input of the committed corpus, and
// the faults the fuzzing found, each as its smallest case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/properties.hpp"
#include "meeting/closing_lists_file.hpp"
#include "platform/truetype.hpp"
#include "tests/support/run_script.hpp"
#include "texts/text_file.hpp"

namespace fuzzcheck {
// The target's name in the test names and messages, not its bytes.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace fuzzcheck

namespace {

namespace fs = std::filesystem;

const fs::path CORPUS = fs::path(TALMEDOR_SOURCE_DIR) / "fuzz" / "corpus";

class FuzzCorpus : public ::testing::TestWithParam<fuzzcheck::Target> {};

TEST_P(FuzzCorpus, EveryInputKeepsTheProperties) {
    const fuzzcheck::Target& target = GetParam();
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(CORPUS / std::string(target.name)))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no seed for " << target.name;
    for (const fs::path& input : inputs) {
        const std::string bytes = testsupport::readWholeFile(input);
        // In a buffer of its exact size, as the fuzzer gives it: a string's
        // closing NUL would hide a read past the end from the sanitizers.
        const auto exact = std::make_unique<char[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), exact.get());
        EXPECT_EQ(target.check(std::string_view(exact.get(), bytes.size())), "") << input;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus, ::testing::ValuesIn(fuzzcheck::TARGETS),
                         [](const ::testing::TestParamInfo<fuzzcheck::Target>& info) {
                             return std::string(info.param.name);
                         });

// A UTF-8 text holding the symbols CP437 draws for LF, CR and Ctrl-Z: read
// as those bytes, the text saved was cut at the arrow on its next opening.
TEST(FuzzFindings, Utf8LineEndSymbolsBecomeBlanksNotLineEnds) {
    const texts::ParsedText read = texts::parseText("Vote \xE2\x86\x92 adopt\xC3\xA9 \xE2\x99\xAA \xE2\x97\x99 fin\r\nSuite\r\n");
    EXPECT_TRUE(read.notes.fromUtf8);
    EXPECT_TRUE(read.notes.unmapped);
    const std::string written = texts::formatText(read.text);
    EXPECT_EQ(written, "Vote   adopt\x82     fin\r\nSuite\r\n");
    const texts::ParsedText back = texts::parseText(written);
    EXPECT_EQ(texts::formatText(back.text), written);
    // After a byte-order mark an overlong form of Ctrl-Z gave the mark itself.
    const texts::ParsedText overlong = texts::parseText("\xEF\xBB\xBF" "Fin\xC0\x9A suite\r\n");
    EXPECT_TRUE(overlong.notes.unmapped);
    EXPECT_EQ(texts::formatText(overlong.text), "Fin  suite\r\n");
    // Typed in CP437 those symbols stay what they are.
    EXPECT_EQ(texts::formatText(texts::parseText("\x10 A\r\n").text), "\x10 A\r\n");
}

// A record refused for a flag past good ones used to come back with its name
// and length filled in.
TEST(FuzzFindings, ARefusedNotificationRecordCarriesNothing) {
    std::string bytes(1, '\x09');
    bytes += "LES ROSES";
    bytes.append(20, '\0');
    const struct { const char* what; std::string bytes; meeting::RecordProblem problem; } CASES[] = {
        {"a flag of 2 after three good ones", bytes + std::string("\x01\x00\x01\x02", 4), meeting::RecordProblem::BadFlag},
        {"a length byte of 31", std::string(1, '\x1F') + bytes.substr(1), meeting::RecordProblem::BadNameLength},
        {"more flags than co-owners", bytes + std::string(701, '\x01'), meeting::RecordProblem::TooManyFlags},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        const meeting::ParsedRecord parsed = meeting::parseNotificationRecord(c.bytes);
        EXPECT_EQ(parsed.problem, c.problem);
        EXPECT_EQ(parsed.record.nameLength, 0);
        EXPECT_TRUE(parsed.record.storedName.empty());
        EXPECT_EQ(parsed.record.flagCount, 0);
        EXPECT_EQ(std::count(parsed.record.flags.begin(), parsed.record.flags.end(), 0),
                  static_cast<long>(parsed.record.flags.size()));
    }
}

// A character map whose delta sends a code point past the font's glyphs:
// the glyph was given as it was, a number no glyph has.  It is none.
TEST(FuzzFindings, ACodePointMappedPastTheFontsGlyphsHasNone) {
    std::string bytes = testsupport::readWholeFile(CORPUS / "ttf" / "tiny-format4.ttf");
    const std::optional<truetype::Font> good = truetype::parse(bytes);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(truetype::glyphOf(*good, U'A'), 1);
    // The delta of the segment of "A" and "B": from -64 to -213.
    const std::size_t delta = bytes.find(std::string("\xff\xc0\x00\x01", 4));
    ASSERT_NE(delta, std::string::npos);
    bytes[delta + 1] = '\x2b';
    const std::optional<truetype::Font> bad = truetype::parse(bytes);
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(truetype::glyphOf(*bad, U'A'), 0);
    EXPECT_EQ(truetype::glyphOf(*bad, U'B'), 0);
}

}  // namespace
