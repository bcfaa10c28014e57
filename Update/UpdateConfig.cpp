/*
 * Reads Update.config line by line into servers and settings, and rewrites single lines of it.
 * parse never throws: a line it cannot use becomes a translated entry in problems naming its line
 * number, and the remaining lines are still read. The editing functions keep every other line as
 * it was and recognise lines as parse does. For a setting, the first line of a key is the one both
 * read and replace.
 */
#include "UpdateConfig.h"

#include "UpdateTexts.h"

#include "common/AsciiCase.h"
#include "common/FileIO.h"
#include "common/TextDecoding.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>

namespace kestro::update {

namespace {

// Editors that add a byte order mark to a file that has one already leave several: none of them
// is part of the first line, or reading and rewriting the "date" would disagree about that line.
std::string_view WithoutByteOrderMarks(std::string_view line) {
    // Strips one mark per pass until a pass removes nothing, so any number of leading marks go.
    for (auto rest = WithoutUtf8Bom(line); rest.size() != line.size(); rest = WithoutUtf8Bom(line))
        line = rest;
    return line;
}

std::string Join(const std::vector<std::string>& lines, std::string_view original) {
    // One CRLF anywhere makes every line CRLF, and each line, the last included, gets an ending.
    std::string eol = original.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::string out;
    for (const auto& l : lines)
        out += l + eol;
    return out;
}

constexpr const char* kTlsWord = "tls";

struct ServerLine {
    std::string_view word;  // the stored (scrambled) word
    std::string_view flags; // what follows it: "tls" or nothing
};

// The parts of a server line, or nothing for other lines. A stored word never holds a blank.
std::optional<ServerLine> ServerLineOf(std::string_view line) {
    line = WithoutByteOrderMarks(line);
    auto t = TrimBlanks(line);
    // Needs "server" in any case followed by a blank. As t is trimmed, a blank at index 6 means a
    // non-blank word follows, so the word is never empty.
    if (t.size() < 7 || !EqualsIgnoringAsciiCase(t.substr(0, 6), "server") || (t[6] != ' ' && t[6] != '\t'))
        return std::nullopt;
    auto rest = TrimBlanks(t.substr(7));
    auto blank = rest.find_first_of(" \t");
    // Anything after the first blank, trimmed, is the flags: "server ab tls" gives word "ab" and
    // flags "tls".
    if (blank == std::string_view::npos) return ServerLine{rest, {}};
    return ServerLine{rest.substr(0, blank), TrimBlanks(rest.substr(blank))};
}

std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
    line = WithoutByteOrderMarks(line); // a byte order mark is no part of a key
    // The first "=" splits, so "a=b=c" has key "a" and value "b=c"; a line without "=" is no
    // setting.
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::pair{TrimBlanks(line.substr(0, eq)), TrimBlanks(line.substr(eq + 1))};
}

// "true"/"yes"/"on" or a non-zero integer: what an administrator writes in an INI file for "on".
bool ParseBool(std::string_view v) {
    if (EqualsIgnoringAsciiCase(v, "true") || EqualsIgnoringAsciiCase(v, "yes") ||
        EqualsIgnoringAsciiCase(v, "on"))
        return true;
    long long n = 0;
    // The whole value must be an integer: "2" is on, while "0", "1x", an empty value and a number
    // too large for long long are off.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    return ec == std::errc() && end == v.data() + v.size() && n != 0;
}

} // namespace

UpdateConfig UpdateConfig::parse(std::string_view text, std::uint8_t constant) {
    UpdateConfig cfg;
    cfg.found = true;
    text = WithoutUtf8Bom(text);
    int lineNo = 0;
    std::set<std::string> seen;
    for (auto line : SplitLines(text)) {
        ++lineNo;
        // Server lines are recognised before settings, as a scrambled word may hold "=". They skip
        // the first-line rule, so each readable one adds a server.
        if (auto server = ServerLineOf(line)) {
            std::string why;
            bool tls = EqualsIgnoringAsciiCase(server->flags, kTlsWord);
            if (!server->flags.empty() && !tls)
                // Possibly a misspelt "tls": the server is not contacted without what was asked.
                cfg.problems.push_back(Tr(texts::kServerLineUnknownWord,
                                          {std::to_string(lineNo), Utf8OrCp1251(server->flags)}));
            else if (auto s = ParseServerWord(server->word, constant, &why)) {
                s->requireTls = tls;
                cfg.servers.push_back(std::move(*s));
            } else
                cfg.problems.push_back(Tr(QT_TRANSLATE_NOOP("Update", "Update.config, строка %1: %2"), {std::to_string(lineNo), why}));
            continue;
        }
        auto kv = KeyValue(line);
        if (!kv) continue;
        auto [key, value] = *kv;
        // The first line of a key counts, as for the editing below.
        std::string lower(key);
        std::ranges::transform(lower, lower.begin(), AsciiLower);
        // Keys compare without ASCII case, so "Path" after "path" is ignored; unknown keys take
        // part in this too.
        if (!seen.insert(lower).second) continue;
        if (EqualsIgnoringAsciiCase(key, "path"))
            cfg.path = Utf8OrCp1251(value);
        else if (EqualsIgnoringAsciiCase(key, "name"))
            cfg.name = Utf8OrCp1251(value);
        else if (EqualsIgnoringAsciiCase(key, "date")) {
            cfg.date = CheckDate::parse(value);
            // An empty date is silently no date; only an unreadable non-empty one is reported.
            if (!cfg.date && !value.empty())
                cfg.problems.push_back(Tr(QT_TRANSLATE_NOOP("Update", "Update.config, строка %1: дата последней проверки не читается"),
                                          {std::to_string(lineNo)}));
        } else if (EqualsIgnoringAsciiCase(key, "OnQuiet"))
            cfg.onQuiet = ParseBool(value);
        else if (EqualsIgnoringAsciiCase(key, "publickey"))
            cfg.publicKey = std::string(value);
        else if (EqualsIgnoringAsciiCase(key, "cafile"))
            cfg.caFile = Utf8OrCp1251(value);
        else if (EqualsIgnoringAsciiCase(key, "requiretls"))
            cfg.requireTls = ParseBool(value);
    }
    // Applied after the loop so that "requiretls" also covers servers listed above it.
    if (cfg.requireTls)
        for (auto& s : cfg.servers)
            s.requireTls = true;
    return cfg;
}

UpdateConfig UpdateConfig::load(const std::filesystem::path& file, std::uint8_t constant) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // The size is checked before reading. When it cannot be taken, as for a missing file,
    // TryReadFileBytes decides, bounded by the same limit.
    if (!ec && size > kMaxConfigSize) {
        UpdateConfig cfg;
        cfg.problems.push_back(
            Tr(QT_TRANSLATE_NOOP("Update", "Update.config больше %1 байт и не читается"), {std::to_string(kMaxConfigSize)}));
        return cfg;
    }
    auto bytes = TryReadFileBytes(file, kMaxConfigSize);
    if (!bytes) {
        UpdateConfig cfg;
        cfg.problems.push_back(Tr(texts::kNoConfig));
        return cfg;
    }
    return parse(*bytes, constant);
}

std::string ConfigWithValue(std::string_view text, std::string_view key, std::string_view value) {
    std::vector<std::string> out;
    bool done = false;
    for (auto line : SplitLines(text)) {
        // Server lines are never taken for settings. Only the first line of the key is replaced,
        // and later lines of the same key stay.
        if (!done && !ServerLineOf(line)) {
            auto kv = KeyValue(line);
            if (kv && EqualsIgnoringAsciiCase(kv->first, key)) {
                // The key keeps its spelling from the file, but blanks around "=" and a byte order
                // mark before it are dropped.
                out.push_back(std::string(kv->first) + "=" + std::string(value));
                done = true;
                continue;
            }
        }
        out.emplace_back(line);
    }
    if (!done) out.push_back(std::string(key) + "=" + std::string(value));
    return Join(out, text);
}

std::string ConfigWithServer(std::string_view text, const Server& server, std::uint8_t constant) {
    // MakeServerWord throws before any line is changed when the server cannot be stored.
    std::string newLine = "server " + MakeServerWord(server, constant);
    if (server.requireTls) newLine += std::string(" ") + kTlsWord;
    std::vector<std::string> out;
    bool done = false;
    for (auto line : SplitLines(text)) {
        if (auto found = ServerLineOf(line)) {
            auto s = ParseServerWord(found->word, constant, nullptr);
            // Two servers are the same when host, compared without ASCII case, and port match. The
            // first such line is replaced in place, later ones are dropped, and lines that do not
            // parse stay.
            if (s && EqualsIgnoringAsciiCase(s->host, server.host) && s->port == server.port) {
                if (!done) out.push_back(newLine);
                done = true;
                continue;
            }
        }
        out.emplace_back(line);
    }
    if (!done) out.push_back(newLine);
    return Join(out, text);
}

std::string ConfigWithoutServer(std::string_view text, std::string_view host, std::uint8_t constant,
                                int* removed) {
    std::vector<std::string> out;
    int n = 0;
    for (auto line : SplitLines(text)) {
        if (auto found = ServerLineOf(line)) {
            auto s = ParseServerWord(found->word, constant, nullptr);
            // Unlike ConfigWithServer, the port is not compared: every readable line of this host
            // goes, and removed gets their count.
            if (s && EqualsIgnoringAsciiCase(s->host, host)) {
                ++n;
                continue;
            }
        }
        out.emplace_back(line);
    }
    if (removed) *removed = n;
    return Join(out, text);
}

void WriteConfigValue(const std::filesystem::path& file, std::string_view key, std::string_view value) {
    // A missing or unreadable file counts as empty, so the result holds only this key.
    auto text = TryReadFileBytes(file, kMaxConfigSize).value_or(std::string());
    WriteFileAtomically(file, ConfigWithValue(text, key, value));
}

} // namespace kestro::update
