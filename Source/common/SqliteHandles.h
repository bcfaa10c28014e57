#pragma once
// An SQLite connection and statement that close themselves.
#include <sqlite3.h>

namespace kestro {

struct SqliteDb {
    sqlite3* h = nullptr;
    SqliteDb() = default;
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;
    ~SqliteDb() { sqlite3_close(h); }
};

struct SqliteStmt {
    sqlite3_stmt* h = nullptr;
    SqliteStmt() = default;
    SqliteStmt(const SqliteStmt&) = delete;
    SqliteStmt& operator=(const SqliteStmt&) = delete;
    ~SqliteStmt() { sqlite3_finalize(h); }
};

} // namespace kestro
