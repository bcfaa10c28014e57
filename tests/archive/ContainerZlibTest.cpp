// The container's members are standard zlib streams: what we pack reads back with plain zlib and
// is no larger than zlib's level 9; whatever zlib packed (any level) reads back; a damaged member
// is refused exactly when zlib refuses it.
#include "ArchiveTestSupport.h"
#include "archive/ArchiveStore.h"
#include "common/FileIO.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::uint32_t size = 0;
    std::string stored;
};

// The entries of a container as stored, without inflating them.
std::vector<Entry> StoredEntries(std::string_view bytes) {
    std::vector<Entry> out;
    ByteReader r(bytes);
    while (!r.atEnd()) {
        r.bytes(r.u8()); // folder
        Entry e;
        e.name = std::string(r.bytes(r.u8()));
        e.size = static_cast<std::uint32_t>(r.i32());
        e.stored = std::string(r.bytes(r.length32()));
        out.push_back(std::move(e));
    }
    return out;
}

std::string ZlibCompress(std::string_view data, int level) {
    uLongf cap = compressBound(static_cast<uLong>(data.size()));
    std::string z(cap, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(z.data()), &cap, reinterpret_cast<const Bytef*>(data.data()),
                        static_cast<uLong>(data.size()), level),
              Z_OK);
    z.resize(cap);
    return z;
}

// What plain zlib makes of stored bytes that claim `size` bytes: the data, or nothing.
std::optional<std::string> ZlibInflate(std::string_view stored, std::size_t size) {
    std::string out(size + 1, '\0'); // one byte more: a longer result is seen, not cut
    uLongf len = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(stored.data()),
                   static_cast<uLong>(stored.size())) != Z_OK ||
        len != size)
        return std::nullopt;
    out.resize(len);
    return out;
}

std::string EntryBytes(const std::string& name, std::uint32_t size, std::string_view stored) {
    ByteWriter w;
    w.u8(0);
    w.u8(static_cast<std::uint8_t>(name.size()));
    w.bytes(name);
    w.i32(static_cast<std::int32_t>(size));
    w.i32(static_cast<std::int32_t>(stored.size()));
    w.bytes(stored);
    return w.take();
}

std::vector<ArchiveMember> ExperimentMembers(const Experiment& e) {
    return {{"", kData1, WriteExperimentStream(e)},
            {"", kData2, WritePeakWindows(e)},
            {"", kData3, WriteBlankAsSampleFlag(e)},
            {"", kIfParam, WriteConditions(e.conditions)}};
}

} // namespace

TEST(ContainerZlib, PackedMembersArePlainZlibNoLargerThanLevel9) {
    MethodState ms;
    Experiment full(ms);
    FillExperiment(full);
    const fs::path stored = fs::path(KESTRO_TEST_FIXTURES) / "archive" / "synthetic-zn-cd-pb-cu.dat";
    // Sizes count for whole archives: on members of a few bytes zlib's shorter block headers win.
    struct Case {
        const char* what;
        std::vector<ArchiveMember> members;
        bool compareSize;
    } cases[] = {
        {"full experiment, 399 points", ExperimentMembers(full), true},
        {"members of an archive written by an earlier build", UnpackContainer(ReadFileBytes(stored)).members, true},
        {"empty and one-byte members", {{"", "empty.dat", ""}, {"", "one.dat", "\x01"}}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_FALSE(k.members.empty());
        const std::vector<Entry> entries = StoredEntries(PackContainer(k.members));
        ASSERT_EQ(entries.size(), k.members.size());
        std::size_t ours = 0, level9 = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].name, k.members[i].name);
            EXPECT_EQ(entries[i].size, k.members[i].data.size());
            EXPECT_EQ(ZlibInflate(entries[i].stored, entries[i].size), k.members[i].data);
            ours += entries[i].stored.size();
            level9 += ZlibCompress(k.members[i].data, 9).size();
        }
        if (k.compareSize) {
            EXPECT_LE(ours, level9);
        }
    }
}

TEST(ContainerZlib, MembersPackedByZlibAtAnyLevelOpen) {
    MethodState ms;
    Experiment e(ms);
    FillExperiment(e, 120);
    const std::vector<ArchiveMember> members = ExperimentMembers(e);
    MethodState msOurs;
    Experiment ours(msOurs);
    LoadExperiment(ours, ReadArchiveBytes(PackContainer(members)), "ours.dat");
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        std::string container;
        for (const auto& m : members)
            container += EntryBytes(m.name, static_cast<std::uint32_t>(m.data.size()), ZlibCompress(m.data, level));
        UnpackResult u = UnpackContainer(container);
        EXPECT_EQ(u.skipped, 0);
        ASSERT_EQ(u.members.size(), members.size());
        for (std::size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ(u.members[i].data, members[i].data);
        MethodState ms2;
        Experiment back(ms2);
        LoadExperiment(back, ReadArchiveBytes(container), "ours.dat");
        EXPECT_TRUE(WriteExperimentStream(back) == WriteExperimentStream(ours));
    }
}

// Each case is one damaged member between two good ones: it is refused (counted, left out) exactly
// when plain zlib refuses it, and the good members come through whole.
TEST(ContainerZlib, DamagedMembersAreRefusedExactlyWhenZlibRefusesThem) {
    const std::string data = "Kestro archive member " + std::string(300, 'x') + " with some text at the end";
    const std::string z = ZlibCompress(data, 9);
    const auto size = static_cast<std::uint32_t>(data.size());
    std::string flipped = z;
    flipped.back() = static_cast<char>(flipped.back() ^ 0x01);
    std::string badMethod = z;
    badMethod[0] = 0x79; // compression method 9: not deflate
    std::string dictionary = z;
    {
        // The flag that asks for a preset dictionary, with the header check made right again.
        const unsigned cmf = static_cast<unsigned char>(z[0]);
        unsigned flg = (static_cast<unsigned char>(z[1]) & 0xC0u) | 0x20u;
        flg |= (31 - (cmf * 256 + flg) % 31) % 31;
        dictionary[1] = static_cast<char>(flg);
    }
    struct Case {
        const char* what;
        std::uint32_t size;
        std::string stored;
        bool kept;
    } cases[] = {
        {"intact", size, z, true},
        {"bytes after the end of the stream", size, z + "trailing", true},
        {"checksum damaged", size, flipped, false},
        {"cut in the middle", size, z.substr(0, z.size() / 2), false},
        {"cut before the checksum", size, z.substr(0, z.size() - 2), false},
        {"states one byte more", size + 1, z, false},
        {"states one byte less", size - 1, z, false},
        {"not deflate", size, badMethod, false},
        {"preset dictionary", size, dictionary, false},
        {"no stored bytes", size, "", false},
        {"raw data, not compressed", size, data, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(ZlibInflate(k.stored, k.size).has_value(), k.kept); // the case is what it says
        const std::string container = EntryBytes("a.dat", 3, ZlibCompress("abc", 6)) +
                                      EntryBytes("x.dat", k.size, k.stored) + EntryBytes("b.dat", 0, ZlibCompress("", 9));
        UnpackResult u = UnpackContainer(container);
        EXPECT_EQ(u.skipped, k.kept ? 0 : 1);
        ASSERT_EQ(u.members.size(), k.kept ? 3u : 2u);
        EXPECT_EQ(u.members.front().data, "abc");
        EXPECT_EQ(u.members.back().data, "");
        if (k.kept) {
            EXPECT_EQ(u.members[1].data, data);
        }
    }
}
