#pragma once
// A real FTP server (pyftpdlib) on a free loopback port, started and stopped by the test.
#include "Server.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kestro::update::test {

using kestro::test::TempDir;

class FtpTestServer {
public:
    static constexpr const char* kUser = "lab";
    static constexpr const char* kPassword = "s3cret-Pass";

    // Serves `root` (its files are the server's "/"). With `tls` the server offers TLS with a
    // self-signed certificate (certificateFile()).
    explicit FtpTestServer(std::filesystem::path root, bool tls = false);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    int port() const { return port_; }
    std::filesystem::path certificateFile() const { return work_ / "cert.pem"; }
    Server server(std::string password = kPassword) const;
    // The event lines logged so far ("connect", "login lab", "retr update.zip 0").
    std::vector<std::string> log() const;
    int count(const std::string& prefix) const;

private:
    std::filesystem::path root_;
    std::filesystem::path work_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A zip file of (name, content) entries; names are stored as given.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace kestro::update::test
