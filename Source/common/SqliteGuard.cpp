/*
 * Guards a connection to an outside SQLite file in three parts that a caller combines.
 * HardenSqlite sets the connection's options and limits. SqliteBudget installs a progress callback
 * that interrupts statements once a step total or a deadline is passed. CheckSqliteSchema compares
 * sqlite_schema with an expected object list and returns the first problem it finds. The budget's
 * deadline and step total are shared by every statement on the connection until the budget object
 * is destroyed.
 */
#include "SqliteGuard.h"

#include "SqliteHandles.h"

namespace kestro {
namespace {

// Check runs once per this many virtual machine steps, so the step total grows in these units and
// a limit is overshot by less than one unit.
constexpr int kStepsPerCheck = 10'000;

std::string Column(sqlite3_stmt* st, int k) {
    const unsigned char* t = sqlite3_column_text(st, k);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, k)))
             : std::string();
}

bool StartsWithWord(const std::string& sql, const char* words) {
    // "CREATE TABLE x" but not "CREATE VIRTUAL TABLE x": letter case and runs of blanks ignored.
    std::string norm;
    // Only the first 64 bytes are normalised. For example, "create\n  table t" becomes "CREATE
    // TABLE T" and matches, while "CREATE VIRTUAL TABLE" does not.
    for (char c : sql.substr(0, 64)) {
        const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        const bool blank = u == ' ' || u == '\t' || u == '\n' || u == '\r';
        if (blank) {
            if (!norm.empty() && norm.back() != ' ') norm += ' ';
        } else {
            norm += u;
        }
    }
    return norm.rfind(words, 0) == 0;
}

} // namespace

// The deadline is fixed here, so it covers the connection's whole life, not each statement
// separately.
SqliteBudget::SqliteBudget(sqlite3* db, SqliteBudgetLimits limits)
    : db_(db), limits_(limits), deadline_(std::chrono::steady_clock::now() + limits.time) {
    sqlite3_progress_handler(db_, kStepsPerCheck, &SqliteBudget::Check, this);
}

SqliteBudget::~SqliteBudget() {
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

int SqliteBudget::Check(void* p) {
    auto* b = static_cast<SqliteBudget*>(p);
    b->steps_ += kStepsPerCheck;
    // exceeded_ never resets, so after one overrun every later statement is interrupted at its
    // first check; a nonzero return makes SQLite abort the running statement.
    b->exceeded_ = b->exceeded_ || b->steps_ > b->limits_.steps || std::chrono::steady_clock::now() > b->deadline_;
    return b->exceeded_ ? 1 : 0;
}

void HardenSqlite(sqlite3* db, int maxValueBytes, bool ownTriggers) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, ownTriggers ? 1 : 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 100'000);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
}

std::string CheckSqliteSchema(sqlite3* db, const std::vector<SqliteSchemaObject>& expected) {
    SqliteStmt st;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &st.h, nullptr) != SQLITE_OK)
        return std::string("its schema cannot be read: ") + sqlite3_errmsg(db);
    // What is wrong with our own objects is said first: a view in place of a table explains the
    // foreign table the original was renamed to.
    std::vector<bool> found(expected.size(), false);
    // Only the first problem of each kind is kept.
    std::string ours, foreign;
    int rc;
    while ((rc = sqlite3_step(st.h)) == SQLITE_ROW) {
        const std::string type = Column(st.h, 0), name = Column(st.h, 1), sql = Column(st.h, 2);
        if (name.rfind("sqlite_autoindex_", 0) == 0 || name == "sqlite_sequence" || name == "sqlite_stat1") continue;
        bool known = false;
        for (std::size_t k = 0; k < expected.size() && !known; ++k) {
            const SqliteSchemaObject& e = expected[k];
            if (e.name != name) continue;
            known = true;
            found[k] = true;
            std::string bad;
            // A virtual table also has type "table", so a table's SQL must also start with CREATE
            // TABLE.
            if (e.type != type)
                bad = "\"" + name + "\" is a " + type + ", not a " + e.type;
            else if (type == "table" && !StartsWithWord(sql, "CREATE TABLE"))
                bad = "\"" + name + "\" is not a plain table";
            else if (!e.sql.empty() && e.sql != sql)
                bad = "the " + type + " \"" + name + "\" is not ours";
            // bad stays empty for a matching object, so ours is filled only by the first mismatch.
            if (ours.empty()) ours = bad;
        }
        if (!known && foreign.empty()) foreign = "a foreign " + type + " \"" + name + "\"";
    }
    if (rc != SQLITE_DONE) return std::string("its schema cannot be read: ") + sqlite3_errmsg(db);
    if (!ours.empty()) return ours;
    // Missing required objects are reported after wrong ones and before foreign ones.
    for (std::size_t k = 0; k < expected.size(); ++k)
        if (!found[k] && expected[k].required) return "no " + expected[k].type + " \"" + expected[k].name + "\"";
    return foreign;
}

} // namespace kestro
