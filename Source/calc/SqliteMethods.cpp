// The repeatability table as an SQLite database.
#include "MethodsColumns.h"
#include "MethodsDatabase.h"
#include "common/SqliteHandles.h"

#include <system_error>

namespace kestro {
namespace {

std::string SelectText() {
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < methodsdb::kColumns.size(); ++k)
        sql += (k ? ", \"" : "\"") + std::string(methodsdb::kColumns[k]) + "\"";
    return sql + " FROM \"" + methodsdb::kTable + "\"";
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, sqlite3* db) {
    std::string msg = file.string() + ": " + what;
    if (db) msg += ": " + std::string(sqlite3_errmsg(db));
    throw MethodsDbError(msg);
}

} // namespace

std::vector<RepeatabilityRow> ReadSqliteMethods(const std::filesystem::path& file) {
    SqliteDb db;
    if (sqlite3_open_v2(file.c_str(), &db.h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        Fail(file, "cannot open the repeatability table", db.h);
    SqliteStmt st;
    if (sqlite3_prepare_v2(db.h, SelectText().c_str(), -1, &st.h, nullptr) != SQLITE_OK)
        Fail(file, "no usable table \"methods\"", db.h);
    std::vector<RepeatabilityRow> rows;
    int rc;
    while ((rc = sqlite3_step(st.h)) == SQLITE_ROW) {
        if (rows.size() >= methodsdb::kMaxRows) Fail(file, "too many rows in table \"methods\"", nullptr);
        RepeatabilityRow r;
        auto text = [&](int k) {
            const unsigned char* t = sqlite3_column_text(st.h, k);
            return t ? std::string(reinterpret_cast<const char*>(t),
                                   static_cast<std::size_t>(sqlite3_column_bytes(st.h, k)))
                     : std::string();
        };
        r.Element = text(0);
        r.Object = text(1);
        for (int k = 2; k < 15; ++k)
            methodsdb::SetNumber(r, k, sqlite3_column_double(st.h, k)); // NULL reads as 0
        rows.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) Fail(file, "cannot read table \"methods\"", db.h);
    return rows;
}

void WriteSqliteMethods(const std::filesystem::path& file, const std::vector<RepeatabilityRow>& rows) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    {
        SqliteDb db;
        if (sqlite3_open_v2(tmp.c_str(), &db.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            Fail(tmp, "cannot create the repeatability table", db.h);
        std::string create = "CREATE TABLE \"methods\" (\"Element\" TEXT NOT NULL, \"Object\" TEXT NOT NULL";
        for (std::size_t k = 2; k < methodsdb::kColumns.size(); ++k)
            create += ", \"" + std::string(methodsdb::kColumns[k]) + "\" REAL NOT NULL";
        create += ", PRIMARY KEY (\"Element\", \"Object\"));";
        if (sqlite3_exec(db.h, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db.h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(tmp, "cannot create table \"methods\"", db.h);
        std::string insert = "INSERT INTO \"methods\" VALUES (?";
        for (std::size_t k = 1; k < methodsdb::kColumns.size(); ++k)
            insert += ", ?";
        insert += ")";
        SqliteStmt st;
        if (sqlite3_prepare_v2(db.h, insert.c_str(), -1, &st.h, nullptr) != SQLITE_OK)
            Fail(tmp, "cannot prepare the insert", db.h);
        for (const auto& r : rows) {
            sqlite3_reset(st.h);
            sqlite3_bind_text(st.h, 1, r.Element.c_str(), static_cast<int>(r.Element.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(st.h, 2, r.Object.c_str(), static_cast<int>(r.Object.size()), SQLITE_TRANSIENT);
            for (int k = 2; k < 15; ++k)
                sqlite3_bind_double(st.h, k + 1, methodsdb::GetNumber(r, k));
            if (sqlite3_step(st.h) != SQLITE_DONE)
                Fail(tmp, "cannot insert " + r.Element + " / " + r.Object, db.h);
        }
        if (sqlite3_exec(db.h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(tmp, "cannot commit the table", db.h);
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw MethodsDbError(file.string() + ": cannot replace the repeatability table");
    }
}

} // namespace kestro
