#include "StagingFolder.h"

#include "VersionFile.h"
#include "common/FileIO.h"

namespace kestro::update {

namespace fs = std::filesystem;

bool EmptyFolder(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    bool ok = !ec;
    fs::create_directories(folder, ec);
    return ok && fs::is_directory(folder, ec);
}

namespace {

bool CopyOne(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (fs::is_directory(to, ec)) return false;
    fs::path temp = to;
    temp += ".kestro-new";
    fs::remove(temp, ec);
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    // A package made on Windows carries no execute bits: a replaced program stays runnable.
    auto old = fs::status(to, ec);
    if (!ec && fs::is_regular_file(old)) {
        auto exec =
            old.permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
        if (exec != fs::perms::none) fs::permissions(temp, exec, fs::perm_options::add, ec);
    }
    fs::rename(temp, to, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

InstallResult InstallStaged(const fs::path& staging, const fs::path& target) {
    InstallResult result;
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(staging, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
    }
    fs::path version;
    for (const auto& file : files) {
        auto rel = file.lexically_relative(staging);
        if (rel == fs::path(kVersionFileName)) {
            version = file;
            continue;
        }
        if (CopyOne(file, target / rel))
            ++result.copied;
        else
            result.skipped.push_back(PathToUtf8(rel));
    }
    if (!version.empty() && result.skipped.empty()) {
        if (CopyOne(version, target / kVersionFileName)) {
            ++result.copied;
            result.versionInstalled = true;
        } else {
            result.skipped.push_back(kVersionFileName);
        }
    }
    return result;
}

} // namespace kestro::update
