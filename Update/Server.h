#pragma once
// One FTP server of "Update.config". A server line stores its four words (host, port, login,
// password) as one scrambled word: every byte is the plain byte plus a constant, modulo 256.
// The constant is a build setting of the updater (KESTRO_UPDATE_SCRAMBLE), never stored in the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestro::update {

struct Server {
    std::string host;
    std::int32_t port = 21;
    std::string login;
    std::string password;
    // TLS on every connection to this server, or no contact at all: login, password and files
    // never cross the network in clear ("tls" after the server line, or "requiretls" for all).
    bool requireTls = false;
};

// The constant this updater was built with.
std::uint8_t ScrambleConstant();

std::string Scramble(std::string_view plain, std::uint8_t constant);
std::string Unscramble(std::string_view stored, std::uint8_t constant);

// The plain text "host port login password" of a stored word. Returns nothing, with the reason in
// `error` (never quoting the login or the password), when it is not four words with a port.
std::optional<Server> ParseServerWord(std::string_view stored, std::uint8_t constant, std::string* error);

// The stored word of a server. Throws std::invalid_argument when a field is empty, holds a blank
// or control character, the port is out of range, or the scrambled word would hold a character
// that breaks the line (blank, tab, CR, LF, NUL).
std::string MakeServerWord(const Server& server, std::uint8_t constant);

} // namespace kestro::update
