#pragma once
// "update.txt": version blocks, newest first. A block starts with a line that begins with
// "version" and holds the number after the first "=" (up to a second "="), then description
// lines, then a line "---". Reading stops at the first version that is not newer than the
// installed one (newer means at least 0.0001 above it).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::update {

// Larger change lists are refused (before and after download).
inline constexpr std::size_t kMaxChangeListSize = 1024 * 1024;

class ChangeListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ChangeBlock {
    double version = 0;
    std::vector<std::string> lines; // UTF-8, without line ends
};

struct ChangeList {
    std::optional<double> newest; // the first version above the installed one
    std::vector<ChangeBlock> blocks;

    // Throws ChangeListError when a version line within the newer part has no readable number.
    static ChangeList parse(std::string_view text, double installed);
    // The rich text of the change list window: per block "Версия: " + version in bold dark green,
    // then its lines as bullet paragraphs. Every text is escaped.
    std::string html() const;
};

// A version number with "." as decimal separator; nothing for other text.
std::optional<double> ParseVersionNumber(std::string_view text);
// As the program shows and stores versions: up to 15 significant digits, no trailing zeros.
std::string FormatVersion(double version);
// Newer means at least 0.0001 above the installed version.
bool IsNewer(double candidate, double installed);

} // namespace kestro::update
