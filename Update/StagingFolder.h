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
    bool installed = false;         // every file replaced, "version.dat" last
    std::size_t copied = 0;         // files now in place (0 when not installed)
    std::vector<std::string> failed; // "relative/path: reason" (UTF-8) of what could not be replaced
};

// Installs every file below `staging` into `target` (subfolders created as needed), all or
// nothing: each new file is first copied beside its target ("name.kestro-new"); only when every
// copy is in place are the files swapped in, each old one renamed aside ("name.kestro-old") and
// the new one renamed into its place, "version.dat" last. When any step fails, everything done
// so far is undone: the old files are back, the new files, the created folders and the copies are
// gone. The staged files are never touched, so a failed install can be tried again.
InstallResult InstallStaged(const std::filesystem::path& staging, const std::filesystem::path& target);

} // namespace kestro::update
