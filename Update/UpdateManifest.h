#pragma once
// "update.manifest": what the publisher's signature vouches for. ASCII text, one line of a fixed
// header, then "key=value" lines:
//   Kestro update manifest 1
//   version=2.5
//   update.zip.size=48213
//   update.zip.sha256=<64 hex digits>
//   update.txt.sha256=<64 hex digits>
// Unknown keys are skipped (later formats may add some); a key given twice, a missing key or an
// unreadable value refuses the whole file.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestro::update {

class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kManifestHeader = "Kestro update manifest 1";

struct UpdateManifest {
    double version = 0;
    std::string versionText; // as written, for messages
    std::uint64_t packageSize = 0;
    std::string packageSha256; // lower-case hex
    std::string changesSha256; // of update.txt, lower-case hex

    // Throws ManifestError with the reason (translated text).
    static UpdateManifest parse(std::string_view bytes);
    std::string text() const;
};

// The SHA-256 of the bytes in lower-case hex.
std::string Sha256Hex(std::string_view bytes);

} // namespace kestro::update
