#pragma once
// Ed25519 signatures of releases. The publisher signs "update.manifest" (UpdateManifest.h) with a
// private key that never leaves the publisher; each installation holds the public key in
// "Update.config" ("publickey", base64 of the 32 key bytes or of the DER public key). The detached
// signature "update.manifest.sig" is the 64 signature bytes, raw or as base64 text.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestro::update {

class SignatureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Base64Encode(std::string_view bytes);
// Ignores blanks and line ends; nothing for other text.
std::optional<std::string> Base64Decode(std::string_view text);

// The 32 bytes of a public key given as base64 of the raw key or of its DER form.
std::optional<std::string> DecodePublicKey(std::string_view text);

struct SigningKey {
    std::string privatePem;      // PKCS#8 PEM, unencrypted: keep it with the publisher only
    std::string publicKeyBase64; // the value of "publickey"
};
SigningKey GenerateSigningKey();
// The public key (base64) of a private key PEM. Throws SignatureError.
std::string PublicKeyOf(std::string_view privatePem);
// The 64-byte signature of `message`. Throws SignatureError for a key that is not Ed25519.
std::string Sign(std::string_view privatePem, std::string_view message);

// True when `signature` (raw or base64) is a valid signature of `message` by `publicKey`.
// False with the reason in `error` otherwise, also for a key that cannot be read.
bool VerifySignature(std::string_view publicKey, std::string_view message, std::string_view signature,
                     std::string* error = nullptr);

} // namespace kestro::update
