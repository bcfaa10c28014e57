// Verification bundles: the working folder packed and unpacked, and bundles of unknown origin
// refused whole, with nothing written inside or outside the working folder.
#include "archive/ArchiveContainer.h"
#include "common/ByteReader.h"
#include "common/FileIO.h"
#include "support/TempDir.h"
#include "verification/VerificationBundle.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kestro;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(VerificationBundle, TheWorkingFolderRoundTrips) {
    test::TempDir dir;
    dir.write("TempP/if.dat", "[Fact]\r\nDate=02.03.2026\r\n");
    dir.write("TempP/r1.res", "P,%=4\r\n");
    dir.write("TempP/p1.dat", std::string(5000, '\x5a'));
    dir.write("TempP/empty.txt", "");             // empty files are left out
    dir.write("TempP/sub/inner.txt", "not packed"); // so are subfolders
    const std::string bundle = PackFolder(dir / "TempP");
    EXPECT_EQ(bundle, PackFolder(dir / "TempP")); // the same folder, the same bytes

    dir.write("Other/stale.res", "from an earlier bundle");
    const auto members = ReadBundle(bundle);
    ASSERT_EQ(members.size(), 3u);
    ExtractBundle(members, dir / "Other");
    EXPECT_EQ(FilesIn(dir / "Other"), (std::vector<std::string>{"if.dat", "p1.dat", "r1.res"}));
    EXPECT_EQ(dir.read("Other/p1.dat"), std::string(5000, '\x5a'));
    EXPECT_EQ(dir.read("Other/if.dat"), "[Fact]\r\nDate=02.03.2026\r\n");
}

// A bundle is checked whole before the folder is touched: any member that would leave it, or that
// does not inflate, refuses the bundle, and the folder keeps what it had.
TEST(VerificationBundle, HostileBundles) {
    auto pack = [](std::vector<ArchiveMember> m) { return PackContainer(m); };
    const ArchiveMember good{"", "if.dat", "[Fact]\r\n"};
    std::string damaged = pack({good, {"", "r1.res", std::string(300, 'r')}});
    damaged.back() ^= 0x55; // the checksum of the last member's zlib stream
    std::string forgedSize = pack({good});
    forgedSize[1 + 0 + 1 + 6] = '\x7f'; // the stated size no longer matches
    // A member stating 200 MiB from 200 KB of stored bytes: refused by its size, never inflated.
    ByteWriter large;
    large.u8(0);
    large.u8(6);
    large.bytes("p1.dat");
    large.i32(200 << 20);
    large.i32(200 << 10);
    large.bytes(std::string(200 << 10, '\0'));
    std::vector<ArchiveMember> many;
    for (std::size_t i = 0; i <= kMaxBundleMembers; ++i)
        many.push_back({"", "r" + std::to_string(i) + ".res", "x"});
    struct Case {
        const char* what;
        std::string bytes;
        BundleProblem problem;
        const char* member;
    };
    const Case cases[] = {
        {"empty", "", BundleProblem::Empty, ""},
        {"not a container", "PK\x03\x04 a zip file", BundleProblem::NotBundle, ""},
        {"truncated", pack({good, {"", "r2.res", "x"}}).substr(0, 30), BundleProblem::NotBundle, ""},
        {"parent folder", pack({good, {"..", "evil.dat", "x"}}), BundleProblem::UnsafeName, "../evil.dat"},
        {"parent in the name", pack({good, {"", "../evil.dat", "x"}}), BundleProblem::UnsafeName, "../evil.dat"},
        {"parent in a folder path", pack({{"sub\\..\\..", "evil.dat", "x"}}), BundleProblem::UnsafeName,
         "sub/../../evil.dat"},
        {"absolute folder", pack({{"/tmp", "evil.dat", "x"}}), BundleProblem::UnsafeName, "/tmp/evil.dat"},
        {"drive", pack({{"C:", "evil.dat", "x"}}), BundleProblem::UnsafeName, "C:/evil.dat"},
        {"control character", pack({{"", std::string("a\nb.dat"), "x"}}), BundleProblem::UnsafeName, "a\nb.dat"},
        {"damaged member", damaged, BundleProblem::DamagedMember, "r1.res"},
        {"forged size", forgedSize, BundleProblem::DamagedMember, "if.dat"},
        {"a 200 MiB member in 200 KB", pack({good}) + large.take(), BundleProblem::MemberTooLarge, "p1.dat"},
        {"more members than a bundle holds", pack(many), BundleProblem::TooManyMembers, ""},
        {"zeros", std::string(1 << 20, '\0'), BundleProblem::TooManyMembers, ""},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("TempP/r3.res", "kept");
        const fs::path bundle = dir.write("b.pov", c.bytes);
        SCOPED_TRACE(c.what);
        try {
            ExtractBundle(ReadBundleFile(bundle), dir / "TempP");
            ADD_FAILURE() << "accepted";
        } catch (const BundleError& e) {
            EXPECT_EQ(e.problem(), c.problem);
            EXPECT_EQ(e.member(), c.member);
            if (*c.member) EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
        EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"TempP", "TempP/r3.res", "b.pov"}));
    }
}

TEST(VerificationBundle, FilesThatAreNoBundle) {
    test::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe.pov").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.pov");
    // Larger than any bundle: refused by its size before a byte is read (sparse: no disk used).
    for (const auto& [name, size] : {std::pair{"huge.pov", std::uintmax_t{1100} << 20},
                                     std::pair{"1000MiB.pov", std::uintmax_t{1000} << 20}}) {
        std::ofstream(dir / name).close();
        fs::resize_file(dir / name, size);
    }
    const std::pair<const char*, BundleProblem> cases[] = {
        {"pipe.pov", BundleProblem::Unreadable},
        {"folder.pov", BundleProblem::Unreadable},
        {"missing.pov", BundleProblem::Unreadable},
        {"huge.pov", BundleProblem::TooLarge},
        {"1000MiB.pov", BundleProblem::TooLarge},
    };
    for (const auto& [name, problem] : cases) {
        try {
            ReadBundleFile(dir / name);
            ADD_FAILURE() << name << " accepted";
        } catch (const BundleError& e) {
            EXPECT_EQ(e.problem(), problem) << name;
            EXPECT_EQ(std::string(e.what()).find("повреждён"), std::string::npos) << e.what();
        }
    }
}
