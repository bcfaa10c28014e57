#pragma once
// A recording UI, a scripted host and a published update on a loopback FTP server.
#include "FtpTestServer.h"
#include "PackageSignature.h"
#include "Updater.h"
#include "UpdaterHost.h"
#include "UpdaterUi.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace kestro::update::test {

class RecordingUi : public UpdaterUi {
public:
    std::vector<std::string> events;
    void showProgress(const std::string& name) override { events.push_back("progress:" + name); }
    void setProgressText(const std::string& text) override { events.push_back("text:" + text); }
    void hideProgress() override { events.push_back("hide"); }
    void showMessage(const std::string& text) override { events.push_back("message:" + text); }
    void showChangeList(const std::string& caption, const std::string& html) override {
        events.push_back("changes:" + caption + "|" + html);
    }
    void showInstalling(const std::string& name) override { events.push_back("installing:" + name); }
    void showInstalled() override { events.push_back("installed"); }
    void pump() override { ++pumps; }
    int pumps = 0;
    // The first event starting with `prefix`, or "".
    std::string find(const std::string& prefix) const {
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) return e;
        return {};
    }
};

class ScriptedHost : public UpdaterHost {
public:
    bool lockFree = true;
    bool online = true;
    bool writable = true;
    CheckDate day{2026, 12, 13};
    std::vector<int> waits;
    bool acquireSingleInstance() override { return lockFree; }
    bool internetPresent(const std::vector<Server>&) override { return online; }
    CheckDate today() override { return day; }
    bool canWrite(const std::filesystem::path&) override { return writable; }
    void waitMs(int ms) override { waits.push_back(ms); }
};

// A program folder and an FTP server that publishes updates below "pub/kestro".
class UpdateSite {
public:
    explicit UpdateSite(bool tls = false);
    const std::filesystem::path& appDir() const { return app_; }
    std::filesystem::path app(std::string_view name) const { return app_ / name; }
    FtpTestServer& ftp() { return *ftp_; }
    const SigningKey& key() const { return key_; }

    // Publishes update.txt and update.zip of the entries, signed as `Update --publish` signs
    // them with `signer` (the site's key when empty). kUnsigned: the manifest without its
    // signature; kOldWay: no manifest, a detached signature of the package only.
    static constexpr const char* kUnsigned = "unsigned";
    static constexpr const char* kOldWay = "old way";
    // Signed with the site's key, without the publisher's checks of the package.
    static constexpr const char* kUnchecked = "unchecked";
    void publish(const std::string& changes, const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::string& signer = "");
    std::string packageBytes() const;
    // A file in the server's release folder.
    std::filesystem::path published(std::string_view name) const { return root_ / "pub/kestro" / name; }
    // Writes "Update.config": path, name, publickey (unless empty) and the servers.
    void writeConfig(const std::vector<Server>& servers, const std::string& extra = "", bool withKey = true);
    void setInstalled(const std::string& versionText);

    Updater updater(UpdaterUi& ui, UpdaterHost& host) const;
    static FtpOptions quickFtp();

private:
    TempDir dir_;
    std::filesystem::path app_;
    std::filesystem::path root_;
    SigningKey key_;
    std::unique_ptr<FtpTestServer> ftp_;
};

extern const char* const kChanges;

} // namespace kestro::update::test
