#pragma once
// Administration words of the updater. They edit "Update.config" or work on local files and
// never touch the network:
//   --add-server HOST PORT LOGIN PASSWORD [tls]  add (or replace) a server line; "tls": this
//                                                server is contacted over TLS only
//   --remove-server HOST                         remove the server lines of HOST
//   --set-key PUBLICKEY                          set "publickey", the release signing key
//   --make-key [KEYFILE]                         create a signing key pair (publisher side)
//   --publish FOLDER KEYFILE                     sign the release in FOLDER (publisher side)
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::update {

// The private key file used when none is named.
inline constexpr const char* kDefaultKeyFile = "update-signing-key.pem";
inline constexpr const char* kPublishOption = "--publish";

// True for the administration words ("--add-server" ...).
bool IsAdminWord(std::string_view word);

// Runs the administration word at the start of `args`; nothing when there is none. Returns the
// exit code; results go to `out`, errors to `err`. The password is never echoed.
std::optional<int> RunAdminCommand(const std::vector<std::string>& args, const std::filesystem::path& appDir,
                                   std::ostream& out, std::ostream& err);

} // namespace kestro::update
