// Code page 437 inside, UTF-8 at the edges: every byte goes out and comes
// back, the French letters have their places, and bounded texts compare as
// bytes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437.hpp"
#include "platform/short_text.hpp"

TEST(Cp437, EveryByteButZeroRoundTripsThroughUtf8AndNoTwoShareACharacter) {
    std::set<std::string> seen;
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = cp437::toUtf8(one);
        EXPECT_FALSE(utf8.empty()) << "byte " << b;
        EXPECT_EQ(cp437::fromUtf8(utf8), one) << "byte " << b;
        EXPECT_TRUE(seen.insert(utf8).second) << "byte " << b << " shares its character";
    }
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(cp437::fromUtf8(cp437::toUtf8(all)), all);
}

// Byte 0 is drawn blank: it goes out as a blank, so that no NUL reaches a
// text log or the window title, and a NUL that comes in stays byte 0.
TEST(Cp437, ByteZeroGoesOutAsABlank) {
    EXPECT_EQ(cp437::toUtf8(std::string(1, '\0')), " ");
    EXPECT_EQ(cp437::toUtf8(std::string("A\0B", 3)), "A B");
    EXPECT_EQ(cp437::fromUtf8(std::string(1, '\0')), std::string(1, '\0'));
    EXPECT_EQ(cp437::fromUnicode(0), 0);
}

TEST(Cp437, BytesBecomeTheirCharacters) {
    struct Case { int byte; const char* utf8; };
    const Case cases[] = {
        {0x01, "☺"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"}, {0x7E, "~"},
        {0x7F, "⌂"},  {0x80, "Ç"}, {0x82, "é"}, {0x85, "à"}, {0x87, "ç"}, {0x8A, "è"}, {0x90, "É"},
        {0x97, "ù"},  {0xB0, "░"}, {0xE1, "ß"}, {0xFA, "·"}, {0xFE, "■"}, {0xFF, "\u00A0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437::toUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << "byte " << c.byte;
    }
}

TEST(Cp437, CharactersWithoutAPlaceBecomeAQuestionMark) {
    EXPECT_EQ(cp437::fromUtf8("€"), "?");
    EXPECT_EQ(cp437::fromUtf8("a☃b"), "a?b");
}

TEST(Cp437, FrenchLettersHaveTheirCodePagePlaces) {
    constexpr std::string_view s = "éàçèùÉ·"_cp;
    ASSERT_EQ(s.size(), 7u);
    const unsigned char expected[] = {0x82, 0x85, 0x87, 0x8A, 0x97, 0x90, 0xFA};
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(s[i]), expected[i]) << i;
}

TEST(ShortText, CutsAtCapacityAndComparesAsBytes) {
    ShortText<5> t("ABCDEFG");
    EXPECT_EQ(t.view(), "ABCDE");
    t.append("XY");
    EXPECT_EQ(t.size(), 5);
    EXPECT_EQ(t.view(), "ABCDE");
    // Byte order, not alphabetical order: capitals before small letters,
    // and "É" (0x90) after every ASCII letter.
    EXPECT_LT(ShortText<10>("ZORRO"), ShortText<10>("apple"));
    EXPECT_LT(ShortText<10>("zebre"), ShortText<10>("ÉCOLE"_cp));
    EXPECT_LT(ShortText<10>("DUPON"), ShortText<10>("DUPONT"));
}
