#include "Updater.h"

#include "ChangeList.h"
#include "PackageExtractor.h"
#include "PackageSignature.h"
#include "StagingFolder.h"
#include "UpdateTexts.h"
#include "VersionFile.h"
#include "common/FileIO.h"

#include <tuple>

namespace kestro::update {

namespace fs = std::filesystem;

namespace {
void RemoveFile(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}
} // namespace

Updater::Updater(fs::path appDir, UpdaterUi& ui, UpdaterHost& host, FtpOptions ftp,
                 std::uint8_t scrambleConstant)
    : appDir_(std::move(appDir)), staging_(appDir_ / kStagingFolderName), ui_(ui), host_(host),
      ftp_(std::move(ftp)), constant_(scrambleConstant) {}

void Updater::fail(std::string problem) {
    problems_.push_back(std::move(problem));
}

void Updater::run(const CommandWords& words) {
    words_ = words;
    config_ = UpdateConfig::load(appDir_ / kConfigFileName, constant_);
    problems_ = config_.problems;
    if (ftp_.caFile.empty()) ftp_.caFile = config_.caFile;

    if (words_.force) ui_.showProgress(config_.name);
    if (!host_.acquireSingleInstance()) {
        if (words_.force) ui_.showMessage(Tr(texts::kAlreadyRunning));
        return;
    }
    // A folder this user cannot change (the Debian package's, for one) is updated by whoever
    // installed it: nothing is downloaded that could never be installed.
    if (words_.any() && !host_.canWrite(appDir_)) {
        if (words_.force) ui_.showMessage(Tr(texts::kFolderReadOnly, {PathToUtf8(appDir_)}));
        return;
    }
    if (!host_.internetPresent(config_.servers)) {
        if (words_.force) ui_.showMessage(Tr(texts::kNoInternet));
        return;
    }
    if (!words_.any()) return;

    std::error_code ec;
    fs::create_directories(staging_, ec);
    installed_ = ReadInstalledVersion(appDir_ / kVersionFileName);

    bool checked = false;
    if (words_.check || words_.force) {
        if (config_.found && config_.servers.empty()) fail(Tr(texts::kNoServers));
        for (const auto& server : config_.servers) {
            try {
                checked = checkServer(server);
            } catch (const std::exception& e) {
                // Whatever goes wrong with one server, the next one is tried.
                EmptyFolder(staging_);
                fail(e.what());
                checked = false;
            }
            if (checked) break;
        }
    }
    if (words_.force) {
        ui_.hideProgress();
        if (!checked) {
            std::string text = Tr(texts::kCannotConnect);
            for (const auto& p : problems_)
                text += "\n" + p;
            ui_.showMessage(text);
        }
    }
    if (words_.update) install();
}

bool Updater::checkServer(const Server& server) {
    // Once a day unless forced; a date after today (a clock set back) does not block checks.
    if (!words_.force && config_.date && *config_.date == host_.today()) return false;
    if (words_.force) ui_.setProgressText(Tr(texts::kChecking));

    FtpClient ftp(server, ftp_); // `server` carries the TLS requirement of its line or of the file
    ftp.setPump([this] { ui_.pump(); });
    const fs::path txt = staging_ / kChangeListFile;
    RemoveFile(txt); // a stale copy must not be continued
    // A failed download or read goes to the server loop, which empties the staging folder.
    ftp.download(config_.path, kChangeListFile, txt, false, kMaxChangeListSize);
    const std::string text = ReadFileBytes(txt, kMaxChangeListSize);

    ChangeList list;
    try {
        list = ChangeList::parse(text, installed_);
    } catch (const ChangeListError& e) {
        RemoveFile(txt);
        fail(ftp.where() + ": " + e.what());
        return false;
    }

    if (list.newest && *list.newest > 0) {
        if (words_.force) ui_.setProgressText(Tr(texts::kFound));
        auto manifest = trustedManifest(ftp, text, *list.newest);
        if (!manifest) {
            EmptyFolder(staging_);
            return false;
        }
        if (!stagePackage(ftp, *manifest)) return false;
        // The staged version is the signed one: what "update" compares with the installed version.
        WriteVersionFile(staging_ / kVersionFileName, manifest->version);
        RemoveFile(txt);
        if (words_.force) {
            ui_.setProgressText(Tr(texts::kUpdatedPrefix) + FormatVersion(*list.newest));
            ui_.hideProgress();
        }
        if (!(config_.onQuiet && words_.force))
            ui_.showChangeList(Tr(texts::kChangeListCaptionPrefix) + config_.name, list.html());
    } else {
        RemoveFile(txt);
        if (words_.force) {
            ui_.hideProgress();
            // What went wrong on the way (a server line, an earlier server) is worth a look too.
            std::string text = Tr(texts::kNoNewVersion);
            for (const auto& p : problems_)
                text += "\n" + p;
            ui_.showMessage(text);
        }
    }
    try {
        WriteConfigValue(appDir_ / kConfigFileName, "date", host_.today().text());
    } catch (const FileError& e) {
        fail(e.what());
    }
    return true;
}

std::optional<UpdateManifest> Updater::trustedManifest(FtpClient& ftp, std::string_view changes,
                                                       double announced) {
    auto refuse = [&](const std::string& why) -> std::optional<UpdateManifest> {
        fail(ftp.where() + ": " + why);
        return std::nullopt;
    };
    if (config_.publicKey.empty() || !DecodePublicKey(config_.publicKey)) {
        fail(Tr(texts::kNoPublicKey));
        return std::nullopt;
    }
    const fs::path file = staging_ / kManifestFile, sigFile = staging_ / kManifestSignatureFile;
    // A server that publishes without a manifest (or without its signature) is refused by name.
    for (auto [name, local, max, missing] :
         {std::tuple{kManifestFile, file, kMaxManifestSize, texts::kNoManifest},
          {kManifestSignatureFile, sigFile, kMaxSignatureSize, texts::kManifestNotSigned}}) {
        try {
            ftp.download(config_.path, name, local, false, max);
        } catch (const FtpError& e) {
            if (e.kind() != FtpError::Kind::MissingFile) throw;
            return refuse(Tr(missing));
        }
    }
    const std::string bytes = ReadFileBytes(file, kMaxManifestSize);
    std::string why;
    if (!VerifySignature(config_.publicKey, bytes, ReadFileBytes(sigFile, kMaxSignatureSize), &why))
        return refuse(Tr(texts::kBadSignature) + " (" + why + ")");
    UpdateManifest manifest;
    try {
        manifest = UpdateManifest::parse(bytes);
    } catch (const ManifestError& e) {
        return refuse(e.what());
    }
    if (manifest.changesSha256 != Sha256Hex(changes)) return refuse(Tr(texts::kChangesNotSigned));
    // update.txt is signed through its hash; its newest version must be the signed one as well.
    if (manifest.version != announced)
        return refuse(Tr(texts::kVersionMismatch, {FormatVersion(announced), manifest.versionText}));
    RemoveFile(file);
    RemoveFile(sigFile);
    return manifest;
}

std::optional<std::string> Updater::matchingPackage(const UpdateManifest& manifest) {
    auto package = TryReadFileBytes(staging_ / kPackageFile, kMaxPackageSize);
    if (!package || package->size() != manifest.packageSize || Sha256Hex(*package) != manifest.packageSha256)
        return std::nullopt;
    return package;
}

bool Updater::stagePackage(FtpClient& ftp, const UpdateManifest& manifest) {
    const fs::path zip = staging_ / kPackageFile;
    // A part longer than the package cannot be its beginning.
    std::error_code ec;
    if (fs::file_size(zip, ec) > manifest.packageSize && !ec) RemoveFile(zip);
    // Download failures go to the server loop, which empties the staging folder. The download is
    // limited to the size the manifest names.
    auto got = ftp.download(config_.path, kPackageFile, zip, true, manifest.packageSize);
    std::optional<std::string> package = matchingPackage(manifest);
    if (!package && got.resumed) {
        // The continued part may belong to an older package: fetch it whole once more.
        RemoveFile(zip);
        ftp.download(config_.path, kPackageFile, zip, false, manifest.packageSize);
        package = matchingPackage(manifest);
    }
    if (!package) {
        EmptyFolder(staging_);
        fail(ftp.where() + ": " + Tr(texts::kPackageMismatch));
        return false;
    }
    try {
        PackageLimits limits;
        limits.reserved = ReleaseFileNames();
        ExtractPackage(std::string_view(*package), staging_, limits);
    } catch (const PackageError& e) {
        EmptyFolder(staging_);
        fail(ftp.where() + ": " + e.what());
        return false;
    }
    RemoveFile(zip);
    return true;
}

void Updater::install() {
    const fs::path stagedVersion = staging_ / kVersionFileName;
    if (!fs::exists(stagedVersion)) return;
    // Never an older or the same version: such a staged set is dropped unseen.
    auto staged = ReadVersionFile(stagedVersion);
    if (!staged || !IsNewer(*staged, installed_)) {
        EmptyFolder(staging_);
        return;
    }
    ui_.showInstalling(config_.name);
    host_.waitMs(1000);
    for (const auto& leftover : ReleaseFileNames())
        RemoveFile(staging_ / leftover);
    auto result = InstallStaged(staging_, appDir_);
    if (!result.installed) {
        // The staged set stays for the next "update"; the program folder is as it was.
        std::string text = Tr(texts::kInstallFailed) + "\n" + Tr(texts::kNotReplaced);
        for (const auto& f : result.failed)
            text += "\n" + f;
        ui_.showMessage(text + "\n" + Tr(texts::kInstallRetried));
        return;
    }
    EmptyFolder(staging_);
    ui_.showInstalled();
}

} // namespace kestro::update
