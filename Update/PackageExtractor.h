#pragma once
// Unpacks an update zip below a folder, overwriting existing files. Every entry is checked
// before anything is written: one unsafe name, a link entry, or a package above the size
// limits refuses the whole package.
#include "ZipEntryName.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::update {

class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PackageLimits {
    std::size_t maxEntries = 100000;
    std::uint64_t maxTotalBytes = 4ull * 1024 * 1024 * 1024;
    // Paths the package must not hold (the downloaded files that lie beside the unpacked ones).
    std::vector<std::string> reserved;
};

struct PackageEntry {
    std::uint64_t index = 0;
    EntryPath path;
    std::uint64_t size = 0;
    bool executable = false;
};

// The checked entries of a zip held in memory. Throws PackageError.
std::vector<PackageEntry> ListPackage(std::string_view zipBytes, const PackageLimits& limits = {});
// Extracts the zip held in memory into `target` (created when missing): the bytes whose signature
// was checked are the bytes unpacked. Returns the number of files written. Throws PackageError;
// nothing is written when an entry is refused.
std::size_t ExtractPackage(std::string_view zipBytes, const std::filesystem::path& target,
                           const PackageLimits& limits = {});
// The same for a zip file.
std::size_t ExtractPackage(const std::filesystem::path& zipFile, const std::filesystem::path& target,
                           const PackageLimits& limits = {});

} // namespace kestro::update
