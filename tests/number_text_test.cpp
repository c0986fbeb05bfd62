// The one number and capitals helper every screen and file writes through.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/number_text.hpp"

namespace {

TEST(NumberText, RightAlignedPadsOnTheLeftAndNeverCuts) {
    struct Case { std::int64_t value; int width; std::string expected; };
    const Case cases[] = {
        {42, 6, "    42"}, {-42, 6, "   -42"}, {0, 3, "  0"},        {123456, 6, "123456"},
        {1234567, 6, "1234567"}, {7, 0, "7"},   {-2147483648LL, 8, "-2147483648"}, {5, -1, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
        EXPECT_EQ(numtext::rightAligned(c.value, c.width), c.expected);
    }
    EXPECT_EQ(numtext::decimal(-15), "-15");
}

TEST(NumberText, ParseDigitsTakesOnlyOneToNineDigits) {
    struct Case { std::string_view text; std::optional<std::int32_t> expected; };
    const Case cases[] = {
        {"0", 0},           {"01000", 1000},          {"999999999", 999999999},
        {"", std::nullopt}, {"1000000000", std::nullopt}, {" 12", std::nullopt},
        {"12 ", std::nullopt}, {"-5", std::nullopt},  {"1a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(numtext::parseDigits(c.text), c.expected);
    }
}

// What a count typed in a field of digits reads as, when the field kept a
// blank the editor did not strip (a blank after the digits).
TEST(NumberText, LeadingNumberReadsTheDigitsAfterTheBlanks) {
    struct Case { std::string_view text; std::int32_t expected; };
    const Case cases[] = {
        {"7 ", 7},   {" 3", 3},   {"12", 12},       {"7A", 7},   {"", 0},
        {"   ", 0},  {"A7", 0},   {"1 3", 1},       {"1234567890123", 123456789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(numtext::leadingNumber(c.text), c.expected);
    }
}

TEST(NumberText, FieldFormIsCapitalsWithoutLeadingBlanks) {
    struct Case { std::string_view in, upper, stripped, both; };
    const Case cases[] = {
        {"abc xyz", "ABC XYZ", "abc xyz", "ABC XYZ"},
        {"  Dupont ", "  DUPONT ", "Dupont ", "DUPONT "},
        {"   ", "   ", "   ", "   "},   // blanks only stay as they are
        {"", "", "", ""},
        {"\x82t\x82", "\x82T\x82", "\x82t\x82", "\x82T\x82"},   // only a..z change
        {"a1-b_c", "A1-B_C", "a1-b_c", "A1-B_C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        EXPECT_EQ(numtext::upperCase(c.in), c.upper);
        EXPECT_EQ(numtext::stripLeadingBlanks(c.in), c.stripped);
        EXPECT_EQ(numtext::fieldForm(c.in), c.both);
    }
}

}  // namespace
