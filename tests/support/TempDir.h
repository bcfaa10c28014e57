#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <string_view>

namespace kestro::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const;
    // Writes a file (creating folders) and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;
    // Special files for the hostile cases of a reader: a named pipe nobody writes to, and a link to
    // /dev/zero (a device that never ends). Throw when they cannot be made.
    std::filesystem::path namedPipe(std::string_view name) const;
    std::filesystem::path endlessDevice(std::string_view name) const;

private:
    std::filesystem::path path_;
};

} // namespace kestro::test
