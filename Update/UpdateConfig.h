#pragma once
// "Update.config": lines "key=value" ("path", "name", "date", "OnQuiet", "publickey", "cafile",
// "requiretls") and any number of lines "server <scrambled word>", servers tried in the order of
// their lines. "server <scrambled word> tls" requires TLS for that server, "requiretls=1" for all.
// Reading never throws: what cannot be read is listed in `problems` (for the "force" message).
// Editing keeps every other line byte for byte.
#include "CheckDate.h"
#include "Server.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::update {

inline constexpr const char* kConfigFileName = "Update.config";
// Larger files are not configuration files.
inline constexpr std::size_t kMaxConfigSize = 1024 * 1024;

struct UpdateConfig {
    bool found = false; // the file existed and was read
    std::string path;   // folder on the server holding "update.txt" and "update.zip"
    std::string name;   // product name (UTF-8)
    std::optional<CheckDate> date;
    bool onQuiet = false;
    std::string publicKey; // Ed25519 public key, base64 (see PackageSignature.h)
    std::string caFile;    // optional CA bundle for servers that use TLS
    bool requireTls = false; // every server must use TLS (also set in each of `servers`)
    std::vector<Server> servers;
    std::vector<std::string> problems;

    static UpdateConfig parse(std::string_view text, std::uint8_t constant = ScrambleConstant());
    static UpdateConfig load(const std::filesystem::path& file, std::uint8_t constant = ScrambleConstant());
};

// The text with `key` set to `value`: the first line of that key (case-insensitive) is replaced,
// otherwise a line is appended.
std::string ConfigWithValue(std::string_view text, std::string_view key, std::string_view value);
// The text with the server's line: a line for the same host (and port) is replaced, otherwise
// the line is appended. Throws std::invalid_argument as MakeServerWord does.
std::string ConfigWithServer(std::string_view text, const Server& server, std::uint8_t constant);
// The text without the lines of servers on `host`; `removed` counts them.
std::string ConfigWithoutServer(std::string_view text, std::string_view host, std::uint8_t constant,
                                int* removed = nullptr);

// Reads, edits and writes the file atomically (a missing file starts empty). Throws FileError.
void WriteConfigValue(const std::filesystem::path& file, std::string_view key, std::string_view value);

} // namespace kestro::update
