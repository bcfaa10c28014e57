// The "Update" program itself: command words and administration words through its command line,
// against a real FTP server on loopback. Without a display its texts go to standard output.
#include "UpdaterTestSupport.h"

#include "common/FileIO.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace kestro::update {
namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

Result RunUpdate(const fs::path& appDir, std::vector<std::string> args) {
    args.insert(args.begin(), {UPDATE_PROGRAM, "--app-dir", appDir.string()});
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // No display: the program must not wait for anybody.
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + appDir.string(), "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    auto outFile = appDir.parent_path() / "stdout.txt";
    auto errFile = appDir.parent_path() / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = TryReadFileBytes(outFile).value_or("");
    r.err = TryReadFileBytes(errFile).value_or("");
    return r;
}

TEST(UpdateProgram, ForceStagesASignedPackageAndUpdateInstallsIt) {
    test::UpdateSite site;
    // The publisher: a key of its own, a release folder signed with "--publish".
    site.publish(test::kChanges, {{"KestroPro", "program 2.5"}, {"Methods/Zn.mtd", "m"}}, test::UpdateSite::kOldWay);
    auto key = site.appDir().parent_path() / "publisher.pem";
    auto made = RunUpdate(site.appDir(), {"--make-key", key.string()});
    ASSERT_EQ(made.code, 0) << made.err;
    auto published = RunUpdate(site.appDir(), {"--publish", site.published("").string(), key.string()});
    ASSERT_EQ(published.code, 0) << published.err;
    EXPECT_NE(published.out.find("Подписана версия 2.5"), std::string::npos) << published.out;
    auto pos = published.out.find("publickey=");
    ASSERT_NE(pos, std::string::npos) << published.out;
    const std::string publicKey = published.out.substr(pos + 10, published.out.find('\n', pos) - pos - 10);
    fs::remove(site.app("Update.config"));
    // The installation is set up with the program's own administration words.
    ASSERT_EQ(RunUpdate(site.appDir(), {"--add-server", "127.0.0.1", std::to_string(site.ftp().port()),
                                        test::FtpTestServer::kUser, test::FtpTestServer::kPassword})
                  .code,
              0);
    ASSERT_EQ(RunUpdate(site.appDir(), {"--set-key", publicKey}).code, 0);
    WriteFileAtomically(site.app("Update.config"), "path=pub/kestro\r\nname=Kestro Professional\r\n" +
                                                       ReadFileBytes(site.app("Update.config")));
    site.setInstalled("2.4");

    auto force = RunUpdate(site.appDir(), {"FORCE"});
    EXPECT_EQ(force.code, 0);
    EXPECT_NE(force.out.find("Обновление приложения Kestro Professional"), std::string::npos) << force.out;
    EXPECT_NE(force.out.find("Версия: 2.5"), std::string::npos) << force.out;
    EXPECT_NE(force.out.find("• Исправлена печать <протокола>"), std::string::npos) << force.out;
    EXPECT_EQ(force.out.find(test::FtpTestServer::kPassword), std::string::npos);
    EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/version.dat")), "2.5\r\n");

    auto update = RunUpdate(site.appDir(), {"update"});
    EXPECT_EQ(update.code, 0);
    EXPECT_NE(update.out.find("Приложение обновлено"), std::string::npos) << update.out;
    EXPECT_EQ(ReadFileBytes(site.app("KestroPro")), "program 2.5");
    EXPECT_EQ(ReadFileBytes(site.app("Methods/Zn.mtd")), "m");
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.5\r\n");
    EXPECT_TRUE(fs::is_empty(site.app("TempUpdate")));

    auto again = RunUpdate(site.appDir(), {"update"});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "") << "nothing staged: nothing visible";
}

TEST(UpdateProgram, WithoutWordsOrConfigurationItEndsQuietly) {
    test::TempDir dir;
    auto app = dir / "app";
    fs::create_directories(app);
    EXPECT_EQ(RunUpdate(app, {}).out, "");
    EXPECT_EQ(RunUpdate(app, {"check"}).out, "");
    auto force = RunUpdate(app, {"force"});
    // Without servers the Internet check asks the system; a machine without a network ends there.
    if (force.out.find("Соединение с Интернет отсутствует") == std::string::npos) {
        EXPECT_NE(force.out.find("Невозможно соединится с сервером..."), std::string::npos) << force.out;
        EXPECT_NE(force.out.find("Не найден файл настроек Update.config"), std::string::npos) << force.out;
        EXPECT_EQ(ReadFileBytes(app / "version.dat"), "-1\r\n");
    }
}

TEST(UpdateProgram, AnUnknownOptionIsRefusedWithExitTwo) {
    test::TempDir dir;
    auto app = dir / "app";
    fs::create_directories(app);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, "Update: неизвестный параметр «--frobnicate»"},
        {{"force", "--frobnicate"}, "Update: неизвестный параметр «--frobnicate»"},
        {{"update", "--publish", "a", "b"}, "Update: параметр «--publish» пишется первым"},
        {{"--publish"}, "Запуск: Update --publish ПАПКА КЛЮЧ.pem"},
        {{"--app-dir"}, "Update: после «--app-dir» нужна папка"},
    };
    for (const auto& k : cases) {
        auto r = RunUpdate(app, k.args);
        EXPECT_EQ(r.code, 2) << k.args[0];
        EXPECT_EQ(r.err.rfind(k.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << "nothing was done";
    }
    EXPECT_FALSE(fs::exists(app / "version.dat")) << "no command word ran";
    EXPECT_FALSE(fs::exists(app / "TempUpdate"));
    // Command words keep their rules: unknown words are ignored.
    auto words = RunUpdate(app, {"check", "nonsense"});
    EXPECT_EQ(words.code, 0);
    EXPECT_EQ(words.err, "");
}

} // namespace
} // namespace kestro::update
