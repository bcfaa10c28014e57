// update.manifest: any bytes give a manifest or a ManifestError; a manifest read back from its
// own text is the same manifest.
#include "UpdateManifest.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro::update;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        auto m = UpdateManifest::parse(bytes);
        if (m.packageSize == 0 || m.packageSha256.size() != 64 || m.changesSha256.size() != 64) std::abort();
        auto again = UpdateManifest::parse(m.text());
        if (again.version != m.version || again.packageSize != m.packageSize ||
            again.packageSha256 != m.packageSha256 || again.changesSha256 != m.changesSha256)
            std::abort();
    } catch (const ManifestError&) {
    }
    return 0;
}
