#pragma once
// Whole-file reading and atomic writing. A write goes to a temporary file beside the target
// and is renamed into place, so a crash never leaves a half-written file where a good one was.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestro {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads at most maxBytes from the start of the file. Throws FileError when it cannot be opened.
std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes = SIZE_MAX);
// Like ReadFileBytes, but a missing or unreadable file gives nothing.
std::optional<std::string> TryReadFileBytes(const std::filesystem::path& path,
                                            std::size_t maxBytes = SIZE_MAX);
// Throws FileError (with the system's reason) when the file cannot be written.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Paths from and to UTF-8 text, whatever the locale.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& p);

} // namespace kestro
