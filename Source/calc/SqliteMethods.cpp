// The repeatability table as an SQLite database.
#include "MethodsColumns.h"
#include "MethodsDatabase.h"
#include "common/FileIO.h"
#include "common/SqliteGuard.h"
#include "common/WrittenFile.h"
#include "common/SqliteHandles.h"

#include <system_error>

namespace kestro {
namespace {

// Names every column of kColumns in order, so result column k is kColumns[k]. The reader relies on
// this: 0 and 1 are text, 2..14 are numbers.
std::string SelectText() {
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < methodsdb::kColumns.size(); ++k)
        sql += (k ? ", \"" : "\"") + std::string(methodsdb::kColumns[k]) + "\"";
    return sql + " FROM \"" + methodsdb::kTable + "\"";
}

// SQLite's own message is appended only when a handle is passed. Errors found by the checks here
// pass nullptr, because an earlier SQLite message would mislead.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, sqlite3* db) {
    std::string msg = file.string() + ": " + what;
    if (db) msg += ": " + std::string(sqlite3_errmsg(db));
    throw MethodsDbError(msg);
}

// A table of a few dozen rows reads in milliseconds; a hostile file is stopped by the budget.
constexpr int kMaxValueBytes = 64 * 1024; // the longest text or blob a cell may hold

// The byte count is read after the text, so the copy is exact even with zero bytes inside. A NULL
// cell gives an empty string.
std::string CellText(sqlite3_stmt* st, int k) {
    const unsigned char* t = sqlite3_column_text(st, k);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, k)))
             : std::string();
}

} // namespace

// Opens the file read-only and limits the size of each value and the work spent. It checks every
// cell's type before taking it, and finally validates the whole set with CheckRepeatabilityRows.
std::vector<RepeatabilityRow> ReadSqliteMethods(const std::filesystem::path& file, const WorkBudget& limits) {
    SqliteDb db;
    // The handle goes to Fail even when opening fails, because SQLite usually still returns one
    // that carries the error text.
    if (sqlite3_open_v2(file.c_str(), &db.h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        Fail(file, "cannot open the repeatability table", db.h);
    HardenSqlite(db.h, kMaxValueBytes);
    SqliteBudget budget(db.h, limits);
    // When the work budget ran out, a failed prepare or step is reported as too slow instead of
    // with SQLite's error text.
    auto failRead = [&](const std::string& what) {
        if (budget.exceeded())
            Fail(file, "reading table \"methods\" takes too long (a table of this kind reads at once)",
                 nullptr);
        Fail(file, what, db.h);
    };
    SqliteStmt st;
    if (sqlite3_prepare_v2(db.h, SelectText().c_str(), -1, &st.h, nullptr) != SQLITE_OK)
        failRead("no usable table \"methods\"");
    std::vector<RepeatabilityRow> rows;
    int rc;
    while ((rc = sqlite3_step(st.h)) == SQLITE_ROW) {
        // This check runs before each new row, so a file with more rows than kMaxRows fails rather
        // than loading.
        if (rows.size() >= methodsdb::kMaxRows) Fail(file, "too many rows in table \"methods\"", nullptr);
        const std::string row = "row " + std::to_string(rows.size() + 1) + ": ";
        RepeatabilityRow r;
        // Element and Object accept integers too; sqlite3_column_text turns them into text. Any
        // other type fails, naming the column.
        for (int k = 0; k < 2; ++k) {
            const int type = sqlite3_column_type(st.h, k);
            if (type != SQLITE_TEXT && type != SQLITE_INTEGER)
                Fail(file, row + "\"" + methodsdb::kColumns[static_cast<std::size_t>(k)] + "\" is not a text",
                     nullptr);
        }
        r.Element = CellText(st.h, 0);
        r.Object = CellText(st.h, 1);
        // Columns 2..14 are thirteen numbers, as many as c, d and delta hold together. NULL is
        // reported as empty; other text is quoted in the message.
        for (int k = 2; k < 15; ++k) {
            const int type = sqlite3_column_type(st.h, k);
            if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
                Fail(file,
                     row + "\"" + methodsdb::kColumns[static_cast<std::size_t>(k)] + "\" is " +
                         (type == SQLITE_NULL ? "empty" : "not a number: \"" + CellText(st.h, k) + "\""),
                     nullptr);
            methodsdb::SetNumber(r, k, sqlite3_column_double(st.h, k));
        }
        rows.push_back(std::move(r));
    }
    // A step that ended other than with SQLITE_DONE (an interrupt or a damaged file) fails after
    // the rows read so far.
    if (rc != SQLITE_DONE) failRead("cannot read table \"methods\"");
    CheckRepeatabilityRows(rows, file);
    return rows;
}

void WriteSqliteMethods(const std::filesystem::path& file, const std::vector<RepeatabilityRow>& rows) {
    // Built in a temporary file beside the target and renamed into place. On any failure (a full
    // disk) the temporary file is removed; one that a killed program left is removed by the next
    // write once it is stale.
    RemoveStaleTemporariesOf(file);
    const std::filesystem::path tmp = TemporaryBeside(file);
    try {
        SqliteDb db;
        if (sqlite3_open_v2(tmp.c_str(), &db.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                            nullptr) != SQLITE_OK)
            Fail(file, "cannot create the repeatability table", db.h);
        // No rollback journal: an unfinished temporary file is thrown away whole.
        if (sqlite3_exec(db.h, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(file, "cannot create the repeatability table", db.h);
        // Every column is NOT NULL. The primary key on (Element, Object) makes a second row with
        // the same pair fail with "cannot insert".
        std::string create = "CREATE TABLE \"methods\" (\"Element\" TEXT NOT NULL, \"Object\" TEXT NOT NULL";
        for (std::size_t k = 2; k < methodsdb::kColumns.size(); ++k)
            create += ", \"" + std::string(methodsdb::kColumns[k]) + "\" REAL NOT NULL";
        create += ", PRIMARY KEY (\"Element\", \"Object\"));";
        // All inserts run in one transaction, committed at the end.
        if (sqlite3_exec(db.h, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db.h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(file, "cannot create table \"methods\"", db.h);
        std::string insert = "INSERT INTO \"methods\" VALUES (?";
        for (std::size_t k = 1; k < methodsdb::kColumns.size(); ++k)
            insert += ", ?";
        insert += ")";
        SqliteStmt st;
        if (sqlite3_prepare_v2(db.h, insert.c_str(), -1, &st.h, nullptr) != SQLITE_OK)
            Fail(file, "cannot prepare the insert", db.h);
        for (const auto& r : rows) {
            // The one prepared statement is reset and rebound for each row. SQLITE_TRANSIENT makes
            // SQLite copy the strings.
            sqlite3_reset(st.h);
            sqlite3_bind_text(st.h, 1, r.Element.c_str(), static_cast<int>(r.Element.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st.h, 2, r.Object.c_str(), static_cast<int>(r.Object.size()), SQLITE_TRANSIENT);
            // SQLite parameters count from 1, so column k is bound at k + 1.
            for (int k = 2; k < 15; ++k)
                sqlite3_bind_double(st.h, k + 1, methodsdb::GetNumber(r, k));
            if (sqlite3_step(st.h) != SQLITE_DONE) Fail(file, "cannot insert " + r.Element + " / " + r.Object, db.h);
        }
        if (sqlite3_exec(db.h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(file, "cannot commit the table", db.h);
    } catch (...) {
        // The handle is closed before this handler runs, because locals of the try block are
        // destroyed first. The error_code overload keeps a failed removal from replacing the
        // exception being rethrown.
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        throw;
    }
    // The bytes are on the disk before the rename, so the old table is never replaced by a cut one.
    try {
        // A FileError from the rename is rethrown as MethodsDbError with the target's name.
        CommitTemporaryFile(tmp, file);
    } catch (const FileError& e) {
        throw MethodsDbError(file.string() + ": cannot replace the repeatability table: " + e.what());
    }
}

} // namespace kestro
