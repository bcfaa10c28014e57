/*
 * Downloads one file from an FTP server into a local file through a libcurl easy handle that a
 * FtpClient owns and reuses. FtpUrl builds the URL from a checked host and percent-encoded path
 * parts. download sets every option anew, streams the data through WriteToSink into the file while
 * enforcing the byte limit, and calls the pump through Progress. It then turns each outcome into a
 * DownloadResult or an FtpError. The handle has no locking, so one client serves one transfer at a
 * time.
 */
#include "FtpClient.h"

#include "UpdateTexts.h"
#include "common/FileIO.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace kestro::update {

namespace {

void GlobalInit() {
    static std::once_flag once;
    // curl_global_init must run once before any handle is created; call_once keeps this true even
    // when several clients are built at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Letters, digits, ".", "-", "_" and ":" only, 1 to 253 characters. A host with "/", "@" or a
// space would change the meaning of the URL, so it is refused.
bool PlainHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == '_' || c == ':'))
            return false;
    return true;
}

// Every byte outside the unreserved set becomes %XX, including "/" and "\", so a file part cannot
// add a folder level: "a b.zip" gives "a%20b.zip".
std::string Escape(std::string_view part) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : part) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

struct Sink {
    const std::filesystem::path* path = nullptr;
    bool append = false;
    std::uint64_t existing = 0;
    std::uint64_t maxBytes = 0;
    std::uint64_t received = 0;
    std::FILE* file = nullptr;
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // Uses the existing local size too, so a resumed file plus the new data stays within maxBytes.
    // Returning fewer bytes than given makes libcurl stop the transfer with a write error.
    if (sink->existing + sink->received + n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    // The file is opened only when the first data arrives, so a transfer that fails before any
    // data leaves an existing local file as it was.
    if (!sink->file) {
        sink->file = std::fopen(sink->path->c_str(), sink->append ? "ab" : "wb");
        if (!sink->file) {
            sink->writeFailed = true;
            return 0;
        }
    }
    if (std::fwrite(data, 1, n, sink->file) != n) {
        sink->writeFailed = true;
        return 0;
    }
    sink->received += n;
    return n;
}

struct Pump {
    const std::function<void()>* pump = nullptr;
    std::chrono::steady_clock::time_point last{};
};

// Keeps the windows painted, but not on every received chunk of a fast transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* p = static_cast<Pump*>(user);
    auto now = std::chrono::steady_clock::now();
    // An empty std::function is skipped. Calls come at least 30 ms apart, and returning 0 lets the
    // transfer go on.
    if (*p->pump && now - p->last >= std::chrono::milliseconds(30)) {
        p->last = now;
        (*p->pump)();
    }
    return 0;
}

} // namespace

std::string FtpUrl(const Server& server, std::string_view folder, std::string_view file) {
    if (!PlainHost(server.host))
        throw FtpError("the server name \"" + server.host + "\" is not a host name or address");
    // A host holding ":" is taken as an IPv6 address and put in brackets, as URLs require, so that
    // its colons are not read as the port.
    std::string host = server.host.find(':') != std::string::npos ? "[" + server.host + "]" : server.host;
    // "%2F" is an encoded "/": the server changes to the root folder first, so the path is read
    // from "/" and not from the login's home folder.
    std::string url = "ftp://" + host + ":" + std::to_string(server.port) + "/%2F";
    std::string path;
    std::size_t start = 0;
    // Splits the folder at "/" and "\" and skips empty and "." parts: folder "pub\x/./y" with file
    // "a b.zip" gives ".../%2Fpub/x/y/a%20b.zip".
    while (start <= folder.size()) {
        auto pos = folder.find_first_of("/\\", start);
        if (pos == std::string_view::npos) pos = folder.size();
        auto part = folder.substr(start, pos - start);
        start = pos + 1;
        if (part.empty() || part == ".") continue;
        if (!path.empty()) path += '/';
        path += Escape(part);
    }
    if (!path.empty()) url += path + "/";
    return url + Escape(file);
}

FtpClient::FtpClient(Server server, FtpOptions options)
    : server_(std::move(server)), options_(std::move(options)) {
    GlobalInit();
    curl_ = curl_easy_init();
    if (!curl_) throw FtpError("the FTP client cannot be created");
}

FtpClient::~FtpClient() {
    curl_easy_cleanup(static_cast<CURL*>(curl_));
}

std::string FtpClient::where() const {
    return server_.host + ":" + std::to_string(server_.port);
}

DownloadResult FtpClient::download(std::string_view folder, std::string_view file,
                                   const std::filesystem::path& local, bool resume, std::uint64_t maxBytes) {
    CURL* c = static_cast<CURL*>(curl_);
    std::string url = FtpUrl(server_, folder, file);
    std::string fileName(file);

    Sink sink;
    sink.path = &local;
    sink.maxBytes = maxBytes;
    std::error_code ec;
    // Only a regular file is continued. A size that cannot be read counts as 0, and an empty file
    // is rewritten rather than appended to.
    if (resume && std::filesystem::is_regular_file(local, ec)) {
        sink.existing = std::filesystem::file_size(local, ec);
        if (ec) sink.existing = 0;
        sink.append = sink.existing > 0;
    }
    // A local part already above the limit is refused before any connection is made.
    if (sink.existing > maxBytes)
        throw FtpError(fileName + " is larger than " + std::to_string(maxBytes) + " bytes");

    char errorText[CURL_ERROR_SIZE] = {};
    // The handle is reused across calls; resetting it keeps options of an earlier download, such
    // as the resume offset, from applying to this one.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Limits the URL to FTP so that libcurl cannot be steered to another protocol.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, server_.login.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, server_.password.c_str());
    // Required: AUTH TLS before the login and protected data connections, or the transfer fails.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(server_.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options_.caFile.c_str());
    // SINGLECWD changes folder with one CWD to the whole path and then fetches the file name,
    // which matches the "/%2F" URL form.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, options_.responseTimeoutSeconds);
    // Less than 1 byte per second for stallTimeoutSeconds ends the transfer, so a server that
    // stops sending cannot hang the run.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options_.stallTimeoutSeconds);
    // Lets libcurl refuse at once when the server announces a size above the limit; WriteToSink
    // still counts the bytes that actually arrive.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    // pump lives on this stack frame and points at pump_, so it stays valid for the whole of
    // curl_easy_perform.
    Pump pump{&pump_};
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &pump);
    if (sink.append) curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(sink.existing));

    CURLcode rc = curl_easy_perform(c);
    // The file is closed before any result is judged, so no error path below leaves it open.
    bool closeFailed = sink.file && std::fclose(sink.file) != 0;
    // A successful transfer that delivered no data never opened the file; without this step a
    // stale local file would stay in place of the empty remote one.
    if (rc == CURLE_OK && !closeFailed && !sink.file && !sink.append) {
        // An empty remote file: the local copy is empty too.
        if (std::FILE* f = std::fopen(local.c_str(), "wb"))
            std::fclose(f);
        else
            closeFailed = true;
    }
    // The size check comes before the write check, because the sink's refusal also makes libcurl
    // report a write error.
    if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        throw FtpError(fileName + " on " + where() + " is larger than " + std::to_string(maxBytes) +
                       " bytes");
    if (sink.writeFailed || closeFailed) throw FtpError("\"" + PathToUtf8(local) + "\" cannot be written");
    if (rc == CURLE_BAD_DOWNLOAD_RESUME && sink.append) {
        // The local part is longer than the file on the server: it belongs to another file.
        std::filesystem::remove(local, ec);
        // Retries once from the beginning: with resume false the append path, and with it this
        // branch, cannot be taken again.
        return download(folder, file, local, false, maxBytes);
    }
    if (rc == CURLE_USE_SSL_FAILED)
        throw FtpError(Tr(texts::kTlsRefused, {where()}), FtpError::Kind::NoTls);
    if (rc != CURLE_OK) {
        // The error buffer is more specific than curl_easy_strerror when libcurl filled it.
        // Trailing line ends, which server replies often carry, are cut off for the message.
        std::string detail = errorText[0] ? errorText : curl_easy_strerror(rc);
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r'))
            detail.pop_back();
        throw FtpError(fileName + " from " + where() + ": " + detail,
                       rc == CURLE_REMOTE_FILE_NOT_FOUND ? FtpError::Kind::MissingFile : FtpError::Kind::Other);
    }
    // bytes counts only this transfer's data; for a resumed file the local size is existing plus
    // bytes.
    return {sink.append, sink.received};
}

} // namespace kestro::update
