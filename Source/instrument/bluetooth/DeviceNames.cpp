/*
 * Helpers for analyser names: the shown number cut from a friendly name, a case-blind filter test
 * and the list order. They work only on bytes, and ASCII letters are the only ones whose case is
 * folded.
 */
#include "DeviceNames.h"

#include "common/AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace kestro {

namespace {

// Whole-name integer in the 32-bit signed range, with an optional sign.
bool ReadsAsInteger(std::string_view s) {
    if (s.empty()) return false;
    // A lone sign with no digits is not an integer. The running value stops at 2147483648, which
    // only "-2147483648" may reach: "2147483648" fails, "-2147483648" passes.
    std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) return false;
    }
    return !(v == 2147483648LL && s[0] != '-');
}

bool NumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == ',' || c == '.';
}

} // namespace

std::string DisplayNumber(std::string_view name, bool originalName) {
    // A whole integer keeps its sign, so "+12" stays "+12" rather than being cut to "12".
    if (originalName || ReadsAsInteger(name)) return std::string(name);
    std::size_t start = name.size();
    // The walk goes back from the end over number characters. For example, "QK52-0123" stops at
    // "K" and gives "52-0123".
    while (start > 0 && NumberChar(name[start - 1]))
        --start;
    return std::string(name.substr(start));
}

bool NameMatchesFilter(std::string_view name, std::string_view filter) {
    if (filter.empty()) return true;
    auto it = std::search(name.begin(), name.end(), filter.begin(), filter.end(),
                          [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
    return it != name.end();
}

bool NameLess(std::string_view a, std::string_view b) {
    auto ca = [](char x, char y) {
        // The cast to unsigned char puts UTF-8 bytes above 0x7F after every ASCII byte.
        return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), ca)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), ca)) return false;
    // The names are equal when case is ignored, so the raw bytes decide. For example, "ABC" comes
    // before "abc".
    return a < b;
}

} // namespace kestro
