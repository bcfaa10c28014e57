/*
 * Classifies and splits raw text bytes for the line-based readers. NotTextReason rejects empty,
 * UTF-16 and binary input, and Utf8OrCp1251 picks one encoding for the whole buffer using
 * IsValidUtf8. SplitLines returns views into the caller's buffer, which must outlive them.
 */
#include "TextDecoding.h"

#include "Cp1251.h"

#include <algorithm>

namespace kestro {

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // n is the count of continuation bytes the lead byte announces; C0, C1, F5 to FF and bare
        // continuation bytes get -1.
        int n = c < 0x80                   ? 0
                : (c >= 0xC2 && c <= 0xDF) ? 1
                : (c & 0xF0) == 0xE0       ? 2
                : (c >= 0xF0 && c <= 0xF4) ? 3
                                           : -1;
        if (n < 0 || s.size() - i <= static_cast<std::size_t>(n)) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto pos = text.find('\n', start);
        if (pos == std::string_view::npos) pos = text.size();
        auto line = text.substr(start, pos - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // A text ending in LF yields no empty last line, while "a\n\nb" yields "a", "", "b".
        start = pos + 1;
    }
    return lines;
}

std::optional<std::string> NotTextReason(std::string_view b) {
    if (b.empty()) return "it is empty";
    if (b.substr(0, 2) == "\xFF\xFE" || b.substr(0, 2) == "\xFE\xFF")
        return "it is UTF-16 text; save it as UTF-8";
    // UTF-16 without a byte order mark: NUL bytes in every other place of ASCII text.
    std::size_t nulEven = 0, nulOdd = 0, control = 0;
    const std::size_t n = std::min<std::size_t>(b.size(), 4096);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        // NULs are counted by parity over the first 4096 bytes only, while control bytes are
        // counted over the whole input.
        if (c == 0 && i < n) ++(i % 2 ? nulOdd : nulEven);
        if (c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')) ++control;
    }
    // The bytes are taken as UTF-16 when NULs fill at least half of one parity's sampled positions
    // and at most an eighth of the other's. For example, 100 bytes of "a\0" pairs give 50 odd NULs
    // and no even ones.
    if (n >= 4 && std::max(nulEven, nulOdd) * 2 >= n / 2 && std::min(nulEven, nulOdd) * 8 <= n / 2)
        return "it is UTF-16 text; save it as UTF-8";
    if (control > 0) return "it holds binary data, not text";
    return std::nullopt;
}

std::string Utf8OrCp1251(std::string_view bytes) {
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);
}

} // namespace kestro
