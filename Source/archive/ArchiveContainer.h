#pragma once
// The archive container: a sequence of members, each a stored folder, a file name, the
// uncompressed and stored sizes and a zlib stream. No header, no directory.
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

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
    bool unsafeName = false;  // its folder or name would leave the target folder (else: damaged data)
};

struct UnpackResult {
    std::vector<ArchiveMember> members;
    int skipped = 0; // members whose name would leave the target folder or whose data is damaged
    std::vector<SkippedMember> skippedMembers;
};

// Throws FormatError when the bytes are not a container (an entry runs past the end).
// A member whose zlib data cannot be inflated to its stated size, or whose folder or name is
// not a plain relative name, is skipped.
UnpackResult UnpackContainer(std::string_view bytes);

// A stored folder or file name that stays inside the target folder: relative, no "." or ".."
// components, no drive, no control characters. The folder may have several components.
bool IsSafeMemberFolder(std::string_view folder);
bool IsSafeMemberName(std::string_view name);

} // namespace kestro
