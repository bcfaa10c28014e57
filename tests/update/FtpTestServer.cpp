#include "FtpTestServer.h"

#include "common/FileIO.h"

#include <zip.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child inherits the test's environment.
extern char** environ;

namespace kestro::update::test {

namespace fs = std::filesystem;

FtpTestServer::FtpTestServer(fs::path root, bool tls) : root_(std::move(root)) {
    char tmpl[] = "/tmp/kestro-ftp-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("no temporary folder for the FTP server");
    work_ = tmpl;
    fs::create_directories(root_);
    // KESTRO_UPDATE_TEST_DIR must be a string literal, since it is joined to the file name by
    // adjacent-literal concatenation.
    std::string script = KESTRO_UPDATE_TEST_DIR "/ftp_server.py";
    std::string portFile = (work_ / "port").string(), logFile = (work_ / "log").string();
    std::string rootText = root_.string();
    std::vector<std::string> args = {"/usr/bin/python3", script,   rootText, kUser,
                                     kPassword,          portFile, logFile};
    if (tls) args.push_back(certificateFile().string());
    std::vector<char*> argv;
    // argv points into the strings of args, which must outlive the spawn call.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("/usr/bin/python3 cannot be started");
    // Readiness, not timing: wait until the server has written its port (or has died).
    for (int i = 0; i < 1000 && port_ == 0; ++i) {
        // atoi gives 0 for an empty or half-written port file, so the loop keeps waiting.
        if (auto text = TryReadFileBytes(work_ / "port")) port_ = std::atoi(text->c_str());
        int status = 0;
        // WNOHANG returns the pid only when the child has already exited, and that call reaps it.
        if (port_ == 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the FTP server (python3-pyftpdlib) did not start");
        }
        if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (port_ == 0) throw std::runtime_error("the FTP server did not start listening");
}

FtpTestServer::~FtpTestServer() {
    if (pid_ > 0) {
        // SIGTERM, then a blocking waitpid reaps the child so it does not stay a zombie.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    fs::remove_all(work_, ec);
}

Server FtpTestServer::server(std::string password) const {
    Server s;
    s.host = "127.0.0.1";
    s.port = port_;
    s.login = kUser;
    s.password = std::move(password);
    return s;
}

std::vector<std::string> FtpTestServer::log() const {
    std::vector<std::string> lines;
    // A log not written yet reads as no lines.
    std::istringstream in(TryReadFileBytes(work_ / "log").value_or(""));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int FtpTestServer::count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : log())
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    char tmpl[] = "/tmp/kestro-zip-XXXXXX";
    // mkstemp only reserves a unique name; the file is closed and removed so zip_open creates it
    // anew.
    int fd = mkstemp(tmpl);
    if (fd < 0) throw std::runtime_error("no temporary file");
    close(fd);
    fs::remove(tmpl);
    int err = 0;
    zip_t* z = zip_open(tmpl, ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : entries) {
        // Names ending in "/" become folder entries, and their content is ignored.
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // With freep 0 libzip reads the caller's buffer at zip_close, which entries keeps alive
        // until then.
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        // ZIP_FL_OVERWRITE lets a repeated name replace the earlier entry instead of failing.
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("zip_file_add failed for " + name);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
    auto bytes = ReadFileBytes(tmpl);
    fs::remove(tmpl);
    return bytes;
}

} // namespace kestro::update::test
