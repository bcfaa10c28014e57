#pragma once
// Text files written by hand come as UTF-8 or as Windows-1251: what is not valid UTF-8 is read as
// Windows-1251. Also the byte order mark, line splitting and blank trimming of the line-based readers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// Well-formed UTF-8: no stray continuation bytes, no overlong two-byte forms, no lead above F4.
bool IsValidUtf8(std::string_view s);

// The bytes as UTF-8 text: unchanged when they are valid UTF-8, else decoded from Windows-1251.
std::string Utf8OrCp1251(std::string_view bytes);

// Why the bytes are no text file of ours (UTF-8 or Windows-1251), or nothing when they are one:
// "it is empty", "it is UTF-16 text ..." or "it holds binary data, not text". A reader of a
// text file refuses such bytes with this reason instead of finding nothing in them.
std::optional<std::string> NotTextReason(std::string_view bytes);

// Without a leading UTF-8 byte order mark.
constexpr std::string_view WithoutUtf8Bom(std::string_view s) {
    return s.substr(0, 3) == "\xEF\xBB\xBF" ? s.substr(3) : s;
}

// The lines of a text: split at LF, a CR before it dropped, no empty line after a final LF.
std::vector<std::string_view> SplitLines(std::string_view text);

// Without leading and trailing blanks, tabs and carriage returns.
constexpr std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace kestro
