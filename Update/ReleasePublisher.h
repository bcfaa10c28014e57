#pragma once
// The publisher's side of a release: a folder holding "update.txt" and "update.zip" gets its
// "update.manifest" (version, sizes and hashes) and "update.manifest.sig" (the Ed25519 signature
// of the manifest). Both are checked as the updater will check them, so a release that would be
// refused on the installations is refused here already.
#include "UpdateManifest.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestro::update {

class PublishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PublishedRelease {
    UpdateManifest manifest;
    std::string publicKeyBase64; // the "publickey" the installations need
};

// Writes the manifest and its signature into `folder`. Throws PublishError (translated text).
PublishedRelease PublishRelease(const std::filesystem::path& folder, std::string_view privatePem);

} // namespace kestro::update
