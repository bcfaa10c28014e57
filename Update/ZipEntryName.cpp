/*
 * Turns a zip entry name into a checked relative path: backslashes become slashes, empty and "."
 * parts drop out, and any "..", leading slash, drive letter or control byte rejects the whole
 * name.
 */
#include "ZipEntryName.h"

namespace kestro::update {

std::optional<EntryPath> SafeEntryPath(std::string_view name, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<EntryPath> {
        if (error) *error = "entry \"" + std::string(name) + "\" " + why;
        return std::nullopt;
    };
    if (name.empty()) return fail("has no name");
    if (name.size() > 4096) return fail("has a name longer than 4096 bytes");
    std::string n(name);
    for (auto& c : n) {
        if (c == '\\') c = '/';
        // This runs after the backslash swap in the same pass, and every byte below 0x20 is
        // refused, tab and newline included.
        if (c == '\0' || static_cast<unsigned char>(c) < 0x20)
            return fail("has a control character in its name");
    }
    if (n.front() == '/') return fail("is an absolute path");
    if (n.size() >= 2 && n[1] == ':' && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z')))
        return fail("names a drive");
    EntryPath out;
    out.directory = n.back() == '/';
    std::size_t start = 0;
    while (start <= n.size()) {
        auto pos = n.find('/', start);
        if (pos == std::string::npos) pos = n.size();
        std::string_view part(n.data() + start, pos - start);
        start = pos + 1;
        // Doubled and trailing slashes give empty parts that are skipped, so "a\\.//b/" gives
        // "a/b" as a directory.
        if (part.empty() || part == ".") continue;
        if (part == "..") return fail("climbs out of the folder with \"..\"");
        if (!out.relative.empty()) out.relative += '/';
        out.relative += part;
    }
    // "./" passes as the root directory with an empty path, while "." alone names nothing.
    if (out.relative.empty() && !out.directory) return fail("names no file");
    return out;
}

} // namespace kestro::update
