/*
 * Parses INI text into sections of lines and keeps every line, whether key, comment, blank or
 * junk, so text() writes back what was read with only the changed values different. Index 0 of
 * sections_ is a nameless section for the lines before the first header; parse or the first write
 * creates it. findSection never matches it, so lookups, sections() and eraseSection start at index
 * 1. load turns any read failure into an empty INI, and save writes text() atomically. The number
 * readers fall back to the default when a value is missing or does not parse.
 */
#include "IniFile.h"

#include "AsciiCase.h"
#include "Cp1251.h"
#include "FileIO.h"
#include "TextDecoding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kestro {
namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

} // namespace

IniFile IniFile::parse(std::string_view input) {
    std::string converted;
    // The BOM is dropped so it does not become part of the first key or header.
    input = WithoutUtf8Bom(input);
    // Text that is not valid UTF-8 is converted from Windows-1251; `converted` owns those bytes,
    // so `input` stays valid until parsing ends.
    if (!IsValidUtf8(input)) {
        converted = Cp1251ToUtf8(input);
        input = converted;
    }
    IniFile ini;
    ini.sections_.push_back({});
    for (std::string_view line : SplitLines(input)) {
        auto t = Trim(line);
        // A '[' line without ']' is no header: it is kept raw, or taken as a key if it holds '='.
        if (!t.empty() && t.front() == '[') {
            auto close = t.find(']');
            if (close != std::string_view::npos) {
                // The trimmed text between '[' and the first ']' is the name, and anything after
                // ']' is dropped, so "[ Main ] ; x" gives "Main". A repeated name makes a second
                // section that lookups never reach.
                ini.sections_.push_back({std::string(Trim(t.substr(1, close - 1))), {}});
                continue;
            }
        }
        Line l;
        auto eq = t.find('=');
        // eq > 0 rejects lines that begin with '='; lines that start with ';' or '#' stay raw even
        // when they hold '='.
        if (!t.empty() && t.front() != ';' && t.front() != '#' && eq != std::string_view::npos && eq > 0) {
            l.isKey = true;
            l.key = std::string(Trim(t.substr(0, eq)));
            auto v = Trim(t.substr(eq + 1));
            // One pair of matching quotes is removed, so a value written as "a b" in quotes is
            // saved back as a b without them.
            if (v.size() >= 2 &&
                ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
                v = v.substr(1, v.size() - 2);
            l.value = std::string(v);
        } else {
            // Raw lines keep the untrimmed original text.
            l.raw = std::string(line);
        }
        ini.sections_.back().lines.push_back(std::move(l));
    }
    return ini;
}

IniFile IniFile::load(const std::filesystem::path& path) {
    std::string ignored;
    return load(path, ignored);
}

IniFile IniFile::load(const std::filesystem::path& path, std::string& problem, std::string_view consequence) {
    problem.clear();
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link does not count as missing; it goes
    // on to ReadWholeFile.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return IniFile{};
    std::string why;
    std::string data;
    try {
        data = ReadWholeFile(path, kMaxFileSize);
        // An empty file is not checked, because NotTextReason would reject it; parsing empty data
        // gives an empty INI and no problem.
        if (!data.empty())
            if (auto notText = NotTextReason(data)) why = "no settings file: " + *notText;
    } catch (const FileError& e) {
        why = e.what();
        // "Cannot open file "X". It is a folder.": the file is named once, in front.
        const std::string prefix = "Cannot open file \"" + PathToUtf8(path) + "\". ";
        // Example: "Cannot open file "X". It is a folder." becomes "cannot be read: It is a
        // folder." The dots are trimmed at the end, which gives "X: cannot be read: It is a
        // folder; the default settings are used".
        if (why.rfind(prefix, 0) == 0) why = "cannot be read: " + why.substr(prefix.size());
    }
    if (!why.empty()) {
        while (!why.empty() && why.back() == '.')
            why.pop_back();
        problem = PathToUtf8(path) + ": " + why + "; " + std::string(consequence);
        return IniFile{};
    }
    return parse(data);
}

std::string IniFile::text() const {
    std::string out;
    for (const auto& s : sections_) {
        // Section 0 gets no header line. A later section with an empty name, from "[]", still
        // writes "[]" so that it reads back as its own section.
        if (!s.name.empty() || &s != &sections_.front()) out += "[" + s.name + "]\r\n";
        for (const auto& l : s.lines)
            out += (l.isKey ? l.key + "=" + l.value : l.raw) + "\r\n";
    }
    return out;
}

void IniFile::save(const std::filesystem::path& path) const {
    WriteFileAtomically(path, text());
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
    // Index 0 is skipped, so an empty name never reaches the lines before the first header. Among
    // duplicate names the first one wins.
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (EqualsIgnoringAsciiCase(sections_[i].name, name)) return &sections_[i];
    return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name) {
    // The const_cast only removes the const that the call itself added.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    // Windows reads the first section of a name and, within it, the first key of a name.
    const Section* s = findSection(section);
    if (!s) return std::nullopt;
    for (const auto& l : s->lines)
        if (l.isKey && EqualsIgnoringAsciiCase(l.key, key)) return l.value;
    return std::nullopt;
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section) != nullptr;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < sections_.size(); ++i)
        out.push_back(sections_[i].name);
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = findSection(section))
        for (const auto& l : s->lines)
            if (l.isKey) out.push_back(l.key);
    return out;
}

// The sign is read before the hex prefix, so "-$1F" gives -31. "0x" alone is parsed as decimal and
// fails at the 'x'.
std::optional<int> IniFile::parseInteger(std::string_view t) {
    t = Trim(t);
    bool neg = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        neg = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty()) return std::nullopt;
    long long v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    if (neg) v = -v;
    // The range is checked after the sign is applied: "-2147483648" fits, while "2147483648" gives
    // nothing and does not wrap.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<double> IniFile::parseFloat(std::string_view t) {
    t = Trim(t);
    // from_chars refuses a leading '+', so it is removed here. It does parse "inf" and "nan",
    // which the isfinite check then refuses.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string IniFile::formatFloat(double value) {
    char buf[64];
    // Fifteen significant digits with trailing zeros dropped: 0.1 writes as 0.1 and 1e20 as 1e+20.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = value(section, key);
    return v ? *v : std::string(def);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const {
    auto v = value(section, key);
    if (!v) return def;
    return parseInteger(*v).value_or(def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    // Any non-zero integer is true. Text that is not an integer, such as "true", gives the
    // default.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def) const {
    auto v = value(section, key);
    if (!v) return def;
    return parseFloat(*v).value_or(def);
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // A default-constructed INI has no section 0 yet. Adding it first keeps new named sections at
    // index 1 or later, where findSection looks.
    if (sections_.empty()) sections_.push_back({});
    Section* s = findSection(section);
    if (!s) {
        // A missing section is appended after every other section.
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    // Only the first key of the name is updated; later duplicates keep their values.
    for (auto& l : s->lines)
        if (l.isKey && EqualsIgnoringAsciiCase(l.key, key)) {
            l.value = std::string(value);
            return;
        }
    // New keys go after the last key line, before trailing blank lines or comments.
    auto it = s->lines.end();
    // Example: with the lines key, blank, comment, the walk stops after the key, so the new key
    // goes before the blank line.
    while (it != s->lines.begin() && !std::prev(it)->isKey)
        --it;
    // A section with no key lines gets the new key at its end.
    if (it == s->lines.begin()) it = s->lines.end();
    Line l;
    l.isKey = true;
    l.key = std::string(key);
    l.value = std::string(value);
    s->lines.insert(it, std::move(l));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value) {
    writeString(section, key, formatFloat(value));
}

void IniFile::eraseKey(std::string_view section, std::string_view key) {
    // Removes every line of this key in the first section of the name, duplicates included. Other
    // sections of the same name keep theirs.
    if (Section* s = findSection(section))
        std::erase_if(s->lines,
                      [&](const Line& l) { return l.isKey && EqualsIgnoringAsciiCase(l.key, key); });
}

void IniFile::eraseSection(std::string_view section) {
    // Unlike the lookups, this removes every section of the name, not just the first. Index 0 is
    // never removed.
    for (std::size_t i = 1; i < sections_.size();)
        if (EqualsIgnoringAsciiCase(sections_[i].name, section))
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
}

} // namespace kestro
