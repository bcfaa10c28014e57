#pragma once
// Opening an SQLite file that came from outside (a table a lab copied in, a journal anyone could
// have edited): its schema may run no function of ours, change nothing on its own (no foreign
// trigger), attach no other file, and no statement may run past a budget of time and work. A
// hostile file (a view that recurses for ever, a join of huge tables) is interrupted and refused
// instead of hanging the program or taking all its memory.
#include "WorkBudget.h"

#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

namespace kestro {

using SqliteBudgetLimits = WorkBudget;

// Installed on one connection for as long as it lives: every statement counts against it.
class SqliteBudget {
public:
    SqliteBudget(sqlite3* db, SqliteBudgetLimits limits = {});
    ~SqliteBudget();
    SqliteBudget(const SqliteBudget&) = delete;
    SqliteBudget& operator=(const SqliteBudget&) = delete;
    // True once a statement was interrupted for going past the budget.
    bool exceeded() const { return exceeded_; }

private:
    static int Check(void* self);
    sqlite3* db_;
    SqliteBudgetLimits limits_;
    std::chrono::steady_clock::time_point deadline_;
    long long steps_ = 0;
    bool exceeded_ = false;
};

// The hardening every connection to an outside file gets: defensive mode, untrusted schema,
// double-quoted names never taken as texts, no attached files, values at most maxValueBytes.
// Triggers stay enabled only when `ownTriggers` (the caller checks the schema, ours alone).
void HardenSqlite(sqlite3* db, int maxValueBytes, bool ownTriggers = false);

// One object of a schema we expect: its type ("table", "index", "trigger", "view"), name, and,
// when not empty, its exact SQL text (triggers: nothing but our own may run); an object that is
// not required may be missing.
struct SqliteSchemaObject {
    std::string type;
    std::string name;
    std::string sql;
    bool required = true;
};

// Compares the file's schema (sqlite_schema) with what we expect. Empty when it matches; else
// one line saying what is wrong ("\"entries\" is a view, not a table", "a foreign trigger
// \"x\""). Objects SQLite makes itself (sqlite_autoindex_*, sqlite_sequence) are allowed.
std::string CheckSqliteSchema(sqlite3* db, const std::vector<SqliteSchemaObject>& expected);

} // namespace kestro
