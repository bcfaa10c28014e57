#pragma once
// "version.dat": the first line is the installed version, "." as decimal separator.
#include <filesystem>
#include <optional>

namespace kestro::update {

inline constexpr const char* kVersionFileName = "version.dat";

// The version in the file; nothing when the file is missing or its first line is not a number.
std::optional<double> ReadVersionFile(const std::filesystem::path& file);
// The installed version of this run: a missing file is created with the line "-1" and counts as
// 0; an unreadable number counts as 0 as well, so any published version is newer.
double ReadInstalledVersion(const std::filesystem::path& file);
// Writes the version as the only line (atomically). Throws FileError.
void WriteVersionFile(const std::filesystem::path& file, double version);

} // namespace kestro::update
