#pragma once
// INI files with the Windows rules: case-insensitive section and key names, values trimmed,
// integers in decimal or hexadecimal ("$1F", "0x1F"), booleans as integers, "." as decimal
// separator. Writing keeps every other line of the file (unknown keys, sections, comments)
// in its place. Text is UTF-8; a file that is not valid UTF-8 is read as Windows-1251.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

class IniFile {
public:
    // Files above this size are not settings files; they are read as empty.
    static constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

    IniFile() = default;
    static IniFile parse(std::string_view text);
    // A missing, unreadable or oversized file gives an empty INI.
    static IniFile load(const std::filesystem::path& path);
    // The same; a file that is there but cannot be used (not a regular file, unreadable, over
    // kMaxFileSize, UTF-16 or binary) also sets `problem` to one line naming the file and why,
    // "<file>: ...; <consequence>". A missing or empty file is no problem.
    static IniFile load(const std::filesystem::path& path, std::string& problem,
                        std::string_view consequence = "the default settings are used");
    // Written atomically; throws FileError when the file cannot be written.
    void save(const std::filesystem::path& path) const;
    std::string text() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const {
        return value(section, key).has_value();
    }
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    int readInteger(std::string_view section, std::string_view key, int def) const;
    bool readBool(std::string_view section, std::string_view key, bool def) const;
    double readFloat(std::string_view section, std::string_view key, double def) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void writeFloat(std::string_view section, std::string_view key, double value);
    void eraseKey(std::string_view section, std::string_view key);
    void eraseSection(std::string_view section);

    // Number parsing as the INI reader does it; exposed for other text readers.
    static std::optional<int> parseInteger(std::string_view text);
    static std::optional<double> parseFloat(std::string_view text);
    static std::string formatFloat(double value);

private:
    struct Line {
        bool isKey = false;
        std::string key;   // for key lines
        std::string value; // for key lines
        std::string raw;   // for other lines (comments, blank lines, junk)
    };
    struct Section {
        std::string name; // empty for the lines before the first section
        std::vector<Line> lines;
    };
    const Section* findSection(std::string_view name) const;
    Section* findSection(std::string_view name);
    std::vector<Section> sections_;
};

} // namespace kestro
