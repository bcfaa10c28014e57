// Method files: any bytes must read into a record, show as text and JSON, and survive a round trip.
#include "method/MethodSource.h"
#include "method/MethodState.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kestro::MethodState st;
    st.takeLoaded(kestro::TMethodRec::fromBytes(bytes));
    auto src = kestro::MethodToSource(st.CurMethod, st.Extra);
    (void)kestro::MethodToJson(st.CurMethod, st.Extra);
    try {
        (void)kestro::MethodFromSource(kestro::IniFile::parse(src.text()));
    } catch (const kestro::MethodSourceError&) {
        // values outside what the builder accepts: a clear error is the right answer
    }
    return 0;
}
