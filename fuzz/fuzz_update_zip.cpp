// Update zips: any bytes are listed and extracted, or refused with PackageError; every accepted
// name stays inside the target folder, and nothing is ever written beside it.
#include "PackageExtractor.h"
#include "ZipEntryName.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Aborts unless the path stays inside its root: no leading slash, no backslash, and no ".", ".."
// or empty component; an empty path passes.
void CheckInside(const kestro::update::EntryPath& p) {
    const auto& r = p.relative;
    if (!r.empty() && r.front() == '/') std::abort();
    if (r.find('\\') != std::string::npos) std::abort();
    std::size_t start = 0;
    // The loop runs while start <= size so that the part after the last slash is checked too: "a/"
    // ends with an empty part and aborts, while "a/b" gives "a" and "b".
    while (start <= r.size()) {
        auto pos = r.find('/', start);
        if (pos == std::string::npos) pos = r.size();
        auto part = std::string_view(r).substr(start, pos - start);
        if (part == ".." || part == "." || (part.empty() && !r.empty())) std::abort();
        start = pos + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro::update;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The whole input is also tried as one entry name.
    if (auto p = SafeEntryPath(bytes)) CheckInside(*p);
    PackageLimits limits;
    limits.maxEntries = 1000;
    limits.maxTotalBytes = 64ull << 20;
    try {
        // A refused listing ends the run before anything is written to disk.
        for (const auto& e : ListPackage(bytes, limits))
            CheckInside(e.path);
    } catch (const PackageError&) {
        return 0;
    }
    namespace fs = std::filesystem;
    static const fs::path root = fs::temp_directory_path() / ("fuzz_update_zip_" + std::to_string(getpid()));
    const fs::path target = root / "program";
    std::error_code ec;
    // The root is cleared first, so files from an earlier input are not counted against this one.
    fs::remove_all(root, ec);
    fs::create_directories(root);
    try {
        (void)ExtractPackage(bytes, target, limits);
    } catch (const PackageError&) {
    }
    // Whatever was written lies inside the target folder.
    for (const auto& e : fs::directory_iterator(root))
        if (e.path() != target) std::abort();
    // Any symlink under the root aborts; the error_code form ends the walk on an error instead of
    // throwing.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_symlink()) std::abort();
    fs::remove_all(root, ec);
    return 0;
}
