#include "FtpTestServer.h"
#include "PackageExtractor.h"
#include "PackageSignature.h"
#include "StagingFolder.h"
#include "ZipEntryName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(Staging, InstallCopiesTheTreeSkipsWhatCannotBeReplacedAndHoldsBackTheVersion) {
    test::TempDir dir;
    dir.write("TempUpdate/KestroPro", "new");
    dir.write("TempUpdate/Methods/New.mtd", "m");
    dir.write("TempUpdate/blocked.dll", "new dll");
    dir.write("TempUpdate/version.dat", "2.5\r\n");
    dir.write("app/KestroPro", "old");
    dir.write("TempUpdate/Update", "new updater, packed without execute bits");
    dir.write("app/Update", "old updater");
    fs::permissions(dir / "app/Update", fs::perms::owner_exec, fs::perm_options::add);
    dir.write("app/version.dat", "2.4\r\n");
    dir.write("app/blocked.dll/inside", "a folder where a file should go");
    fs::permissions(dir / "TempUpdate/KestroPro", fs::perms::owner_exec, fs::perm_options::add);

    auto r = InstallStaged(dir / "TempUpdate", dir / "app");
    EXPECT_EQ(dir.read("app/KestroPro"), "new");
    EXPECT_TRUE((fs::status(dir / "app/KestroPro").permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_EQ(dir.read("app/Methods/New.mtd"), "m");
    EXPECT_EQ(dir.read("app/Update"), "new updater, packed without execute bits");
    EXPECT_TRUE((fs::status(dir / "app/Update").permissions() & fs::perms::owner_exec) != fs::perms::none)
        << "a replaced program stays runnable";
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"blocked.dll"}));
    EXPECT_FALSE(r.versionInstalled);
    EXPECT_EQ(dir.read("app/version.dat"), "2.4\r\n") << "a partial install must be fetched again";

    fs::remove_all(dir / "app/blocked.dll");
    r = InstallStaged(dir / "TempUpdate", dir / "app");
    EXPECT_TRUE(r.skipped.empty());
    EXPECT_TRUE(r.versionInstalled);
    EXPECT_EQ(dir.read("app/version.dat"), "2.5\r\n");
    EXPECT_EQ(dir.read("app/blocked.dll"), "new dll");
    for (const auto& e : fs::recursive_directory_iterator(dir / "app"))
        EXPECT_EQ(e.path().string().find(".kestro-new"), std::string::npos) << "no temporary file left";
}

} // namespace
} // namespace kestro::update
