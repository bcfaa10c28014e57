#include "AdminCommands.h"
#include "PackageSignature.h"
#include "UpdateConfig.h"
#include "common/FileIO.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace kestro::update {
namespace {

struct Run {
    std::optional<int> code;
    std::string out, err;
};

Run Admin(const std::vector<std::string>& args, const std::filesystem::path& appDir) {
    std::ostringstream out, err;
    auto code = RunAdminCommand(args, appDir, out, err);
    return {code, out.str(), err.str()};
}

TEST(AdminCommands, ServersAreWrittenScrambledAndRemoved) {
    test::TempDir dir;
    dir.write("Update.config", "path=pub\r\nname=Kestro\r\n");
    auto r = Admin({"--add-server", "ftp.lab.org", "2121", "lab", "Pa55word"}, dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("Pa55word"), std::string::npos) << "the password is never echoed";
    EXPECT_EQ(Admin({"--add-server", "mirror.lab.org", "21", "lab", "other"}, dir.path()).code, 0);
    auto text = dir.read("Update.config");
    EXPECT_EQ(text.find("Pa55word"), std::string::npos) << "stored scrambled";
    EXPECT_EQ(text.rfind("path=pub\r\nname=Kestro\r\nserver ", 0), 0u) << text;
    auto cfg = UpdateConfig::load(dir / "Update.config");
    ASSERT_EQ(cfg.servers.size(), 2u);
    EXPECT_EQ(cfg.servers[0].password, "Pa55word");
    EXPECT_EQ(cfg.servers[1].host, "mirror.lab.org");

    EXPECT_EQ(Admin({"--remove-server", "ftp.lab.org"}, dir.path()).code, 0);
    cfg = UpdateConfig::load(dir / "Update.config");
    ASSERT_EQ(cfg.servers.size(), 1u);
    EXPECT_EQ(cfg.servers[0].host, "mirror.lab.org");
    EXPECT_EQ(Admin({"--remove-server", "ftp.lab.org"}, dir.path()).code, 1);
}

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
        {{"--set-key", "not-a-key"}, 1},
        {{"--sign"}, 2},
        {{"--sign", (dir / "missing.zip").string(), (dir / "missing.pem").string()}, 1},
    };
    for (const auto& k : cases) {
        auto r = Admin(k.args, dir.path());
        EXPECT_EQ(r.code, k.code) << k.args[0];
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_FALSE(Admin({"check"}, dir.path()).code) << "command words are not administration words";
    EXPECT_FALSE(std::filesystem::exists(dir / "Update.config"));
}

TEST(AdminCommands, MakeKeySignAndSetKeyGiveAVerifiablePackage) {
    test::TempDir dir;
    auto keyFile = (dir / "publisher.pem").string();
    auto made = Admin({"--make-key", keyFile}, dir.path());
    ASSERT_EQ(made.code, 0) << made.err;
    struct stat st {};
    ASSERT_EQ(stat(keyFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the private key is readable by its owner only";
    EXPECT_EQ(Admin({"--make-key", keyFile}, dir.path()).code, 1) << "an existing key is never overwritten";

    auto pos = made.out.find("publickey=");
    ASSERT_NE(pos, std::string::npos);
    std::string publicKey = made.out.substr(pos + 10, made.out.find('\n', pos) - pos - 10);

    auto package = dir.write("update.zip", "package bytes");
    auto signedRun = Admin({"--sign", package.string(), keyFile}, dir.path());
    ASSERT_EQ(signedRun.code, 0) << signedRun.err;
    EXPECT_TRUE(VerifySignature(publicKey, "package bytes", dir.read("update.zip.sig")));

    ASSERT_EQ(Admin({"--set-key", publicKey}, dir.path()).code, 0);
    EXPECT_EQ(UpdateConfig::load(dir / "Update.config").publicKey, publicKey);
}

} // namespace
} // namespace kestro::update
