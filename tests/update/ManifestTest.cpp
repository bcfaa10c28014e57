// update.manifest: what the publisher's signature vouches for, read from the server's bytes.
#include "ReleaseFiles.h"
#include "UpdateManifest.h"

#include <gtest/gtest.h>

namespace kestro::update {
namespace {

// 64 lowercase hex characters, the form of a SHA-256 hex digest that the hash fields accept.
const std::string kHashA(64, 'a');
const std::string kHashB(64, 'b');

// Puts the header line in front of a body.
std::string Manifest(const std::string& body) {
    return std::string(kManifestHeader) + "\n" + body;
}

// Known digests of "abc" and of empty input, written in lowercase hex.
TEST(Manifest, Sha256IsTheStandardDigest) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Manifest, ReadsWhatItWritesAndSkipsUnknownKeys) {
    UpdateManifest m;
    m.version = 2.5;
    m.versionText = "2.5";
    m.packageSize = 48213;
    m.packageSha256 = kHashA;
    m.changesSha256 = kHashB;
    // What text() writes must parse back to the same five fields.
    auto back = UpdateManifest::parse(m.text());
    EXPECT_EQ(back.version, 2.5);
    EXPECT_EQ(back.versionText, "2.5");
    EXPECT_EQ(back.packageSize, 48213u);
    EXPECT_EQ(back.packageSha256, kHashA);
    EXPECT_EQ(back.changesSha256, kHashB);

    // CR LF line ends, blanks around values, blank lines and keys of a later format are fine.
    auto other = UpdateManifest::parse(std::string(kManifestHeader) +
                                       "\r\nupdate.zip.size = 7\r\n\r\nsigned-by=lab\r\nversion=3\r\n"
                                       "update.zip.sha256=" + kHashA + "\r\nupdate.txt.sha256=" + kHashB + "\r\n");
    // "version=3" reads as 3.0, and the unknown "signed-by" key is skipped.
    EXPECT_EQ(other.version, 3.0);
    EXPECT_EQ(other.packageSize, 7u);
}

TEST(Manifest, HostileFilesAreRefusedWithOneClearReason) {
    // A body with all four keys but no header line, for the cases to build on.
    const std::string good = "version=2.5\nupdate.zip.size=100\nupdate.zip.sha256=" + kHashA +
                             "\nupdate.txt.sha256=" + kHashB + "\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "файл пуст"},
        {"header only (truncated)", Manifest(""), "нет ключа «version»"},
        {"cut before the hashes", Manifest("version=2.5\nupdate.zip.size=100\n"), "нет ключа «update.zip.sha256»"},
        {"no header", good, "первая строка"},
        {"a later format", "Kestro update manifest 2\n" + good, "первая строка"},
        {"huge", Manifest(good + std::string(kMaxManifestSize, '#')), "больше 65536 байт"},
        {"UTF-16", std::string("\xFF\xFEK\0e\0", 6), "ASCII"},
        {"a NUL byte", Manifest(good + std::string("x=\0\n", 4)), "ASCII"},
        {"a byte order mark", "\xEF\xBB\xBF" + Manifest(good), "ASCII"},
        {"a line without =", Manifest(good + "garbage\n"), "строка 6"},
        {"a key twice", Manifest(good + "version=99\n"), "ключ «version» уже был"},
        {"version not a number", Manifest("version=2,5\n" + good.substr(good.find('\n') + 1)), "версия «2,5»"},
        {"size zero", Manifest("version=2.5\nupdate.zip.size=0\nupdate.zip.sha256=" + kHashA +
                               "\nupdate.txt.sha256=" + kHashB + "\n"),
         "размер пакета «0»"},
        {"size negative", Manifest("version=2.5\nupdate.zip.size=-1\nupdate.zip.sha256=" + kHashA +
                                   "\nupdate.txt.sha256=" + kHashB + "\n"),
         "размер пакета «-1»"},
        {"size above the limit", Manifest("version=2.5\nupdate.zip.size=1073741825\nupdate.zip.sha256=" + kHashA +
                                          "\nupdate.txt.sha256=" + kHashB + "\n"),
         "размер пакета «1073741825»"},
        {"size out of range", Manifest("version=2.5\nupdate.zip.size=99999999999999999999999\nupdate.zip.sha256=" +
                                       kHashA + "\nupdate.txt.sha256=" + kHashB + "\n"),
         "размер пакета"},
        {"a short hash", Manifest("version=2.5\nupdate.zip.size=1\nupdate.zip.sha256=abc\nupdate.txt.sha256=" +
                                  kHashB + "\n"),
         "«update.zip.sha256» не SHA-256"},
        {"an upper-case hash", Manifest("version=2.5\nupdate.zip.size=1\nupdate.zip.sha256=" + kHashA +
                                        "\nupdate.txt.sha256=" + std::string(64, 'B') + "\n"),
         "«update.txt.sha256» не SHA-256"},
    };
    for (const auto& k : cases) {
        try {
            UpdateManifest::parse(k.bytes);
            // ADD_FAILURE records the failure but lets the loop go on to the other cases.
            ADD_FAILURE() << k.what << " was read";
        } catch (const ManifestError& e) {
            std::string why = e.what();
            // rfind at position 0 checks that the message starts with the prefix.
            EXPECT_EQ(why.rfind("Описание версии update.manifest не читается: ", 0), 0u) << k.what << ": " << why;
            EXPECT_NE(why.find(k.reason), std::string::npos) << k.what << ": " << why;
            EXPECT_EQ(why.find('\n'), std::string::npos) << k.what << ": one line";
        }
    }
}

} // namespace
} // namespace kestro::update
