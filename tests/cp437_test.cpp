#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "platform/short_text.hpp"

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp437::fromUtf8(cp437::toUtf8(one)), one) << "byte " << b;
    }
}

TEST(Cp437, FrenchLettersHaveTheirCodePagePlaces) {
    constexpr std::string_view s = "éàçèùÉ·"_cp;
    ASSERT_EQ(s.size(), 7u);
    const unsigned char expected[] = {0x82, 0x85, 0x87, 0x8A, 0x97, 0x90, 0xFA};
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(s[i]), expected[i]);
}

TEST(ShortText, CutsAtCapacityAndComparesAsBytes) {
    ShortText<5> t("ABCDEFG");
    EXPECT_EQ(t.view(), "ABCDE");
    t.append("XY");
    EXPECT_EQ(t.size(), 5);
    EXPECT_LT(ShortText<10>("ZORRO"), ShortText<10>("apple"));
    EXPECT_LT(ShortText<10>("zebre"), ShortText<10>("Ecole"_cp.size() ? "\x90" "COLE" : ""));
    EXPECT_LT(ShortText<10>("DUPON"), ShortText<10>("DUPONT"));
}
