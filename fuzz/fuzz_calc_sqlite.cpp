// A "methods.mdb" that claims to be SQLite: any bytes give rows or a message, never a crash.
#include "calc/MethodsDatabase.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_calc_sqlite_" + std::to_string(getpid()) + ".mdb");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The reader's own code with a budget a tenth of the program's: a hostile schema (a view that
    // never ends) is refused as soon, and the fuzzer spends its time on new inputs.
    try {
        (void)kestro::ReadSqliteMethods(file, kestro::WorkBudget{std::chrono::milliseconds(200), 5000000});
    } catch (const kestro::MethodsDbError&) {
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
