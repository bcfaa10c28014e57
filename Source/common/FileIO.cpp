/*
 * Reads and writes whole files through POSIX calls and reports failures as FileError with the path
 * and a reason. Reads open with O_NONBLOCK, check that the opened object is a regular file and
 * stop at a byte limit. Writes go to a temporary beside the target and are then renamed over it.
 * The temporary is preferably an unnamed O_TMPFILE file linked to a name once complete, otherwise
 * a randomly numbered .tmp file. Leftover temporaries older than a minute are removed before a
 * write to the same target, or by RemoveStaleTemporaries.
 */
#include "FileIO.h"

#include "TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kestro {

namespace fs = std::filesystem;

namespace {

// A temporary file younger than this may belong to a write in progress.
constexpr auto kStaleAge = std::chrono::minutes(1);

// Owns one descriptor and closes it on destruction; release() hands it over without closing, so
// that WriteFileAtomically can check the result of close itself.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string NotRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) return "It is a folder.";
    if (S_ISFIFO(mode)) return "It is a named pipe, not a file.";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "It is a device, not a file.";
    if (S_ISSOCK(mode)) return "It is a socket, not a file.";
    return "It is not a regular file.";
}

// Reads up to maxBytes of a regular file. On failure returns nothing and sets `why`; a file whose
// size is above refuseAbove fails at once, unread.
std::optional<std::string> ReadRegular(const fs::path& path, std::size_t maxBytes, std::string& why,
                                       std::size_t refuseAbove = SIZE_MAX) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer; it is refused below.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // fstat on the open descriptor checks the object actually opened, not whatever the path names
    // a moment later.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        why = NotRegularReason(st.st_mode);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(std::max<off_t>(st.st_size, 0)) > refuseAbove) {
        why = "It is larger than " + FormatByteSize(refuseAbove) + ".";
        return std::nullopt;
    }
    std::string out;
    // The reservation is only a hint; the loop stops at end of file or at maxBytes, so a longer
    // file is cut off here without error.
    out.reserve(std::min(maxBytes, static_cast<std::size_t>(std::max<off_t>(st.st_size, 0))));
    char buf[65536];
    while (out.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buf, maxBytes - out.size());
        const ssize_t n = ::read(fd.get(), buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

[[noreturn]] void CannotOpen(const fs::path& path, const std::string& why) {
    throw FileError("Cannot open file \"" + PathToUtf8(path) + "\". " + why);
}

} // namespace

fs::path PathFromUtf8(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const fs::path& p) {
    auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

// Examples: 2048 gives "2 KiB", 1048576 gives "1 MiB", and 1536 gives "1536 bytes" since it is no
// whole number of KiB.
std::string FormatByteSize(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = kKiB * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::string> TryReadFileBytes(const fs::path& path, std::size_t maxBytes) {
    std::string why;
    return ReadRegular(path, maxBytes, why);
}

std::string ReadFileBytes(const fs::path& path, std::size_t maxBytes) {
    std::string why;
    auto data = ReadRegular(path, maxBytes, why);
    if (!data) CannotOpen(path, why);
    return std::move(*data);
}

std::string ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    // One byte past the limit tells a file that grew after its size was taken.
    std::string why;
    // Example: with maxBytes 1 MiB, a file already above that size is refused unread, and reading
    // 1 MiB + 1 bytes means it grew since, which fails the same way. SIZE_MAX is passed as it
    // stands because adding 1 would wrap to 0.
    auto data = ReadRegular(path, maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1, why, maxBytes);
    if (data && data->size() > maxBytes) why = "It is larger than " + FormatByteSize(maxBytes) + ".";
    if (!data || data->size() > maxBytes) CannotOpen(path, why);
    return std::move(*data);
}

std::string ReadTextFile(const fs::path& path, std::size_t maxBytes) {
    std::string data = ReadWholeFile(path, maxBytes);
    if (auto why = NotTextReason(data))
        throw FileError("File \"" + PathToUtf8(path) + "\" is no text file: " + *why + ".");
    return data;
}

void RemoveStaleTemporariesOf(const fs::path& target) {
    std::error_code ec;
    // Only names that start with the target's file name plus .tmp and are shaped like a temporary
    // are candidates; errors in listing, timing or removal are ignored.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = PathToUtf8(target.filename()) + ".tmp";
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathToUtf8(it->path().filename());
        if (name.rfind(prefix, 0) != 0 || !IsAtomicWriteTemporary(name)) continue;
        std::error_code e2;
        const auto written = fs::last_write_time(it->path(), e2);
        if (!e2 && now - written >= kStaleAge) fs::remove(it->path(), e2);
    }
}

void CommitTemporaryFile(const fs::path& temporary, const fs::path& target) {
    auto fail = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(temporary, ec);
        throw FileError("Cannot write file \"" + PathToUtf8(target) + "\". " + why);
    };
    // The temporary is reopened only to fsync it, so its contents reach the disk before the rename
    // publishes them; any failure removes the temporary.
    Fd fd(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(std::strerror(errno));
    if (::fsync(fd.get()) != 0) fail(std::strerror(errno));
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) fail(ec.message());
}

bool IsAtomicWriteTemporary(std::string_view name) {
    // Example: "data.kst.tmp42" matches, while ".tmp42" (nothing before), "data.tmp" (no digits)
    // and "data.tmp1234567" (seven digits) do not. Six digits cover every suffix that rd() %
    // 1000000 can give.
    const auto dot = name.rfind(".tmp");
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view digits = name.substr(dot + 4);
    if (digits.empty() || digits.size() > 6) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

int RemoveStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        // Unlike RemoveStaleTemporariesOf, this removes such files for any target in the folder
        // and counts those removed.
        if (!it->is_regular_file(e2) || !IsAtomicWriteTemporary(PathToUtf8(it->path().filename()))) continue;
        const auto written = fs::last_write_time(it->path(), e2);
        if (!e2 && now - written >= kStaleAge && fs::remove(it->path(), e2)) ++removed;
    }
    return removed;
}

namespace {

// Creates a new temporary file beside `path`; throws FileError naming `path` when it cannot.
Fd CreateTemporary(const fs::path& path, fs::path& tmp) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw FileError("Cannot create file \"" + PathToUtf8(path) + "\". It is a folder.");
    std::random_device rd;
    int raw = -1;
    // O_EXCL makes an existing name fail with EEXIST, which retries with a new number up to 100
    // times; any other error stops at once and its errno goes into the message.
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        tmp = path;
        tmp += ".tmp" + std::to_string(rd() % 1000000);
        raw = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) throw FileError("Cannot create file \"" + PathToUtf8(path) + "\". " + std::strerror(errno));
    return Fd(raw);
}

} // namespace

void CheckCanWrite(const fs::path& path) {
    fs::path tmp;
    { Fd fd = CreateTemporary(path, tmp); }
    std::error_code ec;
    fs::remove(tmp, ec);
}

namespace {

// Writes all bytes; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes would otherwise repeat without end, so it counts as ENOSPC.
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The file written without a name first (O_TMPFILE): a program killed while writing leaves
// nothing behind. Named beside the target only once complete. False when the file system cannot
// do this (then the caller writes a named temporary file); throws FileError for a write failure.
bool WriteUnnamed(const fs::path& path, std::string_view bytes, AtomicWrite how, fs::path& tmp) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // O_TMPFILE on the folder creates a file with no name; if the open fails, for instance on a
    // file system without this support, false is returned before anything is written.
    Fd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0) return false;
    int saved = WriteAll(fd.get(), bytes);
    if (saved == 0 && how == AtomicWrite::Durable && ::fsync(fd.get()) != 0) saved = errno;
    if (saved != 0) throw FileError("Cannot write file \"" + PathToUtf8(path) + "\". " + std::strerror(saved));
    // linkat with AT_SYMLINK_FOLLOW on the /proc/self/fd entry gives the unnamed file a name; the
    // descriptor closes on return, after the name exists.
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path;
        tmp += ".tmp" + std::to_string(rd() % 1000000);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        // A link failure other than a taken name returns false, and the caller writes the bytes a
        // second time through a named temporary.
        if (errno != EEXIST) return false;
    }
    return false;
}

} // namespace

void WriteFileAtomically(const fs::path& path, std::string_view bytes, AtomicWrite how) {
    // IntoFreshFolder skips the scan of the folder for stale temporaries.
    if (how != AtomicWrite::IntoFreshFolder) RemoveStaleTemporariesOf(path);
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw FileError("Cannot create file \"" + PathToUtf8(path) + "\". It is a folder.");
    fs::path tmp;
    if (!WriteUnnamed(path, bytes, how, tmp)) {
        Fd fd = CreateTemporary(path, tmp);
        int saved = WriteAll(fd.get(), bytes);
        if (saved == 0 && how == AtomicWrite::Durable && ::fsync(fd.get()) != 0) saved = errno;
        // close can report a deferred write error, so its result counts as a failure when nothing
        // failed before.
        if (::close(fd.release()) != 0 && saved == 0) saved = errno;
        if (saved != 0) {
            fs::remove(tmp, ec);
            throw FileError("Cannot write file \"" + PathToUtf8(path) + "\". " + std::strerror(saved));
        }
    }
    // rename replaces the target in one step, so readers see either the old file or the complete
    // new one.
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw FileError("Cannot write file \"" + PathToUtf8(path) + "\". " + ec.message());
    }
}

} // namespace kestro
