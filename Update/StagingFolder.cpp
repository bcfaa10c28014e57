#include "StagingFolder.h"

#include "UpdateTexts.h"
#include "VersionFile.h"
#include "common/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

struct Step {
    fs::path relative;
    fs::path from;   // the staged file
    fs::path to;     // its place in the program folder
    fs::path fresh;  // the copy beside it
    fs::path aside;  // where the old file waits until the install succeeded
    bool hadOld = false;
    bool swapped = false;
};

class Installation {
public:

    // Copies the staged file beside its target; false with the reason when it cannot be.
    bool prepare(Step& s, std::string* why) {
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(s.to, ec))) return fail(why, Tr(texts::kFolderInTheWay));
        if (!createFolders(s.to.parent_path(), why)) return false;
        fs::remove(s.fresh, ec);
        if (!fs::copy_file(s.from, s.fresh, fs::copy_options::overwrite_existing, ec)) {
            fs::remove(s.fresh, ec);
            return fail(why, ec.message());
        }
        copies_.push_back(s.fresh);
        // A package made on Windows carries no execute bits: a replaced program stays runnable.
        auto old = fs::status(s.to, ec);
        if (!ec && fs::is_regular_file(old)) {
            auto exec =
                old.permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
            if (exec != fs::perms::none) fs::permissions(s.fresh, exec, fs::perm_options::add, ec);
        }
        return true;
    }

    // Puts the copy in place, the old file aside; false with the reason when it cannot be.
    bool swap(Step& s, std::string* why) {
        std::error_code ec;
        s.hadOld = fs::exists(fs::symlink_status(s.to, ec));
        if (s.hadOld) {
            fs::rename(s.to, s.aside, ec);
            if (ec) {
                s.hadOld = false;
                return fail(why, ec.message());
            }
        }
        fs::rename(s.fresh, s.to, ec);
        if (ec) {
            std::error_code back;
            if (s.hadOld) fs::rename(s.aside, s.to, back);
            s.hadOld = false;
            return fail(why, ec.message());
        }
        s.swapped = true;
        return true;
    }

    // Undoes every swap, copy and created folder, newest first.
    void rollBack(std::vector<Step>& steps) {
        std::error_code ec;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if (!it->swapped) continue;
            if (it->hadOld)
                fs::rename(it->aside, it->to, ec);
            else
                fs::remove(it->to, ec);
        }
        for (const auto& c : copies_)
            fs::remove(c, ec);
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            fs::remove(*it, ec); // only when empty
    }

    static void dropOldFiles(const std::vector<Step>& steps) {
        std::error_code ec;
        for (const auto& s : steps)
            if (s.hadOld) fs::remove(s.aside, ec);
    }

private:
    static bool fail(std::string* why, std::string text) {
        *why = std::move(text);
        return false;
    }

    // Creates the missing folders of `folder`, remembering them for a roll-back.
    bool createFolders(const fs::path& folder, std::string* why) {
        std::vector<fs::path> missing;
        std::error_code ec;
        for (fs::path p = folder; !p.empty() && p != p.parent_path() && !fs::exists(p, ec);
             p = p.parent_path())
            missing.push_back(p);
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (!fs::create_directory(*it, ec)) return fail(why, ec ? ec.message() : std::strerror(EEXIST));
            created_.push_back(*it);
        }
        if (!fs::is_directory(folder, ec))
            return fail(why, ec ? ec.message() : std::string(std::strerror(ENOTDIR)));
        return true;
    }

    std::vector<fs::path> copies_;
    std::vector<fs::path> created_;
};

} // namespace

InstallResult InstallStaged(const fs::path& staging, const fs::path& target) {
    InstallResult result;
    std::error_code ec;
    std::vector<Step> steps;
    for (auto it = fs::recursive_directory_iterator(staging, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        Step s;
        s.relative = it->path().lexically_relative(staging);
        s.from = it->path();
        s.to = target / s.relative;
        s.fresh = WithSuffix(s.to, ".kestro-new");
        s.aside = WithSuffix(s.to, ".kestro-old");
        steps.push_back(std::move(s));
    }
    if (ec) {
        result.failed.push_back(PathToUtf8(staging) + ": " + ec.message());
        return result;
    }
    // A fixed order, "version.dat" last: until it is in place the old version is the installed one.
    std::ranges::sort(steps, [](const Step& a, const Step& b) {
        bool av = a.relative == fs::path(kVersionFileName), bv = b.relative == fs::path(kVersionFileName);
        return av != bv ? bv : a.relative < b.relative;
    });

    Installation install;
    std::string why;
    for (auto& s : steps)
        if (!install.prepare(s, &why)) result.failed.push_back(PathToUtf8(s.relative) + ": " + why);
    if (result.failed.empty()) {
        for (auto& s : steps) {
            if (!install.swap(s, &why)) {
                result.failed.push_back(PathToUtf8(s.relative) + ": " + why);
                break;
            }
        }
    }
    if (!result.failed.empty()) {
        install.rollBack(steps);
        return result;
    }
    Installation::dropOldFiles(steps);
    result.installed = true;
    result.copied = steps.size();
    return result;
}

} // namespace kestro::update
