#pragma once
// Verification bundles (".pov"): the files of the working folder "TempP" packed into the archive
// container. A bundle comes from anywhere, so it is checked whole before anything is written:
// every member must be a plain name inside the folder (no absolute path, no "..", no drive) and
// inflate to its stated size; otherwise the bundle is refused and the folder left as it was.
#include "archive/ArchiveContainer.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

inline constexpr const char* kBundleSuffix = ".pov";

enum class BundleProblem { Unreadable, TooLarge, NotBundle, UnsafeName, DamagedMember, Empty, MemberTooLarge, TooManyMembers };

class BundleError : public std::runtime_error {
public:
    BundleError(BundleProblem problem, std::string member, const std::string& what)
        : std::runtime_error(what), problem_(problem), member_(std::move(member)) {}
    BundleProblem problem() const { return problem_; }
    // The member concerned (UTF-8), empty when the problem is the file's.
    const std::string& member() const { return member_; }

private:
    BundleProblem problem_;
    std::string member_;
};

// The message of a problem, "%1" standing for the member's name; marked for the context
// "VerificationBundle".
const char* BundleProblemText(BundleProblem p);

// A bundle holds the point archives, results and conditions of one verification: a few files of
// at most a few megabytes each. A bundle file larger than this, a member stating more, or more
// members than this, are refused before anything is read whole or inflated.
inline constexpr std::size_t kMaxBundleBytes = kMaxExperimentBytes + (std::size_t{8} << 20);
inline constexpr std::size_t kMaxBundleMemberBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxBundleMembers = 1000;

// The files directly in `folder` (no subfolders; empty files left out) as a bundle.
std::string PackFolder(const std::filesystem::path& folder);
// The members of a bundle, every one checked. Throws BundleError.
std::vector<ArchiveMember> ReadBundle(std::string_view bytes);
std::vector<ArchiveMember> ReadBundleFile(const std::filesystem::path& path);
// Empties `folder` (its files) and writes the members into it, stored folders as subfolders.
void ExtractBundle(const std::vector<ArchiveMember>& members, const std::filesystem::path& folder);

} // namespace kestro
