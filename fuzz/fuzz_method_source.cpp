// The readable source of a method (`kestro method build`): any text is refused with the section
// and key at fault, or builds a record that lies within the record's ranges and shows back as a
// source that builds the same record.
#include "method/MethodCheck.h"
#include "method/MethodSource.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestro;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    MethodWithSettings built;
    try {
        built = MethodFromSource(IniFile::parse(text));
    } catch (const MethodSourceError&) {
        return 0;
    }
    if (!MethodRecordProblem(built.method).empty()) std::abort();
    MethodWithSettings again = MethodFromSource(MethodToSource(built.method, built.extra));
    if (std::memcmp(&again.method, &built.method, TMethodRec::kSize) != 0) std::abort();
    return 0;
}
