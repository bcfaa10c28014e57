#include "FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <unistd.h>

namespace kestro {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& p) {
    auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

std::optional<std::string> TryReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out;
    char buf[65536];
    while (out.size() < maxBytes && in) {
        std::size_t want = std::min(sizeof buf, maxBytes - out.size());
        in.read(buf, static_cast<std::streamsize>(want));
        out.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return out;
}

std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw FileError("Cannot open file \"" + PathToUtf8(path) + "\". It is a folder.");
    auto data = TryReadFileBytes(path, maxBytes);
    if (!data) throw FileError("Cannot open file \"" + PathToUtf8(path) + "\". " + std::strerror(errno));
    return *data;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::random_device rd;
    auto tmp = path;
    tmp += ".tmp" + std::to_string(rd() % 1000000);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw FileError("Cannot create file \"" + PathToUtf8(path) + "\". " + std::strerror(errno));
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    int saved = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        throw FileError("Cannot write file \"" + PathToUtf8(path) + "\". " + std::strerror(saved));
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        throw FileError("Cannot write file \"" + PathToUtf8(path) + "\". " + ec.message());
    }
}

} // namespace kestro
