#include "ArchiveContainer.h"
#include "common/ByteReader.h"
#include "common/FileIO.h"

#include <zlib.h>

#include <algorithm>

namespace kestro {

namespace {

// Deflate never expands more than this (RFC 1950/1951 worst case is about 1032:1): with the size
// limit of an experiment it keeps a forged size from causing a huge allocation.
constexpr std::size_t kMaxExpansion = 1032;

std::string Deflate(std::string_view data) {
    uLongf cap = compressBound(static_cast<uLong>(data.size()));
    std::string out(cap, '\0');
    int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &cap,
                       reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
    if (rc != Z_OK) throw FormatError("zlib compression failed (" + std::to_string(rc) + ")");
    out.resize(cap);
    return out;
}

// A stated size that the stored bytes can inflate to; a member that claims more is skipped unread.
bool Plausible(std::size_t size, std::size_t stored) {
    return size <= kMaxExperimentBytes && size <= stored * kMaxExpansion + 64;
}

bool Inflate(std::string_view in, std::size_t size, std::string& out) {
    if (!Plausible(size, in.size())) return false;
    out.assign(size, '\0');
    uLongf len = static_cast<uLongf>(size);
    // An empty member still needs a valid buffer pointer.
    char dummy = 0;
    Bytef* dst = size ? reinterpret_cast<Bytef*>(out.data()) : reinterpret_cast<Bytef*>(&dummy);
    uLongf cap = size ? len : 1;
    int rc = uncompress(dst, &cap, reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()));
    return rc == Z_OK && cap == len;
}

bool SafeComponent(std::string_view c) {
    if (c.empty() || c == "." || c == "..") return false;
    for (char ch : c) {
        auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || ch == ':' || ch == '/' || ch == '\\') return false;
    }
    return true;
}

} // namespace

bool IsSafeMemberName(std::string_view name) {
    return SafeComponent(name);
}

bool IsSafeMemberFolder(std::string_view folder) {
    if (folder.empty()) return true;
    std::size_t start = 0;
    while (start <= folder.size()) {
        std::size_t end = folder.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = folder.size();
        std::string_view part = folder.substr(start, end - start);
        // A trailing separator is harmless; any other empty component (a leading one) is not.
        if (!(part.empty() && end == folder.size() && start > 0) && !SafeComponent(part)) return false;
        start = end + 1;
    }
    return true;
}

std::string PackContainer(const std::vector<ArchiveMember>& members) {
    ByteWriter w;
    for (const auto& m : members) {
        std::string_view folder = std::string_view(m.folder).substr(0, 255);
        std::string_view name = std::string_view(m.name).substr(0, 255);
        std::string z = Deflate(m.data);
        w.u8(static_cast<std::uint8_t>(folder.size()));
        w.bytes(folder);
        w.u8(static_cast<std::uint8_t>(name.size()));
        w.bytes(name);
        w.i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(m.data.size())));
        w.i32(static_cast<std::int32_t>(z.size()));
        w.bytes(z);
    }
    return w.take();
}

UnpackResult UnpackContainer(std::string_view bytes) {
    // The stated sizes first: nothing is inflated when together they exceed what an experiment holds.
    std::size_t total = 0;
    for (ByteReader r(bytes); !r.atEnd();) {
        r.skip(r.u8());
        r.skip(r.u8());
        const std::uint32_t size = static_cast<std::uint32_t>(r.i32());
        const std::size_t stored = r.length32();
        r.skip(stored);
        if (Plausible(size, stored)) total += size;
        if (total > kMaxExperimentBytes)
            throw ContainerTooLarge("its members would inflate to more than an experiment holds (" +
                                    FormatByteSize(kMaxExperimentBytes) + ")");
    }
    UnpackResult res;
    ByteReader r(bytes);
    while (!r.atEnd()) {
        ArchiveMember m;
        m.folder = std::string(r.bytes(r.u8()));
        m.name = std::string(r.bytes(r.u8()));
        std::uint32_t size = static_cast<std::uint32_t>(r.i32());
        std::size_t stored = r.length32();
        std::string_view z = r.bytes(stored);
        if (!IsSafeMemberFolder(m.folder) || !IsSafeMemberName(m.name) || !Inflate(z, size, m.data)) {
            ++res.skipped;
            continue;
        }
        res.members.push_back(std::move(m));
    }
    return res;
}

} // namespace kestro
