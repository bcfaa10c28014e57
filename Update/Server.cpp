/*
 * Turns the stored words of server lines into Server values and back. A stored word is the four
 * fields joined by single spaces, each byte shifted up by the build's constant modulo 256.
 * ParseServerWord unshifts and splits a word. MakeServerWord validates the fields and refuses any
 * result holding a line-breaking byte, so every word it makes parses back to the same four fields.
 * The build stops when KESTRO_UPDATE_SCRAMBLE is not defined.
 */
#include "Server.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#ifndef KESTRO_UPDATE_SCRAMBLE
#error "KESTRO_UPDATE_SCRAMBLE (the server line scrambling constant) must be set by the build"
#endif

namespace kestro::update {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Runs of blanks count as one separator and leading or trailing blanks yield no empty word, so "a
// b " gives two words and an empty text gives none.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool BreaksLine(unsigned char c) {
    return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void CheckField(std::string_view value, const char* what) {
    if (value.empty()) throw std::invalid_argument(std::string(what) + " is empty");
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7F || c == ' ')
            throw std::invalid_argument(std::string(what) + " must not contain blanks or control characters");
}

} // namespace

std::uint8_t ScrambleConstant() {
    // A constant of 0 would leave every byte as it is.
    static_assert(KESTRO_UPDATE_SCRAMBLE >= 1 && KESTRO_UPDATE_SCRAMBLE <= 255,
                  "the scrambling constant is a byte from 1 to 255");
    return static_cast<std::uint8_t>(KESTRO_UPDATE_SCRAMBLE);
}

std::string Scramble(std::string_view plain, std::uint8_t constant) {
    std::string out(plain);
    for (auto& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) + constant);
    return out;
}

std::string Unscramble(std::string_view stored, std::uint8_t constant) {
    std::string out(stored);
    for (auto& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) - constant);
    return out;
}

std::optional<Server> ParseServerWord(std::string_view stored, std::uint8_t constant, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Server> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string plain = Unscramble(stored, constant);
    auto words = SplitWords(plain);
    if (words.size() != 4)
        return fail("the server word holds " + std::to_string(words.size()) + " words instead of 4");
    Server s;
    s.host = std::string(words[0]);
    std::int32_t port = 0;
    // from_chars takes no leading plus or blank and the whole word must be consumed, so "21x" and
    // "+21" fail, while "-21" parses but falls outside 1 to 65535.
    auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), port);
    if (ec != std::errc() || end != words[1].data() + words[1].size() || port < 1 || port > 65535)
        return fail("the port of server " + s.host + " is not a number from 1 to 65535");
    s.port = port;
    s.login = std::string(words[2]);
    s.password = std::string(words[3]);
    return s;
}

std::string MakeServerWord(const Server& server, std::uint8_t constant) {
    CheckField(server.host, "the host");
    CheckField(server.login, "the login");
    CheckField(server.password, "the password");
    if (server.port < 1 || server.port > 65535)
        throw std::invalid_argument("the port must be from 1 to 65535");
    std::string plain =
        server.host + ' ' + std::to_string(server.port) + ' ' + server.login + ' ' + server.password;
    std::string stored = Scramble(plain, constant);
    // Scrambling can carry an allowed byte onto a separator: with a constant of 3, plain byte 0xFD
    // becomes 0x00, which would end the stored word.
    for (unsigned char c : stored)
        if (BreaksLine(c))
            throw std::invalid_argument("with this build's scrambling constant a character of the server "
                                        "data cannot be stored; choose other characters");
    return stored;
}

} // namespace kestro::update
