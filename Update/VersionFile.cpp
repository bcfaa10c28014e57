/*
 * Reads and writes the installed version, kept as the first line of a small text file; reading the
 * installed version also creates that file when it is missing.
 */
#include "VersionFile.h"

#include "ChangeList.h"
#include "common/FileIO.h"
#include "common/TextDecoding.h"

namespace kestro::update {

std::optional<double> ReadVersionFile(const std::filesystem::path& file) {
    auto bytes = TryReadFileBytes(file, 4096);
    if (!bytes) return std::nullopt;
    std::string_view text = *bytes;
    text = WithoutUtf8Bom(text);
    // Only the text before the first CR or LF is parsed, so "2.5\r\nnotes" gives 2.5.
    return ParseVersionNumber(text.substr(0, text.find_first_of("\r\n")));
}

double ReadInstalledVersion(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        try {
            WriteFileAtomically(file, "-1\r\n");
        } catch (const FileError&) {
            // A read-only program folder: the version still counts as 0 for this run.
        }
        return 0;
    }
    return ReadVersionFile(file).value_or(0);
}

void WriteVersionFile(const std::filesystem::path& file, double version) {
    WriteFileAtomically(file, FormatVersion(version) + "\r\n");
}

} // namespace kestro::update
