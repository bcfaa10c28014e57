#include "common/Cp1251.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(Cp1251, CyrillicAndSymbolsRoundTrip) {
    const std::string text = "ФОН проба Ёё №5 «Zn» – µ";
    std::string bytes = Utf8ToCp1251(text);
    EXPECT_EQ(bytes.size(), 24u);                          // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD4); // Ф
    EXPECT_EQ(Cp1251ToUtf8(bytes), text);
}

TEST(Cp1251, EveryByteDecodesAndEncodesBack) {
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98) continue; // the one unassigned byte
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xADz"), "a?z"); // a Chinese character
    EXPECT_EQ(Utf8ToCp1251("a\xFFz"), "a?z");         // not UTF-8 at all
    EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");           // cut in the middle of a character
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "?");
}
