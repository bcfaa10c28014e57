#include "FtpTestServer.h"
#include "PackageExtractor.h"
#include "PackageSignature.h"
#include "StagingFolder.h"
#include "ZipEntryName.h"
#include "common/FileIO.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace kestro::update {
namespace {

namespace fs = std::filesystem;
using test::MakeZip;

TEST(ZipEntryNames, SafeNamesBecomeRelativePaths) {
    struct Case {
        const char* name;
        const char* relative;
        bool directory;
    } cases[] = {
        {"KestroPro", "KestroPro", false},
        {"Methods/Zn.mtd", "Methods/Zn.mtd", false},
        {"Methods\\Cd.mtd", "Methods/Cd.mtd", false},
        {"./a//b", "a/b", false},
        {"plugins/", "plugins", true},
        {"a..b/c..", "a..b/c..", false},
    };
    for (const auto& k : cases) {
        auto p = SafeEntryPath(k.name);
        ASSERT_TRUE(p) << k.name;
        EXPECT_EQ(p->relative, k.relative);
        EXPECT_EQ(p->directory, k.directory) << k.name;
    }
}

TEST(ZipEntryNames, NamesLeavingTheFolderAreRefused) {
    for (const char* name : {"../evil", "a/../../evil", "a/..", "..\\evil", "/etc/passwd", "\\evil",
                             "C:/evil", "c:evil", "", ".", "a\x01"}) {
        std::string why;
        EXPECT_FALSE(SafeEntryPath(name, &why)) << name;
        EXPECT_FALSE(why.empty());
    }
}

TEST(PackageExtract, WritesTheTreeOverwritingAndKeepsExecutableBits) {
    test::TempDir dir;
    auto zip = dir.write("update.zip", MakeZip({{"KestroPro", "new program"},
                                                {"Methods/", ""},
                                                {"Methods/Zn.mtd", "method"},
                                                {"deep/er/file.txt", "x"}}));
    dir.write("target/KestroPro", "old program");
    EXPECT_EQ(ExtractPackage(zip, dir / "target"), 3u);
    EXPECT_EQ(dir.read("target/KestroPro"), "new program");
    EXPECT_EQ(dir.read("target/Methods/Zn.mtd"), "method");
    EXPECT_EQ(dir.read("target/deep/er/file.txt"), "x");
}

TEST(PackageExtract, OneUnsafeEntryRefusesTheWholePackage) {
    test::TempDir dir;
    for (const char* evil : {"../evil", "/tmp/evil-abs", "sub/../../evil"}) {
        auto zip = dir.write("update.zip", MakeZip({{"good.txt", "g"}, {evil, "bad"}}));
        try {
            ExtractPackage(zip, dir / "target");
            ADD_FAILURE() << evil << " was accepted";
        } catch (const PackageError& e) {
            EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(dir / "target/good.txt"))
            << "nothing is written before all names are checked";
        EXPECT_FALSE(fs::exists(dir / "evil"));
    }
    EXPECT_FALSE(fs::exists("/tmp/evil-abs"));
}

TEST(PackageExtract, LimitsAndDamageAreErrors) {
    test::TempDir dir;
    auto zip = dir.write("update.zip", MakeZip({{"a", std::string(1000, 'a')}, {"b", "b"}}));
    PackageLimits few;
    few.maxEntries = 1;
    EXPECT_THROW(ExtractPackage(zip, dir / "t", few), PackageError);
    PackageLimits small;
    small.maxTotalBytes = 500;
    EXPECT_THROW(ExtractPackage(zip, dir / "t", small), PackageError);
    PackageLimits reserved;
    reserved.reserved = {"b"};
    EXPECT_THROW(ExtractPackage(zip, dir / "t", reserved), PackageError);
    auto bytes = dir.read("update.zip");
    auto cut = dir.write("cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_THROW(ExtractPackage(cut, dir / "t"), PackageError);
    EXPECT_THROW(ExtractPackage(dir / "missing.zip", dir / "t"), PackageError);
    EXPECT_THROW(ListPackage("not a zip"), PackageError);
    EXPECT_EQ(ListPackage(bytes).size(), 2u);
}

TEST(PackageSignatureCheck, SignedPackageVerifiesAndAnyChangeFails) {
    auto key = GenerateSigningKey();
    std::string package = MakeZip({{"a", "content"}});
    auto sig = Sign(key.privatePem, package);
    ASSERT_EQ(sig.size(), 64u);
    EXPECT_TRUE(VerifySignature(key.publicKeyBase64, package, sig));
    EXPECT_TRUE(VerifySignature(key.publicKeyBase64, package, Base64Encode(sig) + "\n")) << "base64 form";

    std::string why;
    auto changed = package;
    changed[changed.size() / 2] ^= 1;
    EXPECT_FALSE(VerifySignature(key.publicKeyBase64, changed, sig, &why));
    EXPECT_FALSE(why.empty());
    auto other = GenerateSigningKey();
    EXPECT_FALSE(VerifySignature(other.publicKeyBase64, package, sig));
    EXPECT_FALSE(VerifySignature(key.publicKeyBase64, package, sig.substr(0, 63)));
    EXPECT_FALSE(VerifySignature("", package, sig));
    EXPECT_FALSE(VerifySignature("not base64!", package, sig));
    EXPECT_EQ(PublicKeyOf(key.privatePem), key.publicKeyBase64);
    EXPECT_THROW(Sign("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n", package),
                 SignatureError);
}

TEST(PackageSignatureCheck, PublicKeyForms) {
    auto key = GenerateSigningKey();
    auto raw = *Base64Decode(key.publicKeyBase64);
    ASSERT_EQ(raw.size(), 32u);
    std::string der = std::string("\x30\x2a\x30\x05\x06\x03\x2b\x65\x70\x03\x21\x00", 12) + raw;
    EXPECT_EQ(DecodePublicKey(Base64Encode(der)), raw);
    EXPECT_FALSE(DecodePublicKey(Base64Encode(raw.substr(1))));
    EXPECT_EQ(Base64Encode("Man"), "TWFu");
    EXPECT_EQ(Base64Encode("Ma"), "TWE=");
    EXPECT_EQ(Base64Decode("TWE="), "Ma");
    EXPECT_FALSE(Base64Decode("TWE=x"));
    EXPECT_FALSE(Base64Decode("T"));
}

TEST(Staging, EmptyFolderRemovesEverythingAlsoFoldersWithDots) {
    test::TempDir dir;
    dir.write("TempUpdate/a.txt", "a");
    dir.write("TempUpdate/plug.ins/b.dll", "b");
    dir.write("TempUpdate/sub/c", "c");
    fs::create_symlink(dir / "outside", dir / "TempUpdate/link");
    dir.write("outside/keep", "k");
    EXPECT_TRUE(EmptyFolder(dir / "TempUpdate"));
    EXPECT_TRUE(fs::is_directory(dir / "TempUpdate"));
    EXPECT_TRUE(fs::is_empty(dir / "TempUpdate"));
    EXPECT_EQ(dir.read("outside/keep"), "k") << "links are removed, never followed";
}

// What a folder holds: relative path -> content ("<folder>" for folders).
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        auto rel = e.path().lexically_relative(root).string();
        tree[rel] = e.is_directory() ? "<folder>" : ReadFileBytes(e.path());
    }
    return tree;
}

void StageRelease(test::TempDir& dir) {
    dir.write("TempUpdate/KestroPro", "new");
    dir.write("TempUpdate/Methods/New.mtd", "m");
    dir.write("TempUpdate/lib/plugins/a.so", "new plugin");
    dir.write("TempUpdate/zz.dll", "new dll");
    dir.write("TempUpdate/version.dat", "2.5\r\n");
    dir.write("app/KestroPro", "old");
    dir.write("app/zz.dll", "old dll");
    dir.write("app/version.dat", "2.4\r\n");
}

TEST(Staging, InstallReplacesTheTreeKeepsProgramsRunnableAndLeavesNothingBehind) {
    test::TempDir dir;
    StageRelease(dir);
    dir.write("TempUpdate/Update", "new updater, packed without execute bits");
    dir.write("app/Update", "old updater");
    fs::permissions(dir / "app/Update", fs::perms::owner_exec, fs::perm_options::add);
    fs::permissions(dir / "TempUpdate/KestroPro", fs::perms::owner_exec, fs::perm_options::add);
    dir.write("app/KestroPro.kestro-old", "left by an install that was cut off");
    const auto staged = Tree(dir / "TempUpdate");

    auto r = InstallStaged(dir / "TempUpdate", dir / "app");
    EXPECT_TRUE(r.installed);
    EXPECT_TRUE(r.failed.empty());
    EXPECT_EQ(r.copied, 6u);
    auto app = Tree(dir / "app");
    for (const auto& [path, content] : staged)
        EXPECT_EQ(app[path], content) << path;
    EXPECT_EQ(app.size(), staged.size()) << "no copy and no set-aside file is left";
    EXPECT_TRUE((fs::status(dir / "app/KestroPro").permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_TRUE((fs::status(dir / "app/Update").permissions() & fs::perms::owner_exec) != fs::perms::none)
        << "a replaced program stays runnable";
    EXPECT_EQ(Tree(dir / "TempUpdate"), staged) << "the caller empties the staging folder";
}

TEST(Staging, AFileThatCannotBeReplacedLeavesTheProgramFolderExactlyAsItWas) {
    struct Case {
        const char* what;
        const char* obstacle; // a file written into the program folder before installing
        const char* clear;    // what to remove to clear the way
        const char* failed;   // the file named in the result
    } cases[] = {
        // Found while the copies are laid out beside their targets.
        {"a folder where a file goes", "app/Methods/New.mtd/inside", "app/Methods/New.mtd", "Methods/New.mtd"},
        {"a file where a folder goes", "app/lib", "app/lib", "lib/plugins/a.so"},
        // Found while swapping, after earlier files were already swapped in: they go back.
        {"a folder where the old file is set aside", "app/zz.dll.kestro-old/inside", "app/zz.dll.kestro-old",
         "zz.dll"},
    };
    for (const auto& k : cases) {
        test::TempDir dir;
        StageRelease(dir);
        dir.write(k.obstacle, "in the way");
        const auto before = Tree(dir / "app");
        const auto staged = Tree(dir / "TempUpdate");

        auto r = InstallStaged(dir / "TempUpdate", dir / "app");
        EXPECT_FALSE(r.installed) << k.what;
        ASSERT_EQ(r.failed.size(), 1u) << k.what;
        EXPECT_EQ(r.failed[0].rfind(std::string(k.failed) + ": ", 0), 0u) << k.what << ": " << r.failed[0];
        EXPECT_EQ(Tree(dir / "app"), before) << k.what;
        EXPECT_EQ(Tree(dir / "TempUpdate"), staged) << k.what << ": the staged set is kept";

        fs::remove_all(dir / k.clear);
        r = InstallStaged(dir / "TempUpdate", dir / "app");
        EXPECT_TRUE(r.installed) << k.what << ": " << (r.failed.empty() ? "" : r.failed[0]);
        EXPECT_EQ(dir.read("app/version.dat"), "2.5\r\n") << k.what;
        EXPECT_EQ(dir.read("app/lib/plugins/a.so"), "new plugin") << k.what;
    }
}

} // namespace
} // namespace kestro::update
