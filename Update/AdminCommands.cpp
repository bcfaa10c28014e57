/*
 * Carries out the updater's administration words. RunAdminCommand picks the handler by the first
 * argument, and each handler checks its own argument count before touching any file. The config
 * handlers read the current config text, build the changed text with the config helpers and write
 * it back whole with WriteFileAtomically. MakeKey and Publish work on key and release files named
 * on the command line. Exit codes follow one pattern: 2 for a wrong argument count, 1 for a
 * refused or failed action, 0 for success.
 */
#include "AdminCommands.h"

#include "PackageSignature.h"
#include "ReleaseFiles.h"
#include "ReleasePublisher.h"
#include "UpdateConfig.h"
#include "UpdateTexts.h"
#include "common/FileIO.h"

#include <charconv>
#include <fcntl.h>
#include <ostream>
#include <unistd.h>

namespace kestro::update {

namespace {

namespace fs = std::filesystem;

// When TryReadFileBytes gives nothing, the text is empty, so the first --add-server builds a
// config from nothing.
std::string ConfigText(const fs::path& file) {
    return TryReadFileBytes(file, kMaxConfigSize).value_or("");
}

int AddServer(const std::vector<std::string>& a, const fs::path& config, std::ostream& out,
              std::ostream& err) {
    // Accepts exactly four values after the word, or five when the fifth is literally "tls"; any
    // other fifth value is a usage error.
    if (a.size() != 5 && !(a.size() == 6 && a[5] == "tls")) {
        err << "usage: Update --add-server HOST PORT LOGIN PASSWORD [tls]\n";
        return 2;
    }
    Server s;
    s.host = a[1];
    // The port must parse as a whole number over the full argument; "80x" or "" leaves port 0
    // instead of refusing the command.
    auto [end, ec] = std::from_chars(a[2].data(), a[2].data() + a[2].size(), s.port);
    if (ec != std::errc() || end != a[2].data() + a[2].size()) s.port = 0;
    s.login = a[3];
    s.password = a[4];
    s.requireTls = a.size() == 6;
    WriteFileAtomically(config, ConfigWithServer(ConfigText(config), s, ScrambleConstant()));
    out << "server " << s.host << ":" << s.port << (s.requireTls ? " (tls)" : "") << " written to "
        << PathToUtf8(config) << "\n";
    return 0;
}

int RemoveServer(const std::vector<std::string>& a, const fs::path& config, std::ostream& out,
                 std::ostream& err) {
    if (a.size() != 2) {
        err << "usage: Update --remove-server HOST\n";
        return 2;
    }
    // ConfigWithoutServer reports how many lines it dropped; zero means HOST had no line, and the
    // file is then not rewritten.
    int removed = 0;
    auto text = ConfigWithoutServer(ConfigText(config), a[1], ScrambleConstant(), &removed);
    if (removed == 0) {
        err << "no server " << a[1] << " in " << PathToUtf8(config) << "\n";
        return 1;
    }
    WriteFileAtomically(config, text);
    out << removed << " server line(s) of " << a[1] << " removed\n";
    return 0;
}

int SetKey(const std::vector<std::string>& a, const fs::path& config, std::ostream& out, std::ostream& err) {
    if (a.size() != 2) {
        err << "usage: Update --set-key PUBLICKEY\n";
        return 2;
    }
    // The key is decoded before it is stored, so text that does not decode is never written.
    if (!DecodePublicKey(a[1])) {
        err << "not an Ed25519 public key in base64\n";
        return 1;
    }
    WriteConfigValue(config, "publickey", a[1]);
    out << "publickey written to " << PathToUtf8(config) << "\n";
    return 0;
}

int MakeKey(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() > 2) {
        err << "usage: Update --make-key [KEYFILE]\n";
        return 2;
    }
    // Without KEYFILE the key goes to kDefaultKeyFile, a relative name resolved against the
    // current directory.
    fs::path keyFile = PathFromUtf8(a.size() == 2 ? a[1] : kDefaultKeyFile);
    auto key = GenerateSigningKey();
    // Owner-only from the first byte; never overwrite an existing key.
    int fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        err << PathToUtf8(keyFile) << " cannot be created (it may exist already)\n";
        return 1;
    }
    bool ok = ::write(fd, key.privatePem.data(), key.privatePem.size()) ==
              static_cast<ssize_t>(key.privatePem.size());
    // close is evaluated first here, so the descriptor is closed even after a short write; a
    // failed write or close then removes the partial key file.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        fs::remove(keyFile);
        err << PathToUtf8(keyFile) << " cannot be written\n";
        return 1;
    }
    out << "private key written to " << PathToUtf8(keyFile) << " (keep it with the publisher only)\n";
    // The public half is printed as a "publickey=" line, the same config key that SetKey writes.
    out << "publickey=" << key.publicKeyBase64 << "\n";
    return 0;
}

int Publish(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 3) {
        err << Tr(texts::kPublishUsage) << "\n";
        return 2;
    }
    const fs::path folder = PathFromUtf8(a[1]);
    std::string pem;
    try {
        // A FileError while reading the key file becomes exit code 1, with the path and the error
        // text reported.
        pem = ReadFileBytes(PathFromUtf8(a[2]), 64 * 1024);
    } catch (const FileError& e) {
        err << Tr(texts::kPublishCannotRead, {a[2], e.what()}) << "\n";
        return 1;
    }
    try {
        // Only PublishError is handled here; any other exception reaches the catch in
        // RunAdminCommand.
        auto release = PublishRelease(folder, pem);
        const auto& m = release.manifest;
        out << Tr(texts::kPublishSigned, {m.versionText, std::to_string(m.packageSize)}) << "\n"
            << Tr(texts::kPublishWritten,
                  {PathToUtf8(folder / kManifestFile), PathToUtf8(folder / kManifestSignatureFile)})
            << "\n"
            << Tr(texts::kPublishUpload) << "\n"
            << "publickey=" << release.publicKeyBase64 << "\n";
    } catch (const PublishError& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

bool IsAdminWord(std::string_view word) {
    // Words are compared whole, and the list matches the words RunAdminCommand dispatches on.
    for (const char* w : {"--add-server", "--remove-server", "--set-key", "--make-key", kPublishOption})
        if (word == w) return true;
    return false;
}

std::optional<int> RunAdminCommand(const std::vector<std::string>& args, const fs::path& appDir,
                                   std::ostream& out, std::ostream& err) {
    if (args.empty()) return std::nullopt;
    const auto& word = args[0];
    const fs::path config = appDir / kConfigFileName;
    // Any std::exception from a handler, for example from writing the config, is reported on err
    // and becomes exit code 1.
    try {
        if (word == "--add-server") return AddServer(args, config, out, err);
        if (word == "--remove-server") return RemoveServer(args, config, out, err);
        if (word == "--set-key") return SetKey(args, config, out, err);
        if (word == "--make-key") return MakeKey(args, out, err);
        if (word == kPublishOption) return Publish(args, out, err);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    // A first word that is not an administration word falls through to nullopt, meaning nothing
    // was run.
    return std::nullopt;
}

} // namespace kestro::update
