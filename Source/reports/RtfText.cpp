#include "RtfText.h"

#include "common/Cp1251.h"

#include <cstdint>

namespace kestro {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at s[i], advancing i; malformed input yields U+FFFD for one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the input counts as one bad byte.
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // This catches three- and four-byte overlongs, values beyond U+10FFFF and UTF-16 surrogate
    // values, so none of them reaches the output as a real character.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

void AppendHexByte(std::string& out, unsigned char b) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

// \uN takes a signed 16-bit number; the fallback that follows is skipped by Unicode readers.
void AppendUnicodeUnit(std::string& out, std::uint16_t unit, const std::string& fallback) {
    out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + fallback;
}

void AppendNonAscii(std::string& out, std::string_view utf8Char, char32_t cp) {
    std::string fallback = "?";
    const std::string ansi = Utf8ToCp1251(utf8Char);
    // The Windows-1251 byte becomes the fallback only when the conversion gives exactly one high
    // byte. Any other result, including an ASCII byte, keeps "?".
    if (ansi.size() == 1 && static_cast<unsigned char>(ansi[0]) >= 0x80) {
        fallback.clear();
        AppendHexByte(fallback, static_cast<unsigned char>(ansi[0]));
    }
    if (cp < 0x10000) {
        AppendUnicodeUnit(out, static_cast<std::uint16_t>(cp), fallback);
    } else {
        // Example: for U+1F600, v = 0xF600, which gives units 0xD83D and 0xDE00. Each unit carries
        // its own "?" fallback, because no single Windows-1251 byte stands for either half.
        const char32_t v = cp - 0x10000;
        AppendUnicodeUnit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)), "?");
        AppendUnicodeUnit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)), "?");
    }
}

} // namespace

std::string RtfEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(s, i);
        switch (cp) {
        case '\\':
        case '{':
        case '}':
            out += '\\';
            out += static_cast<char>(cp);
            // The continue skips the generic handling below, so these characters are never written
            // a second time.
            continue;
        case '\r':
            if (i < s.size() && s[i] == '\n') ++i; // CR LF is one break
            out += "\\line ";
            continue;
        case '\n':
            out += "\\line ";
            continue;
        case '\t':
            out += "\\tab ";
            continue;
        default:
            break;
        }
        // Any remaining C0 control characters and DEL are dropped without a trace.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp == kReplacement && (i - start) == 1)
            AppendNonAscii(out, "\xEF\xBF\xBD", cp);
        else
            AppendNonAscii(out, s.substr(start, i - start), cp);
    }
    return out;
}

} // namespace kestro
