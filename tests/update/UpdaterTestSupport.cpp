/*
 * Builds a throwaway update setup for the updater tests: a temporary program folder, an FTP root
 * holding "pub/kestro", a freshly generated signing key, and a loopback FTP server serving that
 * root. publish() writes the release files into that folder in one of four forms: signed by the
 * publisher, by hand with the manifest's fields, with the manifest's signature dropped, or as a
 * package signature with no manifest. writeConfig() and setInstalled() prepare the program folder.
 * updater() then builds an Updater over that folder with short FTP timeouts.
 */
#include "UpdaterTestSupport.h"

#include "ChangeList.h"
#include "ReleasePublisher.h"
#include "common/FileIO.h"

namespace kestro::update::test {

namespace fs = std::filesystem;

// Three version blocks, newest first, each closed by a "---" line and using CRLF line ends; the
// newest block's second line holds angle brackets.
const char* const kChanges = "version=2.5=\r\n"
                             "Новый расчёт меди\r\n"
                             "Исправлена печать <протокола>\r\n"
                             "---\r\n"
                             "version=2.4=\r\n"
                             "Старое изменение\r\n"
                             "---\r\n"
                             "version=2.3=\r\n"
                             "Совсем старое\r\n"
                             "---\r\n";

// Members initialise in declaration order, so dir_ exists before app_ and root_ are built from it;
// the server starts only after both folders are created.
UpdateSite::UpdateSite(bool tls) : app_(dir_ / "app"), root_(dir_ / "ftproot"), key_(GenerateSigningKey()) {
    fs::create_directories(app_);
    fs::create_directories(root_ / "pub/kestro");
    ftp_ = std::make_unique<FtpTestServer>(root_, tls);
}

void UpdateSite::publish(const std::string& changes,
                         const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::string& signer) {
    auto folder = root_ / "pub/kestro";
    // Files a previous publish may have left are removed first, so that, for example, a kOldWay
    // publish after a signed one leaves no manifest behind.
    for (const char* old : {"update.manifest", "update.manifest.sig", "update.zip.sig"})
        fs::remove(folder / old);
    WriteFileAtomically(folder / "update.txt", changes);
    auto zip = MakeZip(entries);
    WriteFileAtomically(folder / "update.zip", zip);
    if (signer == kOldWay) {
        WriteFileAtomically(folder / "update.zip.sig", Sign(key_.privatePem, zip));
        return;
    }
    if (signer == kUnchecked) {
        UpdateManifest m;
        // The version comes from the newest block of the change list, or 0 when none parses.
        m.version = ChangeList::parse(changes, -1e300).newest.value_or(0);
        m.versionText = FormatVersion(m.version);
        m.packageSize = zip.size();
        m.packageSha256 = Sha256Hex(zip);
        m.changesSha256 = Sha256Hex(changes);
        WriteFileAtomically(folder / "update.manifest", m.text());
        WriteFileAtomically(folder / "update.manifest.sig", Sign(key_.privatePem, m.text()));
        return;
    }
    // An empty signer and kUnsigned both sign with the site's key; any other signer string is
    // passed to PublishRelease as the private key.
    PublishRelease(folder, signer.empty() || signer == kUnsigned ? key_.privatePem : signer);
    // kUnsigned keeps the manifest but removes its signature.
    if (signer == kUnsigned) fs::remove(folder / "update.manifest.sig");
}

std::string UpdateSite::packageBytes() const {
    return ReadFileBytes(root_ / "pub/kestro/update.zip");
}

void UpdateSite::writeConfig(const std::vector<Server>& servers, const std::string& extra, bool withKey) {
    std::string text = "path=pub/kestro\r\nname=Kestro Professional\r\n";
    if (withKey) text += "publickey=" + key_.publicKeyBase64 + "\r\n";
    text += extra;
    for (const auto& s : servers)
        text += "server " + MakeServerWord(s, ScrambleConstant()) + (s.requireTls ? " tls" : "") + "\r\n";
    WriteFileAtomically(app_ / "Update.config", text);
}

void UpdateSite::setInstalled(const std::string& versionText) {
    WriteFileAtomically(app_ / "version.dat", versionText + "\r\n");
}

// All three timeouts are set to 5 seconds.
FtpOptions UpdateSite::quickFtp() {
    FtpOptions o;
    o.connectTimeoutSeconds = 5;
    o.responseTimeoutSeconds = 5;
    o.stallTimeoutSeconds = 5;
    return o;
}

Updater UpdateSite::updater(UpdaterUi& ui, UpdaterHost& host) const {
    return Updater(app_, ui, host, quickFtp());
}

} // namespace kestro::update::test
