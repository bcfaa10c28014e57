#include "common/Cp1251.h"
#include "common/TextDecoding.h"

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

// Hand-written text files: UTF-8 stays, anything else is read as Windows-1251.
TEST(TextDecoding, Utf8OrCp1251) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"plain ASCII", true},
        {"\xD0\x9C\xD0\xB5\xD1\x82\xD0\xBE\xD0\xB4", true}, // "Метод" in UTF-8
        {"\xCC\xE5\xF2\xEE\xE4", false},                    // "Метод" in Windows-1251
        {"\xC0\x80", false},                                // overlong
        {"\xE2\x82", false},                                // cut short
        {"\xF5\x80\x80\x80", false},                        // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kestro::IsValidUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(kestro::Utf8OrCp1251(c.bytes), c.utf8 ? c.bytes : kestro::Cp1251ToUtf8(c.bytes));
    }
    EXPECT_EQ(kestro::Utf8OrCp1251("\xCC\xE5\xF2\xEE\xE4"), "Метод");
    EXPECT_EQ(kestro::TrimBlanks(" \t key = v \r"), "key = v");
    EXPECT_EQ(kestro::WithoutUtf8Bom("\xEF\xBB\xBFkey"), "key");
    EXPECT_EQ(kestro::WithoutUtf8Bom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(kestro::SplitLines("a\r\nb\n\nc\n"), (std::vector<std::string_view>{"a", "b", "", "c"}));
    EXPECT_TRUE(kestro::SplitLines("").empty());
}
