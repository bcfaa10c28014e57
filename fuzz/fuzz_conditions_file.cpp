// The conditions of a verification ("kestro verify --conditions FILE", and "if.dat" of a working
// folder or bundle): any bytes give conditions with real dates and finite numbers, or a FormatError.
#include "common/ByteReader.h"
#include "verification/WorkingFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)ConditionsFromIfDat(bytes);
    try {
        const ConditionsFile c = ParseConditionsFile(bytes);
        for (const auto& d : c.conditions.dates)
            if (!d) std::abort();
        for (double v : {c.conditions.temperature, c.conditions.pressure, c.conditions.humidity})
            if (!std::isfinite(v)) std::abort();
    } catch (const FormatError&) {
    }
    return 0;
}
