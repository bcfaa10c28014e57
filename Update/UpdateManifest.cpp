/*
 * Checks and writes the signed "update.manifest" text and computes the SHA-256 hex that the
 * updater compares with it. parse() screens the raw bytes first (not empty, size cap, ASCII only),
 * then requires the header line, collects "key=value" lines into a map that refuses repeats, and
 * only then reads the four required keys, so unknown keys pass unused. Every refusal is a
 * ManifestError whose text is kManifestUnreadable with the specific reason filled in. text()
 * writes the header and the four keys in a fixed order with LF line ends.
 */
#include "UpdateManifest.h"

#include "ChangeList.h"
#include "ReleaseFiles.h"
#include "UpdateTexts.h"

#include "common/TextDecoding.h"

#include <openssl/evp.h>

#include <charconv>
#include <map>
#include <optional>

namespace kestro::update {

namespace {

constexpr const char* kVersionKey = "version";
constexpr const char* kSizeKey = "update.zip.size";
constexpr const char* kPackageKey = "update.zip.sha256";
constexpr const char* kChangesKey = "update.txt.sha256";

// Only lower-case digits count, matching what Sha256Hex produces, so callers can compare hashes
// with plain string equality; "AB…" in upper case is refused.
bool IsSha256Hex(std::string_view s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Keeps messages short: a 50-byte value shows as its first 40 bytes plus "…". parse has already
// refused non-ASCII bytes, so the cut never splits a character.
std::string Quoted(std::string_view value) {
    constexpr std::size_t kShown = 40;
    return std::string(value.substr(0, kShown)) + (value.size() > kShown ? "…" : "");
}

} // namespace

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest hashes in one call and sets `length` to 32 for SHA-256, giving 64 hex digits;
    // byte 0x3f becomes "3" then "f".
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw ManifestError("SHA-256 cannot be computed");
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

UpdateManifest UpdateManifest::parse(std::string_view bytes) {
    auto fail = [](std::string why) { return ManifestError(Tr(texts::kManifestUnreadable, {why})); };
    if (bytes.empty()) throw fail(Tr(texts::kManifestEmpty));
    if (bytes.size() > kMaxManifestSize)
        throw fail(Tr(texts::kManifestTooLarge, {std::to_string(kMaxManifestSize)}));
    // Only printable ASCII plus CR, LF and tab are allowed, so a UTF-8 or binary file is refused
    // before any line is split.
    for (unsigned char c : bytes)
        if ((c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c >= 0x7F)
            throw fail(Tr(texts::kManifestNotText));

    auto lines = SplitLines(bytes);
    if (lines.empty() || TrimBlanks(lines[0]) != kManifestHeader)
        throw fail(Tr(texts::kManifestNoHeader, {kManifestHeader}));
    std::map<std::string, std::string, std::less<>> values;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto line = TrimBlanks(lines[i]);
        if (line.empty()) continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos)
            throw fail(Tr(texts::kManifestNoEquals, {std::to_string(i + 1)}));
        std::string key(TrimBlanks(line.substr(0, eq)));
        // emplace fails on a repeated key, and the whole file is refused rather than letting one
        // value silently win.
        if (!values.emplace(key, std::string(TrimBlanks(line.substr(eq + 1)))).second)
            throw fail(Tr(texts::kManifestRepeatedKey, {std::to_string(i + 1), key}));
    }
    auto value = [&](const char* key) -> const std::string& {
        auto it = values.find(key);
        if (it == values.end()) throw fail(Tr(texts::kManifestMissingKey, {key}));
        return it->second;
    };

    UpdateManifest m;
    m.versionText = value(kVersionKey);
    auto version = ParseVersionNumber(m.versionText);
    if (!version) throw fail(Tr(texts::kManifestBadVersion, {Quoted(m.versionText)}));
    m.version = *version;

    const std::string& size = value(kSizeKey);
    // The whole trimmed text must be digits: "48213" passes, but "48213kb" fails the end check.
    // "0" and anything above kMaxPackageSize are refused, and overflow sets ec.
    auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), m.packageSize);
    if (ec != std::errc() || end != size.data() + size.size() || m.packageSize == 0 ||
        m.packageSize > kMaxPackageSize)
        throw fail(Tr(texts::kManifestBadSize, {Quoted(size), std::to_string(kMaxPackageSize)}));

    // Both hashes go through the same check, and the message names the key so the two cases can be
    // told apart.
    for (auto [key, field] : {std::pair{kPackageKey, &m.packageSha256}, {kChangesKey, &m.changesSha256}}) {
        *field = value(key);
        if (!IsSha256Hex(*field)) throw fail(Tr(texts::kManifestBadHash, {key}));
    }
    return m;
}

// versionText is written exactly as it was read, so parse(text()) gives back the same fields
// whenever they were valid.
std::string UpdateManifest::text() const {
    return std::string(kManifestHeader) + "\n" + kVersionKey + "=" + versionText + "\n" + kSizeKey + "=" +
           std::to_string(packageSize) + "\n" + kPackageKey + "=" + packageSha256 + "\n" + kChangesKey + "=" +
           changesSha256 + "\n";
}

} // namespace kestro::update
