/*
 * Translates between Windows-1251 and UTF-8 one character at a time. ASCII passes unchanged, and
 * the contiguous Cyrillic block 0xC0..0xFF maps by its offset from U+0410. The bytes 0x80..0xBF go
 * through the kHigh table, which is searched linearly in the other direction. Anything without a
 * mapping comes out as '?'.
 */
#include "Cp1251.h"

#include <array>
#include <cstdint>

namespace kestro {
namespace {

// Unicode code points of the bytes 0x80..0xFF; 0 marks the one unassigned byte (0x98).
constexpr std::array<char32_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t HighToUnicode(unsigned char b) {
    // Example: byte 0xC0 gives U+0410 and byte 0xFF gives U+044F.
    if (b >= 0xC0) return 0x0410 + (b - 0xC0); // А..я are contiguous
    return kHigh[b - 0x80];
}

// Writes only one to three bytes, which covers every code point HighToUnicode can return.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int UnicodeToByte(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(0xC0 + (c - 0x0410));
    // Linear search of the 64 table entries for bytes 0x80..0xBF.
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == c && c != 0) return 0x80 + i;
    return '?';
}

} // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // Each high byte becomes two or three UTF-8 bytes, so this is a hint, not a bound.
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            char32_t c = HighToUnicode(b);
            AppendUtf8(out, c == 0 ? U'?' : c);
        }
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t c;
        size_t len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            // A stray continuation byte or an invalid lead byte yields one '?', and the scan
            // resumes at the next byte.
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input yields one '?' and ends the conversion.
        if (i + len > s.size()) {
            out += '?';
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        // A bad continuation byte drops only the lead byte; the bytes after it are scanned again
        // as new characters.
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        // Four-byte sequences decode to code points above U+FFFF, which UnicodeToByte turns into
        // '?'.
        out += static_cast<char>(UnicodeToByte(c));
        i += len;
    }
    return out;
}

} // namespace kestro
