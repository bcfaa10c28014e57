#pragma once
// The staging folder "TempUpdate" and installing what it holds into the program folder.
#include <filesystem>
#include <string>
#include <vector>

namespace kestro::update {

inline constexpr const char* kStagingFolderName = "TempUpdate";

// Deletes everything in the folder, subfolders included, and leaves it empty. Links are removed,
// never followed. Returns false when something could not be deleted.
bool EmptyFolder(const std::filesystem::path& folder);

struct InstallResult {
    std::size_t copied = 0;
    std::vector<std::string> skipped; // relative paths (UTF-8) of files that could not be replaced
    bool versionInstalled = false;    // "version.dat" was copied
};

// Copies every file below `staging` into `target`, through subfolders (created as needed),
// replacing existing files by rename so that a running program file is replaced safely. A file
// that cannot be copied is skipped and copying continues. "version.dat" is copied last and only
// when every other file was copied, so that a partial install is fetched again by the next check.
InstallResult InstallStaged(const std::filesystem::path& staging, const std::filesystem::path& target);

} // namespace kestro::update
