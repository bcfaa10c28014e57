#pragma once
// Whole-file reading and atomic writing. A write goes to a temporary file beside the target
// and is renamed into place, so a crash never leaves a half-written file where a good one was.
// Readers take regular files only: a named pipe would block for ever and a device such as
// /dev/zero never ends, so both are refused before anything is read.
#include <cstddef>
#include <cstdint>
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

// Reads at most maxBytes from the start of the file. Throws FileError when it cannot be opened
// or is not a regular file.
std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes = SIZE_MAX);
// The whole file, which must not hold more than maxBytes: a larger one throws FileError naming
// the limit, after reading no more than one byte past it.
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);
// ReadWholeFile for a text file written by hand: bytes that are no text (empty, UTF-16, binary)
// throw FileError saying so (see NotTextReason).
std::string ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes);
// Like ReadFileBytes, but a missing, unreadable or special file gives nothing.
std::optional<std::string> TryReadFileBytes(const std::filesystem::path& path,
                                            std::size_t maxBytes = SIZE_MAX);
enum class AtomicWrite {
    // Temporary files that an earlier, interrupted write of the same target left behind are
    // removed first, and the data is on the disk before the rename.
    Durable,
    // A working copy of what a durably written file holds as well: earlier temporary files are
    // removed, but no wait for the disk. A crash may lose the copy, never the file.
    WorkingCopy,
    // Many files into a folder that was just emptied (unpacking working copies that the archive
    // still holds): no look for earlier temporary files (a scan of the folder for each file made
    // unpacking quadratic) and no wait for the disk.
    IntoFreshFolder,
};

// Throws FileError (with the system's reason) when the file cannot be written.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         AtomicWrite how = AtomicWrite::Durable);
inline void WriteWorkingCopy(const std::filesystem::path& path, std::string_view bytes) {
    WriteFileAtomically(path, bytes, AtomicWrite::WorkingCopy);
}

// Puts a finished temporary file (written beside `target` by a library) in place: waits for it to
// be on the disk, then renames it. On failure removes it and throws FileError naming `target`.
void CommitTemporaryFile(const std::filesystem::path& temporary, const std::filesystem::path& target);
// Removes temporary files of earlier, interrupted writes of `target` that are at least a minute old.
void RemoveStaleTemporariesOf(const std::filesystem::path& target);

// Throws FileError, as WriteFileAtomically would, when `path` cannot be written (its folder is
// missing or read-only, or it names a folder). Leaves nothing behind.
void CheckCanWrite(const std::filesystem::path& path);

// The temporary files of WriteFileAtomically are named "<target name>.tmp" followed by digits.
bool IsAtomicWriteTemporary(std::string_view fileName);
// Removes such files directly in `folder` that were last written at least a minute ago (a write
// in progress is younger). Returns how many were removed; a folder that cannot be listed gives 0.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// "4 MiB", "64 KiB" or "1000 bytes": a size limit as messages state it.
std::string FormatByteSize(std::size_t bytes);

// Paths from and to UTF-8 text, whatever the locale.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& p);

} // namespace kestro
