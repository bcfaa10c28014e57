// Update zips: any bytes are listed or refused with PackageError; every accepted name stays
// inside the target folder.
#include "PackageExtractor.h"
#include "ZipEntryName.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void CheckInside(const kestro::update::EntryPath& p) {
    const auto& r = p.relative;
    if (!r.empty() && r.front() == '/') std::abort();
    if (r.find('\\') != std::string::npos) std::abort();
    std::size_t start = 0;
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
    if (auto p = SafeEntryPath(bytes)) CheckInside(*p);
    try {
        PackageLimits limits;
        limits.maxEntries = 1000;
        for (const auto& e : ListPackage(bytes, limits))
            CheckInside(e.path);
    } catch (const PackageError&) {
    }
    return 0;
}
