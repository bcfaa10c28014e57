#pragma once
// The updater's one straight sequence: read the configuration, check the servers in order
// until one check succeeds, stage a release whose signed manifest vouches for its version, its
// change list and its package in "TempUpdate", install a staged version all or nothing.
#include "CommandWords.h"
#include "FtpClient.h"
#include "ReleaseFiles.h"
#include "UpdateConfig.h"
#include "UpdateManifest.h"
#include "UpdaterHost.h"
#include "UpdaterUi.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro::update {

class Updater {
public:
    Updater(std::filesystem::path appDir, UpdaterUi& ui, UpdaterHost& host, FtpOptions ftp = {},
            std::uint8_t scrambleConstant = ScrambleConstant());

    void run(const CommandWords& words);

    const std::filesystem::path& appDir() const { return appDir_; }
    const std::filesystem::path& stagingDir() const { return staging_; }
    // Why the servers failed in this run (shown with "force"); never holds a password.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    bool checkServer(const Server& server);
    // The server's signed manifest when it vouches for `changes` and for `announced`, the newest
    // version they list; else nothing, with the reason among the problems.
    std::optional<UpdateManifest> trustedManifest(FtpClient& ftp, std::string_view changes, double announced);
    bool stagePackage(FtpClient& ftp, const UpdateManifest& manifest);
    // The staged package when it is the one the manifest names; else nothing.
    std::optional<std::string> matchingPackage(const UpdateManifest& manifest);
    void install();
    void fail(std::string problem);

    std::filesystem::path appDir_;
    std::filesystem::path staging_;
    UpdaterUi& ui_;
    UpdaterHost& host_;
    FtpOptions ftp_;
    std::uint8_t constant_;
    CommandWords words_;
    UpdateConfig config_;
    double installed_ = 0;
    std::vector<std::string> problems_;
};

} // namespace kestro::update
