/*
 * Checks a file that a library wrote to a temporary path before it replaces the target.
 * HeadAndTail opens the file once and reads at most its first 16 and last 1024 bytes, and
 * IncompleteFileReason tests those for the format's start signature and end marker.
 * CommitWrittenFile removes the temporary file and throws on a bad file, or hands a good one to
 * CommitTemporaryFile, so a truncated write leaves the target untouched.
 */
#include "WrittenFile.h"

#include "FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kestro {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTailBytes = 1024; // a PDF's "%%EOF" is in its last line

// The first and the last bytes of a regular file, or the reason they cannot be read.
bool HeadAndTail(const fs::path& file, std::string& head, std::string& tail, std::uintmax_t& size,
                 std::string& why) {
    // O_NONBLOCK keeps open from blocking on a FIFO or device found at the path; fstat then
    // refuses anything that is not a regular file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) why = "it is not a regular file";
    if (ok) {
        size = static_cast<std::uintmax_t>(st.st_size);
        // For a file shorter than 16 or 1024 bytes the whole file is read, and head and tail then
        // overlap.
        head.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, 16)));
        tail.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kTailBytes)));
        // The tail is read from the offset size minus its length, so it always ends at the file's
        // last byte.
        ok = ::pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
             ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) ==
                 static_cast<ssize_t>(tail.size());
        if (!ok) why = std::strerror(errno);
    }
    ::close(fd);
    return ok;
}

} // namespace

fs::path TemporaryBeside(const fs::path& target) {
    std::random_device rd;
    fs::path tmp = target;
    tmp += ".tmp" + std::to_string(rd() % 1000000);
    return tmp;
}

std::optional<std::string> IncompleteFileReason(const fs::path& file, WrittenFormat format) {
    std::string head, tail, why;
    std::uintmax_t size = 0;
    if (!HeadAndTail(file, head, tail, size, why)) return "it was not written (" + why + ")";
    if (size == 0) return std::string("it is empty: the disk may be full");
    if (format == WrittenFormat::Pdf) {
        if (head.rfind("%PDF-", 0) != 0) return std::string("it is no PDF file");
        // "%%EOF" ends every PDF; only line ends may follow it.
        const auto eof = tail.rfind("%%EOF");
        if (eof == std::string::npos || tail.find_first_not_of("\r\n \t", eof + 5) != std::string::npos)
            return std::string("it ends before its end marker: the disk may be full");
    } else {
        static const std::string signature("\x89PNG\r\n\x1a\n", 8);
        // A whole PNG ends with an empty IEND chunk: a zero length, the chunk type and its fixed
        // CRC, 12 bytes in all.
        static const std::string iend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
        if (head.rfind(signature, 0) != 0) return std::string("it is no PNG file");
        if (tail.size() < iend.size() || tail.compare(tail.size() - iend.size(), iend.size(), iend) != 0)
            return std::string("it ends before its end marker: the disk may be full");
    }
    return std::nullopt;
}

void CommitWrittenFile(const fs::path& written, const fs::path& target, WrittenFormat format) {
    auto fail = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(written, ec);
        throw FileError("Cannot write file \"" + PathToUtf8(target) + "\": " + why + ".");
    };
    if (auto why = IncompleteFileReason(written, format)) fail(*why);
    // What the library wrote may still wait in the page cache: a full disk can show only now.
    CommitTemporaryFile(written, target);
}

} // namespace kestro
