#pragma once
// The updater's one straight sequence: read the configuration, check the servers in order
// until one check succeeds, stage a signed package in "TempUpdate", install a staged version.
#include "CommandWords.h"
#include "FtpClient.h"
#include "UpdateConfig.h"
#include "UpdaterHost.h"
#include "UpdaterUi.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestro::update {

// Size limits of the downloaded files.
inline constexpr std::uint64_t kMaxPackageSize = 1024ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxSignatureSize = 4096;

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
    bool stagePackage(FtpClient& ftp);
    // The staged package when its signature is good; else nothing, with the reason in `why`.
    std::optional<std::string> verifiedPackage(std::string* why);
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
