// A repeatability table in a hostile SQLite schema: the input is SQL that builds the database
// (views that recurse, missing or renamed columns, NULL, text, infinite values, triggers, ...).
// The reader returns only rows that pass the table's checks, or refuses with a message, within its
// time budget.
#include "calc/MethodsDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Building the database from the input has its own budget, so that slowness found is the reader's.
int BuildBudget(void* p) {
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(p) ? 1 : 0;
}

bool Build(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    if (ok) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        sqlite3_progress_handler(db, 1000, BuildBudget, &deadline);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); // what fails is left out
    }
    sqlite3_close(db);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("fuzz_calc_sqlite_schema_" + std::to_string(getpid()) + ".mdb");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (!Build(file, std::string(reinterpret_cast<const char*>(data), size))) return 0;
    const auto start = std::chrono::steady_clock::now();
    try {
        std::set<std::pair<std::string, std::string>> keys;
        for (const auto& row : kestro::ReadSqliteMethods(file))
            if (!kestro::CheckRepeatabilityRow(row).empty() || !keys.emplace(row.Element, row.Object).second)
                std::abort();
    } catch (const kestro::MethodsDbError&) {
    }
    // The reader gives up after its budget of two seconds; far beyond it, it did not.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) std::abort();
    std::filesystem::remove(file, ec);
    return 0;
}
