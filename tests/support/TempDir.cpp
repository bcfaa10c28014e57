/*
 * Makes a uniquely named folder under the system temporary directory for one test and deletes it
 * with everything in it on destruction. The helpers join names under it, write and read files, and
 * create a named pipe or a link to /dev/zero inside it.
 */
#include "TempDir.h"

#include "common/FileIO.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace kestro::test {

TempDir::TempDir() {
    // mkdtemp rewrites the trailing six X's in place, so the template must be a writable buffer
    // ending in them; std::string::data() gives one.
    std::string tmpl = (std::filesystem::temp_directory_path() / "kestro-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights go back on the top folder first, in case a test took them away. The error_code
    // overloads keep the destructor from throwing when removal fails.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::operator/(std::string_view name) const {
    return path_ / PathFromUtf8(name);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const {
    auto p = *this / name;
    // Parent folders are made so nested names such as "release/update.txt" work; existing folders
    // are no error.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempDir::read(std::string_view name) const {
    return ReadFileBytes(*this / name);
}

std::filesystem::path TempDir::namedPipe(std::string_view name) const {
    auto p = *this / name;
    if (mkfifo(p.c_str(), 0600) != 0) throw std::runtime_error("cannot make a named pipe");
    return p;
}

std::filesystem::path TempDir::endlessDevice(std::string_view name) const {
    auto p = *this / name;
    // Reading through this link never reaches an end of file.
    std::filesystem::create_symlink("/dev/zero", p);
    return p;
}

} // namespace kestro::test
