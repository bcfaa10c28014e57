#pragma once
// The files of a published release, as they lie in the server folder ("path" of Update.config)
// and, while downloading, in the staging folder:
//   update.txt           the change list shown to the analyst
//   update.zip           the package
//   update.manifest      the release's version and the SHA-256 of update.txt and update.zip
//   update.manifest.sig  the publisher's Ed25519 signature of update.manifest
// The signature covers the manifest, the manifest covers the rest: nothing of a release is
// trusted before the signature is.
#include <cstdint>
#include <string>
#include <vector>

namespace kestro::update {

inline constexpr const char* kChangeListFile = "update.txt";
inline constexpr const char* kPackageFile = "update.zip";
inline constexpr const char* kManifestFile = "update.manifest";
inline constexpr const char* kManifestSignatureFile = "update.manifest.sig";

inline constexpr std::uint64_t kMaxPackageSize = 1024ull * 1024 * 1024;
inline constexpr std::size_t kMaxManifestSize = 64 * 1024;
inline constexpr std::size_t kMaxSignatureSize = 4096;

// Names a package must not hold: they would replace the downloaded files beside it.
inline std::vector<std::string> ReleaseFileNames() {
    return {kChangeListFile, kPackageFile, kManifestFile, kManifestSignatureFile};
}

} // namespace kestro::update
