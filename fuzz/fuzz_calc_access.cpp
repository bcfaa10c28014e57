// A legacy Access "methods.mdb": any bytes give rows or a message, never a crash.
#include "calc/MethodsDatabase.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the path is built once; the process id keeps parallel fuzzing processes apart.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_calc_access_" + std::to_string(getpid()) + ".mdb");
    {
        // The scope closes the stream, flushing the bytes before the file is read.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        (void)kestro::ReadAccessMethods(file);
    } catch (const kestro::MethodsDbError&) {
    }
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
