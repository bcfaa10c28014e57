// Text put into RTF documents: what readers take as the same text, whatever the text holds.
#include "reports/RtfText.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(RtfEscape, EveryKindOfCharacter) {
    struct Case {
        const char* name;
        // These are std::string rather than const char* so that the NUL and control-byte inputs
        // keep their full length instead of stopping at the first zero.
        std::string in, out;
    } cases[] = {
        {"plain ASCII stays", "Zn 0.05", "Zn 0.05"},
        {"backslash", "C:\\путь", "C:\\\\\\u1087\\'ef\\u1091\\'f3\\u1090\\'f2\\u1100\\'fc"},
        {"braces", "{цех}", "\\{\\u1094\\'f6\\u1077\\'e5\\u1093\\'f5\\}"},
        {"Cyrillic capital with its Windows-1251 byte", "Ж", "\\u1046\\'c6"},
        {"last Cyrillic letter", "я", "\\u1103\\'ff"},
        {"Ё and №", "Ё№", "\\u1025\\'a8\\u8470\\'b9"},
        {"plus-minus of the results", "0.05±0.01", "0.05\\u177\\'b10.01"},
        {"no Windows-1251 form: question mark for old readers", "Δ", "\\u916?"},
        {"above U+7FFF: negative number", "\xEF\xBC\x81", "\\u-255?"},
        {"outside the basic plane: surrogate pair", "\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
        {"line feed", "a\nb", "a\\line b"},
        {"CR LF is one break", "a\r\nb", "a\\line b"},
        {"lone CR", "a\rb", "a\\line b"},
        {"tab", "a\tb", "a\\tab b"},
        {"other control characters dropped", std::string("a\x01\x1f\x7f", 4) + "b", "ab"},
        {"NUL dropped", std::string("a\0b", 3), "ab"},
        {"stray byte", "a\xFFz", "a\\u-3?z"},
        {"cut sequence at the end", "a\xD0", "a\\u-3?"},
        {"overlong form", "\xC0\xAF", "\\u-3?\\u-3?"},
        {"encoded surrogate", "\xED\xA0\x80", "\\u-3?\\u-3?\\u-3?"},
        {"empty", "", ""},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so a failing case reports its name and the remaining cases
    // still run.
    for (const auto& c : cases)
        EXPECT_EQ(RtfEscape(c.in), c.out) << c.name;
}
