#pragma once
// FTP downloads through libcurl: passive mode, binary transfer, paths taken from "/", TLS used
// when the server offers it and demanded when the server requires it (and then the server's
// certificate is checked), time-outs so that a dead server cannot hang the updater. The login and password are never part of a URL, a log
// line or an error message.
#include "Server.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestro::update {

class FtpError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        MissingFile, // the server has no such file
        NoTls,       // TLS was required and the server did not switch to it
    };
    explicit FtpError(const std::string& what, Kind kind = Kind::Other)
        : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

struct FtpOptions {
    long connectTimeoutSeconds = 20;
    long responseTimeoutSeconds = 60; // for every answer of the server
    long stallTimeoutSeconds = 60;    // a transfer that moves nothing for this long fails
    std::string caFile;               // CA bundle for TLS servers; the system's when empty
};

struct DownloadResult {
    bool resumed = false;    // an existing local file was continued
    std::uint64_t bytes = 0; // bytes received in this transfer
};

// "ftp://host:port/%2F<folder>/<file>", every path part percent-encoded, so that the server
// changes to "/" first. Throws FtpError for a host name that is not a plain name or address.
std::string FtpUrl(const Server& server, std::string_view folder, std::string_view file);

class FtpClient {
public:
    FtpClient(Server server, FtpOptions options = {});
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Called now and then during a transfer (also while waiting for the server).
    void setPump(std::function<void()> pump) { pump_ = std::move(pump); }

    // Downloads folder/file to `local`. With `resume` an existing local file is continued from
    // its size; otherwise it is replaced. Files above maxBytes are refused. Throws FtpError.
    DownloadResult download(std::string_view folder, std::string_view file,
                            const std::filesystem::path& local, bool resume, std::uint64_t maxBytes);

    const Server& server() const { return server_; }
    // "host:port" for messages.
    std::string where() const;

private:
    Server server_;
    FtpOptions options_;
    std::function<void()> pump_;
    void* curl_ = nullptr;
};

} // namespace kestro::update
