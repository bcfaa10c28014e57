/*
 * Builds a release's manifest and signature from the change list and package in a folder.
 * PublishRelease derives the public key, reads both files under their size limits, takes the
 * version from the change list and checks the package against the reserved release names. It then
 * hashes, signs and verifies. Any failure surfaces as PublishError before either output file is
 * written.
 */
#include "ReleasePublisher.h"

#include "ChangeList.h"
#include "PackageExtractor.h"
#include "PackageSignature.h"
#include "ReleaseFiles.h"
#include "UpdateTexts.h"
#include "common/FileIO.h"

#include <limits>

namespace kestro::update {

namespace fs = std::filesystem;

namespace {

// Rejects a file larger than maxBytes before reading it. When its size cannot be taken,
// ReadFileBytes is left to report the reason, itself bounded by the same limit.
std::string ReadReleaseFile(const fs::path& folder, const char* name, std::uint64_t maxBytes) {
    const fs::path file = folder / name;
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (!ec && size > maxBytes)
        throw PublishError(Tr(texts::kPublishCannotRead,
                              {PathToUtf8(file), Tr(texts::kManifestTooLarge, {std::to_string(maxBytes)})}));
    try {
        return ReadFileBytes(file, maxBytes);
    } catch (const FileError& e) {
        throw PublishError(Tr(texts::kPublishCannotRead, {PathToUtf8(file), e.what()}));
    }
}

} // namespace

PublishedRelease PublishRelease(const fs::path& folder, std::string_view privatePem) {
    PublishedRelease release;
    try {
        // The key is read first, so a wrong PEM fails before the large package is loaded.
        release.publicKeyBase64 = PublicKeyOf(privatePem);
    } catch (const SignatureError& e) {
        throw PublishError(e.what());
    }
    const std::string changes = ReadReleaseFile(folder, kChangeListFile, kMaxChangeListSize);
    const std::string package = ReadReleaseFile(folder, kPackageFile, kMaxPackageSize);

    // The release's version is the newest of the change list, as the updater reads it.
    ChangeList list;
    try {
        // With the lowest double as the threshold every listed version counts, so newest is the
        // highest version of the whole list.
        list = ChangeList::parse(changes, -std::numeric_limits<double>::max());
    } catch (const ChangeListError& e) {
        throw PublishError(e.what());
    }
    if (!list.newest) throw PublishError(Tr(texts::kPublishNoVersion));
    try {
        PackageLimits limits;
        // The package must not hold any of the four release file names, as the updater will
        // demand.
        limits.reserved = ReleaseFileNames();
        ListPackage(package, limits);
    } catch (const PackageError& e) {
        throw PublishError(Tr(texts::kPublishBadPackage, {e.what()}));
    }

    UpdateManifest& m = release.manifest;
    m.version = *list.newest;
    m.versionText = FormatVersion(*list.newest);
    m.packageSize = package.size();
    m.packageSha256 = Sha256Hex(package);
    m.changesSha256 = Sha256Hex(changes);
    const std::string text = m.text();
    // Base64 text, so that an upload in text mode cannot change it.
    const std::string signature = Base64Encode(Sign(privatePem, text)) + "\n";
    if (!VerifySignature(release.publicKeyBase64, text, signature))
        throw PublishError("the signature just made does not verify");
    try {
        WriteFileAtomically(folder / kManifestFile, text);
        WriteFileAtomically(folder / kManifestSignatureFile, signature);
    } catch (const FileError& e) {
        throw PublishError(e.what());
    }
    return release;
}

} // namespace kestro::update
