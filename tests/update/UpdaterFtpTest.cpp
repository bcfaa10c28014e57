// The update sequence against a real FTP server on loopback.
#include "UpdaterTestSupport.h"

#include "UpdateTexts.h"
#include "common/FileIO.h"

#include <gtest/gtest.h>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestro::update {
namespace {

namespace fs = std::filesystem;
using test::RecordingUi;
using test::ScriptedHost;
using test::UpdateSite;

// The package published in most tests. It holds a program file, an explicit folder entry
// "Methods/", a file inside that folder and a file two folders deep, so staging and installing
// must both create nested folders. Tests read each file back by the same relative path, from
// TempUpdate or from the program folder.
const std::vector<std::pair<std::string, std::string>> kPackage = {{"KestroPro", "program 2.5"},
                                                                   {"Methods/", ""},
                                                                   {"Methods/Zn.mtd", "method 2.5"},
                                                                   {"doc/sub/readme.txt", "r"}};

// The arguments are in the order check, force, update. The tests use (true, false, false) for the
// start-up check, (false, true, false) for the manual check and (false, false, true) for the
// install, as the case names in the read-only test show.
CommandWords Words(bool check, bool force, bool update) {
    return {check, force, update};
}

// Puts a file into TempUpdate as if an earlier run had left it there. The folder is created first
// because a fresh site may not have one yet. Tests use this to seed partial downloads, leftovers
// and already staged versions.
void Stage(const UpdateSite& site, const std::string& name, const std::string& bytes) {
    fs::create_directories(site.app("TempUpdate"));
    WriteFileAtomically(site.app("TempUpdate") / name, bytes);
}

// Returns the current bytes of Update.config. Tests search them for the "date=" line that the
// updater writes only after a check that reached a server.
std::string Config(const UpdateSite& site) {
    return ReadFileBytes(site.app("Update.config"));
}

// Each test gets a fresh site and a UI that records every call as a string such as "progress:...",
// "message:..." or "hide". It also gets a scripted host whose day, instance lock, network state
// and folder writability the tests change between runs.
class UpdaterFtp : public ::testing::Test {
protected:
    UpdateSite site;
    RecordingUi ui;
    ScriptedHost host;
};

TEST_F(UpdaterFtp, ForceStagesTheNewerVersionAndListsOnlyItsChanges) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    auto updater = site.updater(ui, host);
    // Force alone: the server is contacted, the package is downloaded and unpacked into
    // TempUpdate, but nothing is installed.
    updater.run(Words(false, true, false));

    auto staging = site.app("TempUpdate");
    EXPECT_EQ(ReadFileBytes(staging / "KestroPro"), "program 2.5");
    EXPECT_EQ(ReadFileBytes(staging / "Methods/Zn.mtd"), "method 2.5");
    EXPECT_EQ(ReadFileBytes(staging / "doc/sub/readme.txt"), "r");
    EXPECT_EQ(ReadFileBytes(staging / "version.dat"), "2.5\r\n");
    // After unpacking, the downloaded change list, package, manifest and signature are all
    // removed. Only the unpacked tree and the new version.dat stay staged.
    for (const char* gone : {"update.txt", "update.zip", "update.manifest", "update.manifest.sig"})
        EXPECT_FALSE(fs::exists(staging / gone)) << gone;
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.4\r\n") << "installing waits for \"update\"";

    std::vector<std::string> expected = {
        "progress:Kestro Professional", std::string("text:") + texts::kChecking,
        std::string("text:") + texts::kFound, std::string("text:") + texts::kUpdatedPrefix + "2.5", "hide"};
    // The five fixed events are followed by the change list and at least one more event. The "+ 1"
    // makes sure index 5 exists before it is read below.
    ASSERT_GE(ui.events.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(ui.events.begin(), ui.events.begin() + 5), expected);
    auto changes = ui.events[5];
    // rfind with position 0 is a prefix test. The change list event carries a title, then "|",
    // then marked-up text: entries become <li> items, and angle brackets from the published text
    // arrive escaped.
    EXPECT_EQ(changes.rfind("changes:Обновление приложения Kestro Professional|", 0), 0u) << changes;
    EXPECT_NE(changes.find("Версия: 2.5"), std::string::npos);
    EXPECT_NE(changes.find("<li>Новый расчёт меди</li>"), std::string::npos);
    EXPECT_NE(changes.find("&lt;протокола&gt;"), std::string::npos);
    EXPECT_EQ(changes.find("2.4"), std::string::npos) << "the installed version is not listed";
    EXPECT_EQ(ui.events.back(), "hide");
    EXPECT_TRUE(ui.find("message:").empty()) << ui.find("message:");
    // A successful forced check stores the host's current day as the last check.
    EXPECT_NE(Config(site).find("date=13.12.2026"), std::string::npos);
    EXPECT_GT(ui.pumps, 0) << "the windows are kept painted during transfers";
    EXPECT_EQ(site.ftp().count("retr update.zip 0"), 1);
}

TEST_F(UpdaterFtp, InstalledNewestDownloadsNothing) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.5");
    site.updater(ui, host).run(Words(false, true, false));
    // With 2.5 already installed, only the change list is fetched; the version it announces is
    // compared before any package is requested.
    EXPECT_EQ(site.ftp().count("retr update.txt"), 1);
    EXPECT_EQ(site.ftp().count("retr update.zip"), 0);
    EXPECT_EQ(ui.find("message:"), std::string("message:") + texts::kNoNewVersion);
    EXPECT_TRUE(ui.find("changes:").empty());
    // TempUpdate exists but stays empty, because nothing was staged.
    EXPECT_TRUE(fs::is_empty(site.app("TempUpdate")));
    EXPECT_NE(Config(site).find("date=13.12.2026"), std::string::npos) << "a check without news still counts";
}

TEST_F(UpdaterFtp, AVersionOnlyAHundredThousandthAboveIsNotNewer) {
    // The change list format is a "version=" line, then the text, then a "---" separator. Here
    // 2.40005 exceeds the installed 2.4 by only 0.00005, which the comparison treats as equal, so
    // no package is fetched.
    site.publish("version=2.40005\r\nx\r\n---\r\n", kPackage);
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    site.updater(ui, host).run(Words(false, true, false));
    EXPECT_EQ(site.ftp().count("retr update.zip"), 0);
    EXPECT_EQ(ui.find("message:"), std::string("message:") + texts::kNoNewVersion);
}

TEST_F(UpdaterFtp, CheckContactsTheServerOnceADayForceAlways) {
    site.publish(test::kChanges, kPackage);
    // The config is dated the day before the host's day, so the first plain check is due.
    site.writeConfig({site.ftp().server()}, "date=12.12.2026\r\n");
    site.setInstalled("2.5");
    site.updater(ui, host).run(Words(true, false, false));
    EXPECT_EQ(site.ftp().count("login"), 1);
    EXPECT_TRUE(ui.events.empty()) << "\"check\" without news shows nothing";
    // The first check wrote today's date, so this second check finds nothing due and never
    // connects.
    site.updater(ui, host).run(Words(true, false, false));
    EXPECT_EQ(site.ftp().count("login"), 1) << "the second check of the day stays offline";
    // Force ignores the stored date and logs in again.
    site.updater(ui, host).run(Words(false, true, false));
    EXPECT_EQ(site.ftp().count("login"), 2);
    // Moving the host one day later makes a plain check due again.
    host.day = {2026, 12, 14};
    site.updater(ui, host).run(Words(true, false, false));
    EXPECT_EQ(site.ftp().count("login"), 3);
}

TEST_F(UpdaterFtp, ForceNamesConfigurationProblemsAlsoWhenACheckSucceeds) {
    site.publish(test::kChanges, kPackage);
    site.setInstalled("2.5");
    // The config has an unparsable date and a scrambled "server" line with four fields. The
    // resulting message must start with the no-news text, list the problems after a newline,
    // mention the bad field, and never repeat the secret word taken from that line.
    site.writeConfig({site.ftp().server()}, "date=someday\r\nserver " +
                                                Scramble("host port login secret-word", ScrambleConstant()) +
                                                "\r\n");
    site.updater(ui, host).run(Words(false, true, false));
    auto message = ui.find("message:");
    EXPECT_EQ(message.rfind(std::string("message:") + texts::kNoNewVersion + "\n", 0), 0u) << message;
    EXPECT_NE(message.find("дата последней проверки не читается"), std::string::npos) << message;
    EXPECT_NE(message.find("port"), std::string::npos) << message;
    EXPECT_EQ(message.find("secret-word"), std::string::npos) << message;
}

TEST_F(UpdaterFtp, UnreadableOrFutureDateDoesNotBlockTheCheck) {
    site.publish(test::kChanges, kPackage);
    site.setInstalled("2.5");
    // Neither an unparsable date nor one far ahead may count as "already checked today". Each loop
    // must add exactly one login, and a check with no news stays silent.
    for (const char* date : {"date=someday\r\n", "date=01.01.2099\r\n"}) {
        site.writeConfig({site.ftp().server()}, date);
        int before = site.ftp().count("login");
        site.updater(ui, host).run(Words(true, false, false));
        EXPECT_EQ(site.ftp().count("login"), before + 1) << date;
        EXPECT_TRUE(ui.events.empty());
    }
}

TEST_F(UpdaterFtp, SecondServerIsTriedWhenTheFirstRefusesTheLogin) {
    site.publish(test::kChanges, kPackage);
    // The first entry carries a wrong password; the updater falls through to the second entry,
    // which works, and still stages 2.5.
    site.writeConfig({site.ftp().server("wrong-password"), site.ftp().server()});
    site.setInstalled("2.4");
    auto updater = site.updater(ui, host);
    updater.run(Words(false, true, false));
    EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/version.dat")), "2.5\r\n");
    EXPECT_EQ(site.ftp().count("login lab"), 1);
    // The refused server leaves exactly one recorded problem. It names the server as loopback
    // address and port, and shows neither the wrong password nor the real one.
    ASSERT_EQ(updater.problems().size(), 1u);
    const auto& why = updater.problems()[0];
    EXPECT_NE(why.find("127.0.0.1:" + std::to_string(site.ftp().port())), std::string::npos) << why;
    EXPECT_EQ(why.find("wrong-password"), std::string::npos) << why;
    EXPECT_EQ(why.find(test::FtpTestServer::kPassword), std::string::npos) << why;
}

TEST_F(UpdaterFtp, AllServersFailingGivesTheMessageWithReasonsAndNoPassword) {
    site.publish(test::kChanges, kPackage);
    // The only server refuses the login. The message starts with the cannot-connect text, the
    // password stays out of it, and no date is written.
    site.writeConfig({site.ftp().server("wrong-password")});
    site.updater(ui, host).run(Words(false, true, false));
    auto message = ui.find("message:");
    EXPECT_EQ(message.rfind(std::string("message:") + texts::kCannotConnect, 0), 0u) << message;
    EXPECT_EQ(message.find("wrong-password"), std::string::npos);
    EXPECT_EQ(Config(site).find("date="), std::string::npos) << "a failed check is not dated";
}

TEST_F(UpdaterFtp, PartialPackageIsResumed) {
    // 200000 bytes from a linear congruential generator: x starts at 12345, each step is x = x *
    // 1103515245 + 12345 modulo 2^32, and the byte is x >> 24. The packed file stays large, so a
    // 1000-byte prefix is a real partial download.
    std::string program(200000, '\0');
    std::uint32_t x = 12345;
    for (auto& c : program)
        c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24); // does not compress
    site.publish(test::kChanges, {{"KestroPro", program}, {"a.txt", "a"}});
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    auto bytes = site.packageBytes();
    // The first 1000 bytes of the genuine package are staged. The updater must resume at offset
    // 1000 and never restart at 0, and the joined file must unpack to the exact program bytes.
    Stage(site, "update.zip", bytes.substr(0, 1000));
    site.updater(ui, host).run(Words(true, false, false));
    EXPECT_EQ(site.ftp().count("retr update.zip 1000"), 1);
    EXPECT_EQ(site.ftp().count("retr update.zip 0"), 0);
    EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/KestroPro")), program);
    EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/version.dat")), "2.5\r\n");
}

TEST_F(UpdaterFtp, StalePartialOfAnotherPackageIsFetchedAgainWhole) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    // 100 'x' bytes are not a prefix of the package. The updater first resumes at offset 100, then
    // fetches the whole file again from 0 once the result does not match.
    Stage(site, "update.zip", std::string(100, 'x'));
    site.updater(ui, host).run(Words(true, false, false));
    EXPECT_EQ(site.ftp().count("retr update.zip 100"), 1);
    EXPECT_EQ(site.ftp().count("retr update.zip 0"), 1);
    EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/KestroPro")), "program 2.5");
}

TEST_F(UpdaterFtp, LocalPartLongerThanThePackageIsReplaced) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    // A local part longer than the published package cannot be resumed, so no offset request is
    // made and only one fetch from 0 happens.
    Stage(site, "update.zip", std::string(site.packageBytes().size() + 500, 'x'));
    site.updater(ui, host).run(Words(true, false, false));
    EXPECT_EQ(site.ftp().count("retr update.zip 0"), 1);
    EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/KestroPro")), "program 2.5");
}

TEST_F(UpdaterFtp, AReleaseWithoutAGoodSignatureIsRefusedBeforeItsPackageIsFetched) {
    auto sigFile = site.published("update.manifest.sig");
    // signer is the PEM key the publish call signs with, or one of UpdateSite's marker values;
    // reason is a substring the final message must contain.
    struct Case {
        std::string signer;
        std::string signature; // replaces the signature file when not empty
        const char* reason;
    } cases[] = {
        {GenerateSigningKey().privatePem, "", texts::kBadSignature},
        {UpdateSite::kUnsigned, "", texts::kManifestNotSigned},
        // A server that still publishes the old way: a package signature, no signed version.
        {UpdateSite::kOldWay, "", texts::kNoManifest},
        {"", "\n", "64 bytes"},
        {"", "not base64 at all!", "64 bytes"},
        {"", std::string(5000, 'A'), "larger than 4096 bytes"},
    };
    // Every case must end with nothing staged, no change list, a cannot-connect message carrying
    // the case's reason, and no date in the config.
    for (const auto& k : cases) {
        site.publish(test::kChanges, kPackage, k.signer);
        // Overwrites the signature file after publishing. The three raw cases are a lone newline,
        // text that is not base64, and 5000 characters; the expected reasons mention a 64-byte
        // signature and a 4096-byte limit.
        if (!k.signature.empty()) WriteFileAtomically(sigFile, k.signature);
        site.writeConfig({site.ftp().server()});
        site.setInstalled("2.4");
        // A fresh UI per case shadows the fixture's member, so find() sees only this case's
        // events.
        RecordingUi ui;
        site.updater(ui, host).run(Words(false, true, false));
        EXPECT_TRUE(fs::is_empty(site.app("TempUpdate"))) << "nothing is staged";
        EXPECT_TRUE(ui.find("changes:").empty());
        auto message = ui.find("message:");
        EXPECT_EQ(message.rfind(std::string("message:") + texts::kCannotConnect, 0), 0u) << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        EXPECT_EQ(Config(site).find("date="), std::string::npos);
    }
    // Checked once after the loop: no refused case ever requested the package.
    EXPECT_EQ(site.ftp().count("retr update.zip"), 0);
}

// A server (or whoever controls it) replays genuinely signed releases in ways their publisher
// never meant. Installed is 2.4; 2.3 and 2.5 were both really published.
TEST_F(UpdaterFtp, NoDowngradeOrFreezeByReplayingSignedReleases) {
    const std::string changes23 = "version=2.3=\r\nСовсем старое\r\n---\r\n";
    const std::vector<std::pair<std::string, std::string>> package23 = {{"KestroPro", "program 2.3"}};
    const std::vector<std::pair<std::string, std::string>> package25 = {{"KestroPro", "program 2.5"}};
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    // The installed program's bytes, checked unchanged after every replay case.
    WriteFileAtomically(site.app("KestroPro"), "program 2.4");

    site.publish(changes23, package23);
    // Keeps 2.3's genuine manifest and signature so a later case can pair them with 2.5's change
    // list.
    const auto manifest23 = ReadFileBytes(site.published("update.manifest"));
    const auto signature23 = ReadFileBytes(site.published("update.manifest.sig"));
    const auto zip23 = site.packageBytes();
    site.publish(test::kChanges, package25);
    const auto zip25 = site.packageBytes();
    // The package mismatch case must not be detectable by size alone.
    ASSERT_EQ(zip23.size(), zip25.size()) << "the fixture swaps packages of one size";

    // A manifest that the publisher's key signed, naming another version than its change list.
    UpdateManifest odd = UpdateManifest::parse(ReadFileBytes(site.published("update.manifest")));
    // 2.5's manifest with its version changed to 2.6; case four signs it with the site's own key,
    // so the signature itself is valid.
    odd.versionText = "2.6";

    struct Case {
        const char* what;
        std::function<void()> tamper;
        std::string reason;
    } cases[] = {
        {"the old release announced as 99",
         [&] {
             site.publish(changes23, package23);
             // The genuine 2.3 release with a fake "99" entry put in front of its change list. It
             // is refused because the change list no longer matches what was signed.
             WriteFileAtomically(site.published("update.txt"), "version=99=\r\nвсё новое\r\n---\r\n" + changes23);
         },
         texts::kChangesNotSigned},
        {"the new manifest with the old package",
         [&] {
             site.publish(test::kChanges, package25);
             // The new signed manifest together with 2.3's package bytes of equal size; the
             // package check refuses it.
             WriteFileAtomically(site.published("update.zip"), zip23);
         },
         texts::kPackageMismatch},
        {"the new change list with the old manifest",
         [&] {
             site.publish(test::kChanges, package25);
             // The new change list paired with the old, genuinely signed 2.3 manifest.
             WriteFileAtomically(site.published("update.manifest"), manifest23);
             WriteFileAtomically(site.published("update.manifest.sig"), signature23);
         },
         texts::kChangesNotSigned},
        {"a signed manifest whose version is not the change list's",
         [&] {
             site.publish(test::kChanges, package25);
             WriteFileAtomically(site.published("update.manifest"), odd.text());
             // A correctly signed manifest whose version differs from the one update.txt
             // announces; the message quotes both versions.
             WriteFileAtomically(site.published("update.manifest.sig"), Sign(site.key().privatePem, odd.text()));
         },
         "update.txt объявляет версию 2.5, а подписана версия 2.6"},
        {"the old release as it was", [&] { site.publish(changes23, package23); }, texts::kNoNewVersion},
    };
    // Each case runs a forced check and then an install. The install must find nothing staged,
    // leaving the installed 2.4 program and version.dat untouched.
    for (const auto& k : cases) {
        k.tamper();
        RecordingUi ui;
        site.updater(ui, host).run(Words(false, true, false));
        site.updater(ui, host).run(Words(false, false, true));
        EXPECT_NE(ui.find("message:").find(k.reason), std::string::npos) << k.what << ": " << ui.find("message:");
        EXPECT_TRUE(ui.find("changes:").empty()) << k.what;
        EXPECT_TRUE(fs::is_empty(site.app("TempUpdate"))) << k.what;
        EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.4\r\n") << k.what;
        EXPECT_EQ(ReadFileBytes(site.app("KestroPro")), "program 2.4") << k.what;
    }

    // None of it stands in the way of the real next version.
    site.publish(test::kChanges, package25);
    RecordingUi ui;
    // The real 2.5 release is accepted and installed by the same two runs.
    site.updater(ui, host).run(Words(false, true, false));
    site.updater(ui, host).run(Words(false, false, true));
    EXPECT_EQ(ReadFileBytes(site.app("KestroPro")), "program 2.5");
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.5\r\n");
}

TEST_F(UpdaterFtp, AStagedVersionThatIsNotNewerIsNeverInstalled) {
    site.writeConfig({site.ftp().server()});
    WriteFileAtomically(site.app("KestroPro"), "program 2.4");
    // Older, equal, within-tolerance and unparsable staged versions. None may be installed; the
    // staged set is discarded and the UI stays silent.
    for (const char* staged : {"2.3", "2.4", "2.40005", "garbage"}) {
        // Reset on each pass so every staged value is compared against 2.4.
        site.setInstalled("2.4");
        Stage(site, "KestroPro", std::string("program ") + staged);
        Stage(site, "version.dat", std::string(staged) + "\r\n");
        RecordingUi ui;
        site.updater(ui, host).run(Words(false, false, true));
        EXPECT_EQ(ReadFileBytes(site.app("KestroPro")), "program 2.4") << staged;
        EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.4\r\n") << staged;
        EXPECT_TRUE(fs::is_empty(site.app("TempUpdate"))) << staged << ": the stale set is dropped";
        EXPECT_TRUE(ui.events.empty()) << staged;
    }
}

TEST_F(UpdaterFtp, WithoutAConfiguredKeyNoPackageIsDownloaded) {
    site.publish(test::kChanges, kPackage);
    // The false third argument writes the config without the public key, which the kNoPublicKey
    // message confirms. Without a key, the package is never downloaded.
    site.writeConfig({site.ftp().server()}, "", false);
    site.updater(ui, host).run(Words(false, true, false));
    EXPECT_EQ(site.ftp().count("retr update.zip"), 0);
    EXPECT_NE(ui.find("message:").find(texts::kNoPublicKey), std::string::npos) << ui.find("message:");
    EXPECT_TRUE(fs::is_empty(site.app("TempUpdate")));
}

TEST_F(UpdaterFtp, ZipClimbingOutIsRefused) {
    // kUnchecked lets the site publish a package with a "../evil" entry. Extraction refuses it:
    // nothing lands outside TempUpdate, the staging folder is emptied, and the message quotes
    // "..".
    site.publish(test::kChanges, {{"good.txt", "g"}, {"../evil", "bad"}}, UpdateSite::kUnchecked);
    site.writeConfig({site.ftp().server()});
    site.updater(ui, host).run(Words(false, true, false));
    EXPECT_FALSE(fs::exists(site.app("evil")));
    EXPECT_TRUE(fs::is_empty(site.app("TempUpdate")));
    EXPECT_NE(ui.find("message:").find("\"..\""), std::string::npos) << ui.find("message:");
}

TEST_F(UpdaterFtp, MissingChangeListFailsAndEmptiesTheStagingFolder) {
    // Nothing is published, so update.txt is missing on the server; the leftover staged file is
    // still removed.
    site.writeConfig({site.ftp().server()});
    Stage(site, "leftover", "x");
    site.updater(ui, host).run(Words(false, true, false));
    EXPECT_TRUE(fs::is_empty(site.app("TempUpdate")));
    EXPECT_NE(ui.find("message:").find("update.txt"), std::string::npos) << ui.find("message:");
}

TEST_F(UpdaterFtp, OnQuietSuppressesTheChangeListOnlyWithForce) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()}, "OnQuiet=1\r\n");
    // With OnQuiet=1, a forced run shows no change list but still stages the new version.
    site.updater(ui, host).run(Words(false, true, false));
    EXPECT_TRUE(ui.find("changes:").empty());
    EXPECT_TRUE(fs::exists(site.app("TempUpdate/version.dat")));

    RecordingUi quietCheck;
    fs::remove_all(site.app("TempUpdate"));
    // Rewritten to drop the date the forced run stored; otherwise this check would count as
    // already done today and stay offline.
    site.writeConfig({site.ftp().server()}, "OnQuiet=1\r\n");
    site.updater(quietCheck, host).run(Words(true, false, false));
    EXPECT_FALSE(quietCheck.find("changes:").empty());
    // With OnQuiet, the check shows the change list and nothing else, not even progress.
    EXPECT_EQ(quietCheck.events.size(), 1u) << "\"check\" shows only the change list";
}

TEST_F(UpdaterFtp, UpdateInstallsTheStagedTreeAndEmptiesTheStagingFolder) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    WriteFileAtomically(site.app("KestroPro"), "program 2.4");
    // The check stages 2.5; the separate install run below copies the staged tree into the program
    // folder.
    site.updater(ui, host).run(Words(true, false, false));

    RecordingUi installUi;
    site.updater(installUi, host).run(Words(false, false, true));
    EXPECT_EQ(ReadFileBytes(site.app("KestroPro")), "program 2.5");
    EXPECT_EQ(ReadFileBytes(site.app("Methods/Zn.mtd")), "method 2.5");
    EXPECT_EQ(ReadFileBytes(site.app("doc/sub/readme.txt")), "r");
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.5\r\n");
    EXPECT_TRUE(fs::is_empty(site.app("TempUpdate")));
    EXPECT_EQ(installUi.events, (std::vector<std::string>{"installing:Kestro Professional", "installed"}));
    // The install run shows exactly two events and asks the host to wait once, with the value
    // 1000.
    EXPECT_EQ(host.waits, (std::vector<int>{1000}));
}

TEST_F(UpdaterFtp, AFileThatCannotBeReplacedLeavesTheOldVersionWholeAndTheStagedSetForNextTime) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    WriteFileAtomically(site.app("KestroPro"), "program 2.4");
    site.updater(ui, host).run(Words(true, false, false));
    // A folder where Methods/Zn.mtd must go makes replacing that file fail partway through the
    // install.
    fs::create_directories(site.app("Methods/Zn.mtd/in-use")); // a folder where the file should go

    RecordingUi installUi;
    site.updater(installUi, host).run(Words(false, false, true));
    // The install is undone: the old program, the old version.dat and no new "doc" folder. The
    // message names the path that failed, and the staged tree is kept.
    EXPECT_EQ(ReadFileBytes(site.app("KestroPro")), "program 2.4");
    EXPECT_FALSE(fs::exists(site.app("doc"))) << "no folder of the new version is left behind";
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.4\r\n");
    ASSERT_EQ(installUi.events.size(), 2u);
    const auto& message = installUi.events.back();
    EXPECT_EQ(message.rfind(std::string("message:") + texts::kInstallFailed, 0), 0u) << message;
    EXPECT_NE(message.find("Methods/Zn.mtd: "), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/KestroPro")), "program 2.5") << "the staged set is kept";

    // With the obstacle gone the next "update" installs the kept set without a download.
    fs::remove_all(site.app("Methods/Zn.mtd"));
    // Counts every retrieval so far, to prove the retry installs the kept set without downloading.
    int downloads = site.ftp().count("retr");
    RecordingUi again;
    site.updater(again, host).run(Words(false, false, true));
    EXPECT_EQ(again.events.back(), "installed");
    EXPECT_EQ(ReadFileBytes(site.app("KestroPro")), "program 2.5");
    EXPECT_EQ(ReadFileBytes(site.app("Methods/Zn.mtd")), "method 2.5");
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.5\r\n");
    EXPECT_TRUE(fs::is_empty(site.app("TempUpdate")));
    EXPECT_EQ(site.ftp().count("retr"), downloads);
}

TEST_F(UpdaterFtp, UpdateWithNothingStagedDoesNothingVisible) {
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    // With nothing staged, an install run shows nothing, waits for nothing and never connects.
    site.updater(ui, host).run(Words(false, false, true));
    EXPECT_TRUE(ui.events.empty());
    EXPECT_TRUE(host.waits.empty());
    EXPECT_EQ(site.ftp().count("connect"), 0);
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.4\r\n");
}

TEST_F(UpdaterFtp, SecondInstanceAndNoInternetEndAtOnce) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()});
    // Another instance holds the lock: even with all three words, the run shows progress and then
    // the already-running message only.
    host.lockFree = false;
    site.updater(ui, host).run(Words(true, true, true));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"progress:Kestro Professional",
                                                   std::string("message:") + texts::kAlreadyRunning}));
    host.lockFree = true;
    // Offline, a forced check ends with the no-internet message while a plain check stays silent;
    // neither connects.
    host.online = false;
    RecordingUi offline;
    site.updater(offline, host).run(Words(true, true, false));
    EXPECT_EQ(offline.events.back(), std::string("message:") + texts::kNoInternet);
    RecordingUi quiet;
    site.updater(quiet, host).run(Words(true, false, false));
    EXPECT_TRUE(quiet.events.empty());
    EXPECT_EQ(site.ftp().count("connect"), 0);
}

// A program folder this user cannot change (an installed Debian package): nothing is fetched that
// could never be installed, a staged update stays where it is, and only the manual check says why.
TEST_F(UpdaterFtp, ReadOnlyProgramFolderIsLeftToWhoeverInstalledIt) {
    site.publish(test::kChanges, kPackage);
    site.writeConfig({site.ftp().server()});
    site.setInstalled("2.4");
    Stage(site, "version.dat", "2.5\r\n");
    // The host reports the program folder as not writable while a 2.5 version.dat is already
    // staged.
    host.writable = false;
    struct Case {
        const char* what;
        CommandWords words;
        bool told;
    } cases[] = {
        {"the check at start-up", Words(true, false, false), false},
        {"the install at exit", Words(false, false, true), false},
        {"the manual check", Words(false, true, false), true},
        {"all three", Words(true, true, true), true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        RecordingUi seen;
        site.updater(seen, host).run(k.words);
        // The expected text is kFolderReadOnly with the program folder's path filled in.
        const std::string told =
            std::string("message:") + Tr(texts::kFolderReadOnly, {PathToUtf8(site.appDir())});
        if (k.told) {
            EXPECT_EQ(seen.events.back(), told);
            EXPECT_NE(told.find(PathToUtf8(site.appDir())), std::string::npos);
        } else {
            EXPECT_TRUE(seen.events.empty());
        }
        // In every case nothing connects, the installed version stays 2.4 and the staged file
        // stays in place.
        EXPECT_EQ(site.ftp().count("connect"), 0);
        EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.4\r\n");
        EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/version.dat")), "2.5\r\n");
    }
    // Once the folder may be written, the same updater goes on as always.
    host.writable = true;
    // With the folder writable again, the kept staged version.dat is installed by an ordinary
    // install run.
    site.updater(ui, host).run(Words(false, false, true));
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "2.5\r\n");
}

TEST_F(UpdaterFtp, MissingConfigIsClearWithForceAndSilentOtherwise) {
    site.setInstalled("2.4");
    // Without Update.config, a plain check is silent; a forced one reports cannot-connect and the
    // missing config on a second line.
    site.updater(ui, host).run(Words(true, false, false));
    EXPECT_TRUE(ui.events.empty());
    site.updater(ui, host).run(Words(false, true, false));
    auto message = ui.find("message:");
    EXPECT_EQ(message, std::string("message:") + texts::kCannotConnect + "\n" + texts::kNoConfig);
}

TEST_F(UpdaterFtp, MissingVersionFileIsCreatedAndEverythingIsNewer) {
    site.publish("version=0.5\r\nfirst\r\n---\r\n", kPackage);
    site.writeConfig({site.ftp().server()});
    // Without version.dat, the check writes "-1", so any published version, here 0.5, counts as
    // newer and is staged.
    site.updater(ui, host).run(Words(true, false, false));
    EXPECT_EQ(ReadFileBytes(site.app("version.dat")), "-1\r\n");
    EXPECT_EQ(ReadFileBytes(site.app("TempUpdate/version.dat")), "0.5\r\n");
}

TEST(UpdaterFtpTls, TlsIsUsedWhenOfferedAndTheServerIsChecked) {
    // true makes the test server offer TLS.
    UpdateSite site(true);
    site.publish(test::kChanges, kPackage);
    site.setInstalled("2.4");
    ScriptedHost host;
    {
        // Without the server's CA the certificate cannot be checked: no contact, no package.
        site.writeConfig({site.ftp().server()});
        RecordingUi ui;
        site.updater(ui, host).run(Words(false, true, false));
        EXPECT_FALSE(fs::exists(site.app("TempUpdate/version.dat")));
        EXPECT_EQ(site.ftp().count("login"), 0);
        EXPECT_EQ(ui.find("message:").rfind(std::string("message:") + texts::kCannotConnect, 0), 0u);
    }
    {
        // cafile points at the test server's own certificate. The login is then logged with "tls",
        // and the staged version arrives.
        site.writeConfig({site.ftp().server()}, "cafile=" + site.ftp().certificateFile().string() + "\r\n");
        RecordingUi ui;
        site.updater(ui, host).run(Words(false, true, false));
        EXPECT_TRUE(ui.find("message:").empty()) << ui.find("message:");
        EXPECT_EQ(TryReadFileBytes(site.app("TempUpdate/version.dat")), "2.5\r\n");
        EXPECT_EQ(site.ftp().count("login lab tls"), 1) << "the login went over TLS";
    }
}

TEST(UpdaterFtpTls, RequiredTlsRefusesAPlainServerBeforeTheLogin) {
    struct Case {
        const char* what;
        std::string extra;      // Update.config lines
        bool flagFirst;         // "tls" after the first server's line
        bool secondServerWorks; // a second plain server without the requirement
    } cases[] = {
        {"for every server", "requiretls=1\r\n", false, false},
        {"for the first server only", "", true, true},
    };
    for (const auto& k : cases) {
        UpdateSite site;
        site.publish(test::kChanges, kPackage);
        site.setInstalled("2.4");
        auto first = site.ftp().server();
        first.requireTls = k.flagFirst;
        site.writeConfig({first, site.ftp().server()}, k.extra);
        ScriptedHost host;
        RecordingUi ui;
        auto updater = site.updater(ui, host);
        updater.run(Words(false, true, false));
        // A refused server must be dropped before any login; with the second case, only the second
        // server logs in.
        EXPECT_EQ(site.ftp().count("login"), k.secondServerWorks ? 1 : 0)
            << k.what << ": login and password never go to a server in clear where TLS is required";
        EXPECT_EQ(fs::exists(site.app("TempUpdate/version.dat")), k.secondServerWorks) << k.what;
        ASSERT_FALSE(updater.problems().empty()) << k.what;
        // The first problem is always the refusal of the first server for lacking TLS.
        EXPECT_NE(updater.problems()[0].find("не включил TLS"), std::string::npos) << updater.problems()[0];
    }
}

TEST(UpdaterFtpTls, RequiredTlsProtectsTheLoginAndTheFiles) {
    UpdateSite site(true);
    site.publish(test::kChanges, kPackage);
    site.setInstalled("2.4");
    site.writeConfig({site.ftp().server()},
                     "requiretls=1\r\ncafile=" + site.ftp().certificateFile().string() + "\r\n");
    ScriptedHost host;
    RecordingUi ui;
    site.updater(ui, host).run(Words(false, true, false));
    EXPECT_TRUE(ui.find("message:").empty()) << ui.find("message:");
    EXPECT_EQ(TryReadFileBytes(site.app("TempUpdate/version.dat")), "2.5\r\n");
    EXPECT_EQ(site.ftp().count("login lab tls"), 1);
    // Each of the four files must be fetched once, from offset 0, over TLS.
    for (const char* file : {"update.txt", "update.manifest", "update.manifest.sig", "update.zip"})
        EXPECT_EQ(site.ftp().count(std::string("retr ") + file + " 0 tls"), 1) << file << " over TLS";
}

TEST(FtpClientTimeout, ASilentServerFailsInsteadOfHanging) {
    // A listener bound to port 0 on loopback gets a free port, which getsockname reads back.
    // Nothing ever calls accept, so a connection can complete in the backlog but no FTP greeting
    // is ever sent.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    Server silent{"127.0.0.1", ntohs(addr.sin_port), "u", "p"};
    FtpOptions options;
    // One-second limits keep the test short. The download must throw FtpError rather than wait for
    // a greeting that never comes.
    options.connectTimeoutSeconds = 1;
    options.responseTimeoutSeconds = 1;
    test::TempDir dir;
    FtpClient ftp(silent, options);
    EXPECT_THROW(ftp.download("pub", "update.txt", dir / "update.txt", false, 1000), FtpError);
    close(listener);
}

TEST(FtpUrlText, PathsStartAtTheRootAndAreEncoded) {
    Server s{"ftp.example.org", 2121, "u", "p"};
    // The folder always starts at the root through an encoded "%2F" after the host and port.
    // Leading, repeated and trailing slashes collapse to single separators, a space becomes %20,
    // and an empty folder puts the file directly at the root.
    EXPECT_EQ(FtpUrl(s, "pub/kestro", "update.txt"), "ftp://ftp.example.org:2121/%2Fpub/kestro/update.txt");
    EXPECT_EQ(FtpUrl(s, "/pub//a b/", "update.zip"), "ftp://ftp.example.org:2121/%2Fpub/a%20b/update.zip");
    EXPECT_EQ(FtpUrl(s, "", "update.txt"), "ftp://ftp.example.org:2121/%2Fupdate.txt");
    Server v6{"::1", 21, "u", "p"};
    // An IPv6 literal host is wrapped in brackets before the port.
    EXPECT_EQ(FtpUrl(v6, "p", "f"), "ftp://[::1]:21/%2Fp/f");
    // A host containing "/" or "@" would change the URL's meaning, so FtpUrl rejects it with
    // FtpError.
    Server bad{"evil.org/x@y", 21, "u", "p"};
    EXPECT_THROW(FtpUrl(bad, "p", "f"), FtpError);
}

} // namespace
} // namespace kestro::update
