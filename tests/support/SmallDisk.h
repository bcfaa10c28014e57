#pragma once
// A small file system of its own (tmpfs) in a temporary folder, for the full-disk cases of a
// writer: fill() leaves no room, so the next write fails as it would on a full disk. Mounting
// needs root (as the tests and CI run); where it cannot be made, mounted() is false and the test
// says so and is skipped.
#include "TempDir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace kestro::test {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes = 1 << 20) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; } // when not mounted
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(std::string_view name) const { return dir_ / name; }
    std::filesystem::path write(std::string_view name, std::string_view bytes) const { return dir_.write(name, bytes); }

    // Takes every free byte with a file of its own (removed by free()).
    void fill() const {
        const int fd = ::open((dir_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        static const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    void free() const {
        std::error_code ec;
        std::filesystem::remove(dir_ / ".filler", ec);
    }

private:
    TempDir dir_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace kestro::test

// In a GoogleTest test: skips it, saying why, when the disk cannot be made.
#define KESTRO_NEED_SMALL_DISK(disk)                                                                             \
    if (!(disk).mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here: " << (disk).why()
