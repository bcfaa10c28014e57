// The repeatability table source: any bytes either parse or fail with a message; what parses
// prints back to text that parses to the same rows.
#include "calc/MethodsDatabase.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto rows = kestro::ParseMethodsCsv(text);
        if (kestro::ParseMethodsCsv(kestro::FormatMethodsCsv(rows)) != rows) std::abort();
    } catch (const kestro::MethodsDbError&) {
    }
    return 0;
}
