#pragma once
// The archive container: a sequence of members, each a stored folder, a file name, the
// uncompressed and stored sizes and a zlib stream. No header, no directory.
#include "common/ByteReader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// What an experiment can hold: each of the 3 × 40 curves with its four series of 32 767 points of
// two doubles takes 240 MiB in all. An archive file, or the members of a container once inflated,
// larger than this are no experiment: they are refused before being read or inflated.
inline constexpr std::size_t kMaxExperimentBytes = std::size_t{256} * 1024 * 1024;

// No archive of ours holds more than a handful of members (plus what a user left in "Temp"); a
// file that parses as more is refused before any of them is recorded (a file of zeros is millions
// of empty members).
inline constexpr std::size_t kMaxContainerMembers = 20000;

// What a container may hold; a reader of a particular kind of container narrows it.
struct ContainerLimits {
    std::size_t maxMembers = kMaxContainerMembers;
    std::size_t maxMemberBytes = kMaxExperimentBytes; // one member, inflated
};

struct ArchiveMember {
    std::string folder; // Windows-1251 bytes as stored; empty for every archive we write
    std::string name;   // Windows-1251 bytes
    std::string data;   // uncompressed content
};

// Members are written in the given order; names are cut to 255 bytes.
std::string PackContainer(const std::vector<ArchiveMember>& members);

// A member that was left out, and why.
struct SkippedMember {
    std::string folder, name; // as stored
    bool unsafeName = false;  // its folder or name would leave the target folder
    bool tooLarge = false;    // it states a size past ContainerLimits::maxMemberBytes (left uninflated)
    std::size_t statedSize = 0;
    // (neither: damaged data)
};

struct UnpackResult {
    std::vector<ArchiveMember> members;
    int skipped = 0; // members whose name would leave the target folder or whose data is damaged
    std::vector<SkippedMember> skippedMembers;
};

// A container whose members together would inflate to more than kMaxExperimentBytes, or that
// holds more members than its limits allow.
class ContainerTooLarge : public FormatError {
public:
    using FormatError::FormatError;
};
class ContainerTooManyMembers : public ContainerTooLarge {
public:
    using ContainerTooLarge::ContainerTooLarge;
};

// Throws FormatError when the bytes are not a container (an entry runs past the end), and
// ContainerTooLarge, before inflating anything, when the stated sizes add up to more than an
// experiment holds or there are more members than the limits allow. A member whose zlib data
// cannot be inflated to its stated size, that states a size past the limit, or whose folder or
// name is not a plain relative name, is skipped.
UnpackResult UnpackContainer(std::string_view bytes, const ContainerLimits& limits = {});

// A stored folder or file name that stays inside the target folder: relative, no "." or ".."
// components, no drive, no control characters. The folder may have several components.
bool IsSafeMemberFolder(std::string_view folder);
bool IsSafeMemberName(std::string_view name);

} // namespace kestro
