/*
 * Signs and verifies update packages with Ed25519 through OpenSSL and carries the key formats used
 * for that. A private key travels as PEM, a public key as base64 of its 32 raw bytes or of a DER
 * SubjectPublicKeyInfo, and a signature as 64 raw bytes or base64. Base64Encode and Base64Decode
 * are written here and used for both keys and signatures. Each function builds its own OpenSSL
 * objects, owned by unique_ptr, so no state is shared between calls.
 */
#include "PackageSignature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace kestro::update {

namespace {

// Ed25519 public keys are 32 bytes and its signatures 64 bytes.
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kSignatureSize = 64;
// DER prefix of an Ed25519 SubjectPublicKeyInfo; the raw key follows.
constexpr std::string_view kSpkiPrefix{"\x30\x2a\x30\x05\x06\x03\x2b\x65\x70\x03\x21\x00", 12};
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, CtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// Writes the raw public key into a 32-byte string and refuses any other length.
std::string RawPublicKey(EVP_PKEY* key) {
    std::string raw(kKeySize, '\0');
    std::size_t len = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &len) != 1 ||
        len != kKeySize)
        throw SignatureError("the public key cannot be taken from the key");
    return raw;
}

Pkey ReadPrivateKey(std::string_view pem) {
    // The size cap bounds the memory buffer and keeps the length within the int that
    // BIO_new_mem_buf takes.
    if (pem.size() > 64 * 1024) throw SignatureError("the private key file is too large");
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) throw SignatureError("out of memory");
    // No password callback is given, so the PEM must hold an unencrypted key.
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key) throw SignatureError("the private key cannot be read (PEM expected)");
    if (EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        throw SignatureError("the private key is not Ed25519");
    return key;
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Every started group of 3 bytes gives 4 characters: 32 bytes give 44.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        // Example: "Ma" packs into v = 0x4D6100, whose 6-bit groups 19, 22 and 4 give "TWE" plus
        // one "=" for the missing third byte.
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t padding = 0, digits = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        // Whitespace is skipped anywhere, "=" may only end the text, and text without padding is
        // accepted: "TWE" decodes to "Ma".
        if (padding) return std::nullopt; // data after padding
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0) return std::nullopt;
        ++digits;
        // acc is never cleared; only the 8 bits above the remaining count are read, so bits
        // shifted out of the top do not matter.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // One leftover digit holds only 6 bits, too few for a byte, so a digit count of the form 4n+1
    // is refused. Padding may be at most 2 and must complete a group of 4.
    if (digits % 4 == 1 || padding > 2 || (padding && (digits + padding) % 4 != 0)) return std::nullopt;
    return out;
}

std::optional<std::string> DecodePublicKey(std::string_view text) {
    auto bytes = Base64Decode(text);
    if (!bytes) return std::nullopt;
    // Accepts the 32 raw bytes, or the 44-byte DER form whose 12-byte prefix matches, and returns
    // only the raw key.
    if (bytes->size() == kKeySize) return bytes;
    if (bytes->size() == kSpkiPrefix.size() + kKeySize && bytes->substr(0, kSpkiPrefix.size()) == kSpkiPrefix)
        return bytes->substr(kSpkiPrefix.size());
    return std::nullopt;
}

SigningKey GenerateSigningKey() {
    // The key is written as unencrypted PKCS#8 PEM; the public half is returned as base64 of its
    // 32 raw bytes.
    Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key) throw SignatureError("an Ed25519 key cannot be generated");
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw SignatureError("the private key cannot be written");
    char* data = nullptr;
    // data points into the memory BIO, so it is copied into out before the BIO is freed at return.
    long len = BIO_get_mem_data(bio.get(), &data);
    SigningKey out;
    out.privatePem.assign(data, static_cast<std::size_t>(len));
    out.publicKeyBase64 = Base64Encode(RawPublicKey(key.get()));
    return out;
}

std::string PublicKeyOf(std::string_view privatePem) {
    auto key = ReadPrivateKey(privatePem);
    return Base64Encode(RawPublicKey(key.get()));
}

std::string Sign(std::string_view privatePem, std::string_view message) {
    auto key = ReadPrivateKey(privatePem);
    MdCtx ctx(EVP_MD_CTX_new());
    std::string sig(kSignatureSize, '\0');
    std::size_t len = sig.size();
    // Ed25519 signs the whole message in one step without a separate digest, hence the null digest
    // and the single EVP_DigestSign call. The result is 64 raw bytes, not base64.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
        len != kSignatureSize)
        throw SignatureError("the package cannot be signed");
    return sig;
}

bool VerifySignature(std::string_view publicKey, std::string_view message, std::string_view signature,
                     std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    auto raw = DecodePublicKey(publicKey);
    if (!raw) return fail("the public key is not base64 of an Ed25519 key");
    std::string sig(signature);
    // A 64-byte input is taken as the raw signature; anything else must be base64 of 64 bytes,
    // which is 88 characters.
    if (sig.size() != kSignatureSize) {
        auto decoded = Base64Decode(signature);
        if (!decoded || decoded->size() != kSignatureSize) return fail("the signature is not 64 bytes");
        sig = *decoded;
    }
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char*>(raw->data()), raw->size()));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return fail("the public key cannot be used");
    int rc = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                              reinterpret_cast<const unsigned char*>(message.data()), message.size());
    // EVP_DigestVerify returns 0 for a wrong signature and a negative value for other failures;
    // both count as a mismatch.
    if (rc != 1) return fail("the signature does not match the package");
    return true;
}

} // namespace kestro::update
