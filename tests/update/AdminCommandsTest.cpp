/*
 * Drives the updater's administration commands through RunAdminCommand, keeping the exit code and
 * both output streams in a Run. The tests add and remove FTP servers in Update.config and check
 * that malformed arguments give code 2 or 1 with a message. They also follow the key and release
 * path: --make-key writes a private key and prints its public key, --publish signs a release
 * folder's manifest, and --set-key stores the public key. Each test uses its own TempDir as the
 * application folder.
 */
#include "AdminCommands.h"
#include "FtpTestServer.h"
#include "PackageSignature.h"
#include "UpdateConfig.h"
#include "UpdateManifest.h"
#include "common/FileIO.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace kestro::update {
namespace {

namespace fs = std::filesystem;

struct Run {
    // Empty when the arguments are no administration command, as with "check".
    std::optional<int> code;
    std::string out, err;
};

// Both streams are collected into strings so tests can search them, for example to prove the
// password is never echoed.
Run Admin(const std::vector<std::string>& args, const std::filesystem::path& appDir) {
    std::ostringstream out, err;
    auto code = RunAdminCommand(args, appDir, out, err);
    return {code, out.str(), err.str()};
}

TEST(AdminCommands, ServersAreWrittenScrambledAndRemoved) {
    test::TempDir dir;
    // The config starts with two CR LF lines; the prefix check below proves they are kept in front
    // and server lines are appended after them.
    dir.write("Update.config", "path=pub\r\nname=Kestro\r\n");
    auto r = Admin({"--add-server", "ftp.lab.org", "2121", "lab", "Pa55word"}, dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("Pa55word"), std::string::npos) << "the password is never echoed";
    EXPECT_EQ(Admin({"--add-server", "mirror.lab.org", "21", "lab", "other"}, dir.path()).code, 0);
    auto text = dir.read("Update.config");
    EXPECT_EQ(text.find("Pa55word"), std::string::npos) << "stored scrambled";
    // rfind with position 0 only matches at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("path=pub\r\nname=Kestro\r\nserver ", 0), 0u) << text;
    auto cfg = UpdateConfig::load(dir / "Update.config");
    ASSERT_EQ(cfg.servers.size(), 2u);
    // Loading unscrambles, so the password read back equals the one given.
    EXPECT_EQ(cfg.servers[0].password, "Pa55word");
    EXPECT_EQ(cfg.servers[1].host, "mirror.lab.org");

    EXPECT_EQ(Admin({"--remove-server", "ftp.lab.org"}, dir.path()).code, 0);
    cfg = UpdateConfig::load(dir / "Update.config");
    ASSERT_EQ(cfg.servers.size(), 1u);
    EXPECT_EQ(cfg.servers[0].host, "mirror.lab.org");
    // Removing a server that is no longer listed fails with code 1.
    EXPECT_EQ(Admin({"--remove-server", "ftp.lab.org"}, dir.path()).code, 1);

    // A server that must be reached over TLS.
    EXPECT_EQ(Admin({"--add-server", "secure.lab.org", "990", "lab", "pw", "tls"}, dir.path()).code, 0);
    text = dir.read("Update.config");
    // TLS is stored as a trailing " tls" word on the server's line; the mirror added earlier stays
    // first and without it.
    EXPECT_NE(text.find(" tls\r\n"), std::string::npos) << text;
    cfg = UpdateConfig::load(dir / "Update.config");
    ASSERT_EQ(cfg.servers.size(), 2u);
    EXPECT_FALSE(cfg.servers[0].requireTls);
    EXPECT_TRUE(cfg.servers[1].requireTls);
}

// Code 2 marks a wrong argument count or an unknown trailing word ("tsl"); code 1 marks values
// that cannot be used: a non-numeric port, a password with a blank, a bad key, a missing key file.
TEST(AdminCommands, WrongUseIsAnErrorNotACrash) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"--add-server", "h", "21", "u"}, 2},
        {{"--add-server", "h", "port", "u", "p"}, 1},
        {{"--add-server", "h", "21", "u", "p w"}, 1},
        {{"--remove-server"}, 2},
        {{"--add-server", "h", "21", "u", "p", "tsl"}, 2},
        {{"--set-key", "not-a-key"}, 1},
        {{"--publish"}, 2},
        {{"--publish", dir.path().string()}, 2},
        {{"--publish", dir.path().string(), (dir / "missing.pem").string()}, 1},
    };
    for (const auto& k : cases) {
        auto r = Admin(k.args, dir.path());
        EXPECT_EQ(r.code, k.code) << k.args[0];
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_FALSE(Admin({"check"}, dir.path()).code) << "command words are not administration words";
    // None of the failed commands may leave an Update.config behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "Update.config"));
}

// A release folder as the publisher prepares it, and the key from "--make-key".
struct Publisher {
    test::TempDir dir;
    // Members are initialized in declaration order, so dir exists before keyFile is built from it.
    std::string keyFile = (dir / "publisher.pem").string();
    std::string publicKey;

    Publisher() {
        auto made = Admin({"--make-key", keyFile}, dir.path());
        EXPECT_EQ(made.code, 0) << made.err;
        auto pos = made.out.find("publickey=");
        EXPECT_NE(pos, std::string::npos);
        // pos + 10 skips "publickey=" (10 characters), and the length runs to the next newline;
        // without one the oversized length clamps to the end of the output.
        if (pos != std::string::npos) publicKey = made.out.substr(pos + 10, made.out.find('\n', pos) - pos - 10);
        // Blocks are listed newest first, so the manifest is expected to carry version 2.5.
        dir.write("release/update.txt", "version=2.5=\r\nМедь\r\n---\r\nversion=2.4=\r\nЦинк\r\n---\r\n");
        dir.write("release/update.zip", test::MakeZip({{"KestroPro", "program 2.5"}, {"Methods/Zn.mtd", "m"}}));
    }
    Run publish() { return Admin({"--publish", (dir / "release").string(), keyFile}, dir.path()); }
};

TEST(AdminCommands, MakeKeyPublishAndSetKeyGiveAReleaseTheUpdaterTrusts) {
    Publisher p;
    struct stat st {};
    ASSERT_EQ(stat(p.keyFile.c_str(), &st), 0);
    // Masking with 0777 keeps only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the private key is readable by its owner only";
    EXPECT_EQ(Admin({"--make-key", p.keyFile}, p.dir.path()).code, 1) << "an existing key is never overwritten";

    auto run = p.publish();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("publickey=" + p.publicKey + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("update.manifest.sig"), std::string::npos) << run.out;
    auto text = p.dir.read("release/update.manifest");
    // The signature must verify against the exact bytes of the manifest text.
    EXPECT_TRUE(VerifySignature(p.publicKey, text, p.dir.read("release/update.manifest.sig")));
    auto m = UpdateManifest::parse(text);
    EXPECT_EQ(m.versionText, "2.5") << "the newest version of the change list";
    EXPECT_EQ(m.packageSize, p.dir.read("release/update.zip").size());
    EXPECT_EQ(m.packageSha256, Sha256Hex(p.dir.read("release/update.zip")));
    EXPECT_EQ(m.changesSha256, Sha256Hex(p.dir.read("release/update.txt")));

    // The next release: publishing again signs what the folder holds now.
    p.dir.write("release/update.txt", "version=2.6=\r\nСвинец\r\n---\r\n" + p.dir.read("release/update.txt"));
    ASSERT_EQ(p.publish().code, 0);
    EXPECT_EQ(UpdateManifest::parse(p.dir.read("release/update.manifest")).versionText, "2.6");

    ASSERT_EQ(Admin({"--set-key", p.publicKey}, p.dir.path()).code, 0);
    EXPECT_EQ(UpdateConfig::load(p.dir / "Update.config").publicKey, p.publicKey);
}

// Each case spoils a fresh release. Publishing must then fail with code 1 and a one-line message
// holding the reason, and must write neither the manifest nor its signature.
TEST(AdminCommands, PublishRefusesAReleaseTheUpdaterWouldRefuse) {
    struct Case {
        const char* what;
        std::function<void(Publisher&)> spoil;
        const char* reason; // part of the message
    } cases[] = {
        {"no change list", [](Publisher& p) { fs::remove(p.dir / "release/update.txt"); }, "update.txt"},
        {"no package", [](Publisher& p) { fs::remove(p.dir / "release/update.zip"); }, "update.zip"},
        {"a folder instead of the package",
         [](Publisher& p) {
             fs::remove(p.dir / "release/update.zip");
             fs::create_directories(p.dir / "release/update.zip");
         },
         "update.zip"},
        {"a change list without versions", [](Publisher& p) { p.dir.write("release/update.txt", "Медь\n---\n"); },
         "version="},
        {"an unreadable version", [](Publisher& p) { p.dir.write("release/update.txt", "version=2,5=\n---\n"); },
         "line 1"},
        {"a change list above 1 MiB",
         [](Publisher& p) { p.dir.write("release/update.txt", "version=2.5=\n" + std::string(1024 * 1024, 'x')); },
         "update.txt"},
        {"not a zip", [](Publisher& p) { p.dir.write("release/update.zip", "PK but not a zip"); }, "zip"},
        {"a name climbing out",
         [](Publisher& p) { p.dir.write("release/update.zip", test::MakeZip({{"../evil", "x"}})); }, "\"..\""},
        {"a package holding the manifest's name",
         [](Publisher& p) { p.dir.write("release/update.zip", test::MakeZip({{"update.manifest", "x"}})); },
         "update.manifest"},
        {"a key file that is no key", [](Publisher& p) { p.keyFile = p.dir.write("junk.pem", "junk").string(); },
         "key"},
    };
    for (const auto& k : cases) {
        // A new Publisher per case, with its own folder and key, so one spoiled release cannot
        // leak into the next.
        Publisher p;
        k.spoil(p);
        auto run = p.publish();
        EXPECT_EQ(run.code, 1) << k.what;
        EXPECT_NE(run.err.find(k.reason), std::string::npos) << k.what << ": " << run.err;
        // Exactly one newline means a single message line ending in a newline.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << k.what << ": one line: " << run.err;
        EXPECT_FALSE(fs::exists(p.dir / "release/update.manifest")) << k.what;
        EXPECT_FALSE(fs::exists(p.dir / "release/update.manifest.sig")) << k.what;
    }
}

} // namespace
} // namespace kestro::update
