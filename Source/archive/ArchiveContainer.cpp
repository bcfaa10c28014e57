#include "ArchiveContainer.h"
#include "common/ByteReader.h"
#include "common/FileIO.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>

namespace kestro {

namespace {

// Deflate never expands more than this (RFC 1950/1951 worst case is about 1032:1): with the size
// limit of an experiment it keeps a forged size from causing a huge allocation.
constexpr std::size_t kMaxExpansion = 1032;

// libdeflate writes standard zlib streams (any zlib reads them) several times faster than zlib
// itself; at this level its output is no larger than zlib's level 9 on experiment data.
constexpr int kCompressionLevel = 9;

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One compressor and one decompressor per thread, kept: allocating them costs more than packing
// the small members.
libdeflate_compressor* Compressor() {
    thread_local std::unique_ptr<libdeflate_compressor, FreeCompressor> c(
        libdeflate_alloc_compressor(kCompressionLevel));
    if (!c) throw FormatError("compression failed (out of memory)");
    return c.get();
}

libdeflate_decompressor* Decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> d(libdeflate_alloc_decompressor());
    return d.get();
}

std::string Deflate(std::string_view data) {
    libdeflate_compressor* c = Compressor();
    std::string out(libdeflate_zlib_compress_bound(c, data.size()), '\0');
    const std::size_t n = libdeflate_zlib_compress(c, data.data(), data.size(), out.data(), out.size());
    if (n == 0) throw FormatError("compression failed");
    out.resize(n);
    return out;
}

// A stated size that the stored bytes can inflate to; a member that claims more is skipped unread.
bool Plausible(std::size_t size, std::size_t stored) {
    return size <= kMaxExperimentBytes && size <= stored * kMaxExpansion + 64;
}

// The member inflated to exactly `size` bytes; false for damaged data or another size. Like
// zlib, bytes after the end of the zlib stream are not looked at.
bool Inflate(std::string_view in, std::size_t size, std::string& out) {
    if (!Plausible(size, in.size())) return false;
    libdeflate_decompressor* d = Decompressor();
    if (!d) return false;
    out.resize(size);
    return libdeflate_zlib_decompress(d, in.data(), in.size(), out.data(), size, nullptr) == LIBDEFLATE_SUCCESS;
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

UnpackResult UnpackContainer(std::string_view bytes, const ContainerLimits& limits) {
    // The stated sizes first: nothing is inflated when together they exceed what an experiment holds.
    std::size_t total = 0, count = 0;
    for (ByteReader r(bytes); !r.atEnd();) {
        if (++count > limits.maxMembers)
            throw ContainerTooManyMembers("it holds more than " + std::to_string(limits.maxMembers) + " members");
        r.skip(r.u8());
        r.skip(r.u8());
        const std::uint32_t size = static_cast<std::uint32_t>(r.i32());
        const std::size_t stored = r.length32();
        r.skip(stored);
        if (Plausible(size, stored) && size <= limits.maxMemberBytes) total += size;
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
        const bool safe = IsSafeMemberFolder(m.folder) && IsSafeMemberName(m.name);
        const bool tooLarge = size > limits.maxMemberBytes;
        if (!safe || tooLarge || !Inflate(z, size, m.data)) {
            ++res.skipped;
            res.skippedMembers.push_back({m.folder, m.name, !safe, safe && tooLarge, size});
            continue;
        }
        res.members.push_back(std::move(m));
    }
    return res;
}

} // namespace kestro
