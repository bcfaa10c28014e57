#include "Updater.h"

#include "ChangeList.h"
#include "PackageExtractor.h"
#include "PackageSignature.h"
#include "StagingFolder.h"
#include "UpdateTexts.h"
#include "VersionFile.h"
#include "common/FileIO.h"

namespace kestro::update {

namespace fs = std::filesystem;

namespace {
constexpr const char* kChangeListFile = "update.txt";
constexpr const char* kPackageFile = "update.zip";
constexpr const char* kSignatureFile = "update.zip.sig";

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
        if (words_.force) ui_.showMessage(texts::kAlreadyRunning);
        return;
    }
    if (!host_.internetPresent(config_.servers)) {
        if (words_.force) ui_.showMessage(texts::kNoInternet);
        return;
    }
    if (!words_.any()) return;

    std::error_code ec;
    fs::create_directories(staging_, ec);
    installed_ = ReadInstalledVersion(appDir_ / kVersionFileName);

    bool checked = false;
    if (words_.check || words_.force) {
        if (config_.found && config_.servers.empty()) fail(texts::kNoServers);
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
            std::string text = texts::kCannotConnect;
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
    if (words_.force) ui_.setProgressText(texts::kChecking);

    FtpClient ftp(server, ftp_);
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
        if (words_.force) ui_.setProgressText(texts::kFound);
        if (!stagePackage(ftp)) return false;
        WriteVersionFile(staging_ / kVersionFileName, *list.newest);
        RemoveFile(txt);
        if (words_.force) {
            ui_.setProgressText(texts::kUpdatedPrefix + FormatVersion(*list.newest));
            ui_.hideProgress();
        }
        if (!(config_.onQuiet && words_.force))
            ui_.showChangeList(texts::kChangeListCaptionPrefix + config_.name, list.html());
    } else {
        RemoveFile(txt);
        if (words_.force) {
            ui_.hideProgress();
            // What went wrong on the way (a server line, an earlier server) is worth a look too.
            std::string text = texts::kNoNewVersion;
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

std::optional<std::string> Updater::verifiedPackage(std::string* why) {
    try {
        auto package = ReadFileBytes(staging_ / kPackageFile, kMaxPackageSize);
        auto signature = ReadFileBytes(staging_ / kSignatureFile, kMaxSignatureSize);
        if (VerifySignature(config_.publicKey, package, signature, why)) return package;
    } catch (const FileError& e) {
        *why = e.what();
    }
    return std::nullopt;
}

bool Updater::stagePackage(FtpClient& ftp) {
    const fs::path zip = staging_ / kPackageFile;
    const fs::path sig = staging_ / kSignatureFile;
    if (config_.publicKey.empty() || !DecodePublicKey(config_.publicKey)) {
        RemoveFile(staging_ / kChangeListFile);
        fail(texts::kNoPublicKey);
        return false;
    }
    // Download failures go to the server loop, which empties the staging folder.
    std::string why;
    auto got = ftp.download(config_.path, kPackageFile, zip, true, kMaxPackageSize);
    RemoveFile(sig);
    ftp.download(config_.path, kSignatureFile, sig, false, kMaxSignatureSize);
    std::optional<std::string> package = verifiedPackage(&why);
    if (!package && got.resumed) {
        // The continued part may belong to an older package: fetch it whole once more.
        RemoveFile(zip);
        ftp.download(config_.path, kPackageFile, zip, false, kMaxPackageSize);
        package = verifiedPackage(&why);
    }
    if (!package) {
        EmptyFolder(staging_);
        fail(ftp.where() + ": " + texts::kBadSignature + " (" + why + ")");
        return false;
    }
    try {
        PackageLimits limits;
        limits.reserved = {kPackageFile, kSignatureFile, kChangeListFile};
        ExtractPackage(std::string_view(*package), staging_, limits);
    } catch (const PackageError& e) {
        EmptyFolder(staging_);
        fail(ftp.where() + ": " + e.what());
        return false;
    }
    RemoveFile(zip);
    RemoveFile(sig);
    return true;
}

void Updater::install() {
    if (!fs::exists(staging_ / kVersionFileName)) return;
    ui_.showInstalling(config_.name);
    host_.waitMs(1000);
    for (const char* leftover : {kChangeListFile, kPackageFile, kSignatureFile})
        RemoveFile(staging_ / leftover);
    auto result = InstallStaged(staging_, appDir_);
    EmptyFolder(staging_);
    ui_.showInstalled(result.skipped);
}

} // namespace kestro::update
