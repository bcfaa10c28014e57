/*
 * Keeps an append-only, hash-chained journal of results in an SQLite file. CheckFile inspects the
 * raw file header before SQLite opens it, and Connection opens it with hardening and a time budget
 * and checks the schema. AppendToJournal, ReadJournal and VerifyJournal then work on the entries
 * table. Each row's hash covers a canonical text of its fields plus the previous row's hash, and
 * journal_info holds the row count and the last hash. A changed, removed or inserted row therefore
 * breaks either the chain or the header match. JournalCsv turns rows into CSV text.
 */
#include "ResultsJournal.h"

#include "common/FileIO.h"
#include "common/Json.h"
#include "common/SqliteGuard.h"
#include "common/SqliteHandles.h"

#include <openssl/evp.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>
#include <unistd.h>

namespace kestro {
namespace {

// "KSRJ": the application id in the database header that marks a results journal.
constexpr std::uint32_t kApplicationId = 0x4B53524A;
// Stored as the database's user_version, which CheckFile reads at offset 60 of the header.
constexpr int kFormat = 1; // user_version
// The prevHash of the first row and the head of an empty journal; it matches the value kTables
// inserts.
constexpr const char* kZeroHash = "0000000000000000000000000000000000000000000000000000000000000000";
// No text of a row is anywhere near this; a longer one is not ours.
constexpr int kMaxValueBytes = 1 << 20;

// Each trigger aborts any UPDATE or DELETE on entries. The same text feeds both the created schema
// and the expected schema, so a freshly created journal passes the schema check.
#define KESTRO_JOURNAL_TRIGGER(name, event)                                                                  \
    "CREATE TRIGGER " name " BEFORE " event " ON entries\n"                                                  \
    "  BEGIN SELECT RAISE(ABORT, 'the results journal is append-only'); END"
constexpr const char* kUpdateTrigger = KESTRO_JOURNAL_TRIGGER("entries_append_only_update", "UPDATE");
constexpr const char* kDeleteTrigger = KESTRO_JOURNAL_TRIGGER("entries_append_only_delete", "DELETE");
#undef KESTRO_JOURNAL_TRIGGER

constexpr const char* kTables = R"(
CREATE TABLE journal_info (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
CREATE TABLE entries (
  seq INTEGER PRIMARY KEY, batch INTEGER NOT NULL, time TEXT NOT NULL,
  comment TEXT NOT NULL, object TEXT NOT NULL, method TEXT NOT NULL, archive TEXT NOT NULL,
  element TEXT NOT NULL, unit TEXT NOT NULL,
  cA REAL, cB REAL, cC REAL, used TEXT NOT NULL,
  result REAL, U REAL, LOQ REAL, belowLoq INTEGER NOT NULL, repeatability TEXT NOT NULL,
  recovery REAL, recoveryWithin INTEGER,
  prevHash TEXT NOT NULL, hash TEXT NOT NULL);
INSERT INTO journal_info VALUES ('rows', '0');
INSERT INTO journal_info VALUES ('head', '0000000000000000000000000000000000000000000000000000000000000000');
)";

std::string Schema() {
    // Tables and header rows come first, then both triggers, each closed with ";", so the whole
    // text can run inside one BEGIN…COMMIT.
    return std::string(kTables) + kUpdateTrigger + ";\n" + kDeleteTrigger + ";\n";
}

// What a journal holds and nothing else: a view in place of a table, an index or trigger of
// someone else's (which would run on our reads and appends) makes it no journal of ours.
const std::vector<SqliteSchemaObject>& ExpectedSchema() {
    static const std::vector<SqliteSchemaObject> objects = {
        {"table", "journal_info", {}},
        {"table", "entries", {}},
        // A journal whose guards someone dropped is still read and verified (its rows tell).
        {"trigger", "entries_append_only_update", kUpdateTrigger, false},
        {"trigger", "entries_append_only_delete", kDeleteTrigger, false},
    };
    return objects;
}

// A journal of a lab's lifetime reads in seconds; one that takes longer is hostile or damaged.
constexpr SqliteBudgetLimits kBudget{std::chrono::seconds(30), 2000000000};

// This column order is the order ReadRows reads by index and AppendToJournal binds by position;
// changing one means changing all three.
constexpr const char* kColumns =
    "seq, batch, time, comment, object, method, archive, element, unit, cA, cB, cC, used, result, U, LOQ, "
    "belowLoq, repeatability, recovery, recoveryWithin, prevHash, hash";

std::string Name(const std::filesystem::path& file) {
    return PathToUtf8(file);
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    // Every failure becomes a JournalError that names the file.
    throw JournalError(Name(file) + ": " + why);
}

std::uint32_t BigEndian32(const unsigned char* p) {
    // SQLite stores the integers of its file header big-endian.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Looks at the file before SQLite does: a special file is never opened, a foreign one never
// touched. False when it does not exist.
bool CheckFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto st = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(st)) return false;
    if (!std::filesystem::is_regular_file(st)) Fail(file, "not a regular file, not a results journal");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) Fail(file, "cannot be read: " + ec.message());
    if (size == 0) Fail(file, "the file is empty, not a results journal");
    // The first 100 bytes are the SQLite database header, and a shorter file fails. Offset 68
    // holds the application id, 60 the user version and 56 the text encoding, where 1 means UTF-8.
    unsigned char h[100] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "cannot be read");
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() < static_cast<std::streamsize>(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0)
        Fail(file, "not a results journal (not an SQLite database)");
    if (BigEndian32(h + 68) != kApplicationId)
        Fail(file, "not a results journal (the database of another program)");
    const std::uint32_t version = BigEndian32(h + 60);
    // A higher format is reported as newer. A lower one, which can only be 0 (SQLite's default
    // user_version), means the database was never stamped as a journal.
    if (version > static_cast<std::uint32_t>(kFormat))
        Fail(file, "written by a newer version (journal format " + std::to_string(version) + ")");
    if (version != static_cast<std::uint32_t>(kFormat)) Fail(file, "not a results journal (no format)");
    if (BigEndian32(h + 56) != 1) Fail(file, "not a results journal (its text is not UTF-8)");
    return true;
}

// Why the last statement failed; an interrupted one went past the budget.
std::string Why(sqlite3* db) {
    // The budget interrupts a statement that runs too long, and SQLite reports that as
    // SQLITE_INTERRUPT.
    if (sqlite3_errcode(db) == SQLITE_INTERRUPT)
        return "reading it takes too long (a results journal reads at once; this one is damaged or hostile)";
    return sqlite3_errmsg(db);
}

void Exec(sqlite3* db, const std::filesystem::path& file, const char* sql, const char* what) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // An interruption gets the budget's message; otherwise SQLite's own error text is used,
        // falling back to the connection's last message. err is freed before Fail throws.
        std::string why = sqlite3_errcode(db) == SQLITE_INTERRUPT ? Why(db) : err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        Fail(file, std::string(what) + ": " + why);
    }
}

// A connection to a journal that passed CheckFile: hardened, on a budget, its schema ours.
class Connection {
public:
    Connection(const std::filesystem::path& file, int flags) {
        if (sqlite3_open_v2(file.c_str(), &db_.h, flags, nullptr) != SQLITE_OK)
            Fail(file, std::string("cannot be opened: ") + sqlite3_errmsg(db_.h));
        // Hardening and the budget are in place before the schema check, which is the first
        // statement that reads the file's contents.
        HardenSqlite(db_.h, kMaxValueBytes, true);
        // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_.h, 5000);
        budget_.emplace(db_.h, kBudget);
        const std::string bad = CheckSqliteSchema(db_.h, ExpectedSchema());
        if (!bad.empty())
            Fail(file, "not a usable results journal: " +
                           (sqlite3_errcode(db_.h) == SQLITE_INTERRUPT ? Why(db_.h) : bad));
    }
    sqlite3* h() const { return db_.h; }

private:
    // Declared before budget_, so budget_ is destroyed first.
    SqliteDb db_;
    std::optional<SqliteBudget> budget_;
};

std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    // UTC in ISO 8601 form with a trailing Z; AppendToJournal gives the same text to every row of
    // a batch.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string Hex(const unsigned char* p, unsigned n) {
    // Two lowercase digits per byte, so the 32 bytes of SHA-256 become 64 characters.
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string Canonical(const JournalEntry& e) {
    // Each text is written as name=length:value, so a value holding a newline or "=" cannot pass
    // as another field. Numbers go through JsonNumber, and empty ones as null. The row's own hash
    // is left out, while seq, batch and the previous hash are in, so moving or relinking a row
    // changes its hash.
    std::string s = "kestro-results-journal/1\n";
    auto text = [&](const char* name, const std::string& v) {
        s += name;
        s += '=' + std::to_string(v.size()) + ':' + v + '\n';
    };
    auto number = [&](const char* name, const std::optional<double>& v) {
        s += name;
        s += '=' + (v ? JsonNumber(*v) : std::string("null")) + '\n';
    };
    s += "seq=" + std::to_string(e.seq) + "\nbatch=" + std::to_string(e.batch) + '\n';
    text("time", e.time);
    text("comment", e.comment);
    text("object", e.object);
    text("method", e.method);
    text("archive", e.archive);
    text("element", e.element);
    text("unit", e.unit);
    number("A", e.channels[0]);
    number("B", e.channels[1]);
    number("C", e.channels[2]);
    text("used", e.used);
    number("result", e.result);
    number("U", e.U);
    number("LOQ", e.LOQ);
    s += std::string("belowLoq=") + (e.belowLoq ? "1" : "0") + '\n';
    text("repeatability", e.repeatability);
    number("recovery", e.recovery);
    s += "recoveryWithin=" + (e.recoveryWithin ? std::string(*e.recoveryWithin ? "1" : "0") : "null") + '\n';
    text("prev", e.prevHash);
    return s;
}

// Reads the rows in order; a value of the wrong type is reported through `bad` and the row
// still delivered (as far as it can be read).
template <class OnRow, class OnBad>
void ReadRows(sqlite3* db, const std::filesystem::path& file, OnRow onRow, OnBad bad) {
    SqliteStmt st;
    // ORDER BY seq delivers rows in chain order, which VerifyJournal's gap and chain checks depend
    // on.
    const std::string sql = std::string("SELECT ") + kColumns + " FROM entries ORDER BY seq";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st.h, nullptr) != SQLITE_OK)
        Fail(file, "not a usable results journal: " + Why(db));
    int rc;
    while ((rc = sqlite3_step(st.h)) == SQLITE_ROW) {
        JournalEntry e;
        std::string wrong;
        auto type = [&](int k) { return sqlite3_column_type(st.h, k); };
        auto text = [&](int k) {
            // A wrong type only records the column name; SQLite still converts the value and the
            // row uses it.
            if (type(k) != SQLITE_TEXT) wrong += (wrong.empty() ? "" : ", ") + std::string(sqlite3_column_name(st.h, k));
            const unsigned char* t = sqlite3_column_text(st.h, k);
            return t ? std::string(reinterpret_cast<const char*>(t),
                                   static_cast<std::size_t>(sqlite3_column_bytes(st.h, k)))
                     : std::string();
        };
        auto integer = [&](int k) {
            if (type(k) != SQLITE_INTEGER) wrong += (wrong.empty() ? "" : ", ") + std::string(sqlite3_column_name(st.h, k));
            return static_cast<std::int64_t>(sqlite3_column_int64(st.h, k));
        };
        auto number = [&](int k) -> std::optional<double> {
            // NULL is a missing number, and an INTEGER is accepted as a number as well.
            if (type(k) == SQLITE_NULL) return std::nullopt;
            if (type(k) != SQLITE_FLOAT && type(k) != SQLITE_INTEGER)
                wrong += (wrong.empty() ? "" : ", ") + std::string(sqlite3_column_name(st.h, k));
            return sqlite3_column_double(st.h, k);
        };
        e.seq = integer(0);
        e.batch = integer(1);
        e.time = text(2);
        e.comment = text(3);
        e.object = text(4);
        e.method = text(5);
        e.archive = text(6);
        e.element = text(7);
        e.unit = text(8);
        for (int c = 0; c < 3; ++c)
            e.channels[static_cast<std::size_t>(c)] = number(9 + c);
        e.used = text(12);
        e.result = number(13);
        e.U = number(14);
        e.LOQ = number(15);
        e.belowLoq = integer(16) != 0;
        e.repeatability = text(17);
        e.recovery = number(18);
        // recoveryWithin stays empty for NULL, which keeps "no recovery" apart from "outside the
        // range".
        if (type(19) != SQLITE_NULL) e.recoveryWithin = integer(19) != 0;
        e.prevHash = text(20);
        e.hash = text(21);
        // The callback decides what a bad value means: ReadJournal fails, while VerifyJournal
        // records the problem and goes on.
        if (!wrong.empty()) bad(e, "row " + std::to_string(e.seq) + ": a value of the wrong type in " + wrong);
        onRow(std::move(e));
    }
    // Any step result other than DONE, including an interruption by the budget, ends the read with
    // a failure.
    if (rc != SQLITE_DONE) Fail(file, "a damaged results journal: " + Why(db));
}

std::string InfoValue(sqlite3* db, const std::filesystem::path& file, const char* key) {
    SqliteStmt st;
    if (sqlite3_prepare_v2(db, "SELECT value FROM journal_info WHERE key = ?", -1, &st.h, nullptr) != SQLITE_OK)
        Fail(file, "not a usable results journal: " + Why(db));
    sqlite3_bind_text(st.h, 1, key, -1, SQLITE_STATIC);
    // A missing header key counts as damage, not as an empty value.
    if (sqlite3_step(st.h) != SQLITE_ROW) Fail(file, std::string("a damaged results journal: no \"") + key + "\" in its header table");
    const unsigned char* t = sqlite3_column_text(st.h, 0);
    return t ? reinterpret_cast<const char*>(t) : "";
}

void SetInfo(sqlite3* db, const std::filesystem::path& file, const char* key, const std::string& value) {
    SqliteStmt st;
    if (sqlite3_prepare_v2(db, "UPDATE journal_info SET value = ? WHERE key = ?", -1, &st.h, nullptr) != SQLITE_OK ||
        sqlite3_bind_text(st.h, 1, value.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_bind_text(st.h, 2, key, -1, SQLITE_STATIC) != SQLITE_OK || sqlite3_step(st.h) != SQLITE_DONE)
        Fail(file, "cannot be written: " + Why(db));
}

// A new, empty journal made beside the target and linked into place only when nothing is
// there yet: two programs creating it at once never lose a row.
void Create(const std::filesystem::path& file) {
    std::random_device rd;
    std::filesystem::path tmp = file;
    // The temporary name carries the process id and a random number, so concurrent creators do not
    // share a file.
    tmp += ".new" + std::to_string(::getpid()) + "-" + std::to_string(rd());
    {
        SqliteDb db;
        if (sqlite3_open_v2(tmp.c_str(), &db.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail(file, std::string("cannot be created: ") + sqlite3_errmsg(db.h));
        const std::string pragmas = "PRAGMA encoding = 'UTF-8'; PRAGMA application_id = " +
                                    std::to_string(static_cast<std::int32_t>(kApplicationId)) +
                                    "; PRAGMA user_version = " + std::to_string(kFormat) + ";";
        try {
            Exec(db.h, file, pragmas.c_str(), "cannot be created");
            // The schema is written in one transaction, so the temporary file gets either all of
            // it or none.
            Exec(db.h, file, ("BEGIN;" + Schema() + "COMMIT;").c_str(), "cannot be created");
        } catch (...) {
            // The handle is closed before the temporary file is removed, then the failure is
            // rethrown.
            sqlite3_close(db.h);
            db.h = nullptr;
            std::filesystem::remove(tmp);
            throw;
        }
    }
    // link fails with EEXIST when a journal is already in place. That is no error: the existing
    // file stays and this one is discarded. The temporary name is removed in every case.
    const int rc = ::link(tmp.c_str(), file.c_str());
    const int err = errno;
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    if (rc != 0 && err != EEXIST) Fail(file, std::string("cannot be created: ") + std::strerror(err));
}

void Sanitise(std::optional<double>& v) {
    // Infinite or NaN values are stored as NULL. This happens before hashing, so the stored row
    // and its hash agree.
    if (v && !std::isfinite(*v)) v.reset();
}

} // namespace

std::string JournalRowHash(const JournalEntry& e) {
    const std::string c = Canonical(e);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(c.data(), c.size(), md, &n, EVP_sha256(), nullptr) != 1) throw JournalError("SHA-256 failed");
    return Hex(md, n);
}

std::vector<JournalEntry> AppendToJournal(const std::filesystem::path& file, std::vector<JournalEntry> entries,
                                          const std::string& time) {
    // With nothing to add, no file is created or opened.
    if (entries.empty()) return entries;
    if (!CheckFile(file)) {
        Create(file);
        // Checks again whatever is now at the path, which may be another process's journal if link
        // found one there.
        CheckFile(file);
    }
    Connection db(file, SQLITE_OPEN_READWRITE);
    // BEGIN IMMEDIATE takes the write lock before the tail is read, so no other writer can append
    // between that read and the inserts.
    Exec(db.h(), file, "BEGIN IMMEDIATE", "cannot be used as a results journal");
    try {
        // The tail must be what the header says, or the new rows would hang on a broken chain.
        const std::string head = InfoValue(db.h(), file, "head");
        const std::string rows = InfoValue(db.h(), file, "rows");
        std::int64_t lastSeq = 0, lastBatch = 0;
        std::string lastHash = kZeroHash;
        {
            SqliteStmt st;
            if (sqlite3_prepare_v2(db.h(), "SELECT seq, batch, hash FROM entries ORDER BY seq DESC LIMIT 1", -1, &st.h,
                                   nullptr) != SQLITE_OK)
                Fail(file, "not a usable results journal: " + Why(db.h()));
            const int rc = sqlite3_step(st.h);
            if (rc == SQLITE_ROW) {
                lastSeq = sqlite3_column_int64(st.h, 0);
                lastBatch = sqlite3_column_int64(st.h, 1);
                const unsigned char* t = sqlite3_column_text(st.h, 2);
                lastHash = t ? reinterpret_cast<const char*>(t) : "";
            } else if (rc != SQLITE_DONE) {
                Fail(file, "a damaged results journal: " + Why(db.h()));
            }
        }
        // For example, a header saying "5" with a last row of seq 4 means rows were removed, and
        // nothing is written. An empty journal matches only with rows "0" and the zero hash.
        if (head != lastHash || rows != std::to_string(lastSeq))
            Fail(file, "its last rows do not match its header (rows removed or changed?); nothing was added - "
                       "check it with \"kestro journal verify\"");

        const std::string when = time.empty() ? UtcNow() : time;
        SqliteStmt ins;
        const std::string sql = std::string("INSERT INTO entries (") + kColumns +
                                ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        if (sqlite3_prepare_v2(db.h(), sql.c_str(), -1, &ins.h, nullptr) != SQLITE_OK)
            Fail(file, "not a usable results journal: " + Why(db.h()));
        std::string prev = lastHash;
        std::int64_t seq = lastSeq;
        // For example, if the last row has seq 5 and batch 2, three entries become seq 6, 7 and 8,
        // all in batch 3 with one time. Each prevHash is the hash of the row before it.
        for (JournalEntry& e : entries) {
            for (auto& c : e.channels)
                Sanitise(c);
            Sanitise(e.result);
            Sanitise(e.U);
            Sanitise(e.LOQ);
            Sanitise(e.recovery);
            e.seq = ++seq;
            e.batch = lastBatch + 1;
            e.time = when;
            e.prevHash = prev;
            // The hash is taken only after seq, batch, time, prev and the sanitised numbers are
            // set, since all of them are in the canonical text.
            e.hash = JournalRowHash(e);
            prev = e.hash;

            // Resetting before rebinding reuses one statement for every row; k counts the
            // parameters in kColumns order.
            sqlite3_reset(ins.h);
            int k = 0;
            auto text = [&](const std::string& v) {
                sqlite3_bind_text(ins.h, ++k, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            };
            auto number = [&](const std::optional<double>& v) {
                if (v)
                    sqlite3_bind_double(ins.h, ++k, *v);
                else
                    sqlite3_bind_null(ins.h, ++k);
            };
            sqlite3_bind_int64(ins.h, ++k, e.seq);
            sqlite3_bind_int64(ins.h, ++k, e.batch);
            for (const std::string* t : {&e.time, &e.comment, &e.object, &e.method, &e.archive, &e.element, &e.unit})
                text(*t);
            for (const auto& c : e.channels)
                number(c);
            text(e.used);
            number(e.result);
            number(e.U);
            number(e.LOQ);
            sqlite3_bind_int(ins.h, ++k, e.belowLoq ? 1 : 0);
            text(e.repeatability);
            number(e.recovery);
            if (e.recoveryWithin)
                sqlite3_bind_int(ins.h, ++k, *e.recoveryWithin ? 1 : 0);
            else
                sqlite3_bind_null(ins.h, ++k);
            text(e.prevHash);
            text(e.hash);
            if (sqlite3_step(ins.h) != SQLITE_DONE)
                Fail(file, "cannot be written: " + Why(db.h()));
        }
        // The header moves only after every row is in, inside the same transaction.
        SetInfo(db.h(), file, "head", prev);
        SetInfo(db.h(), file, "rows", std::to_string(seq));
        Exec(db.h(), file, "COMMIT", "cannot be written");
    } catch (...) {
        // Any failure rolls back, so a batch is written whole or not at all.
        sqlite3_exec(db.h(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // The entries are returned with seq, batch, time, prevHash and hash filled in as stored.
    return entries;
}

std::vector<JournalEntry> ReadJournal(const std::filesystem::path& file) {
    if (!CheckFile(file)) Fail(file, "there is no results journal here yet");
    Connection db(file, SQLITE_OPEN_READONLY);
    std::vector<JournalEntry> out;
    // Any value of the wrong type fails the whole read.
    ReadRows(
        db.h(), file, [&](JournalEntry e) { out.push_back(std::move(e)); },
        [&](const JournalEntry&, const std::string& why) { Fail(file, why); });
    return out;
}

JournalVerification VerifyJournal(const std::filesystem::path& file) {
    if (!CheckFile(file)) Fail(file, "there is no results journal here yet");
    Connection db(file, SQLITE_OPEN_READONLY);
    JournalVerification v;
    std::string prev = kZeroHash;
    // seq is expected to run 1, 2, 3 without gaps. For example, rows 1, 2, 5 report "rows 3 to 4
    // are missing", and a gap of one names the single row.
    std::int64_t expected = 1;
    ReadRows(
        db.h(), file,
        [&](JournalEntry e) {
            const std::string n = std::to_string(e.seq);
            if (e.seq > expected)
                v.problems.push_back(e.seq == expected + 1
                                         ? "row " + std::to_string(expected) + " is missing"
                                         : "rows " + std::to_string(expected) + " to " + std::to_string(e.seq - 1) +
                                               " are missing");
            else if (e.seq < expected)
                v.problems.push_back("row " + n + " is out of order");
            // The first row must point at the zero hash, and each later row at the stored hash of
            // the row before it.
            if (e.prevHash != prev)
                v.problems.push_back("row " + n + ": the chain is broken before it (a row before it was changed, "
                                                  "removed or inserted)");
            if (JournalRowHash(e) != e.hash) v.problems.push_back("row " + n + " was changed after it was written");
            // The chain continues from the stored hash even when the row's content did not match
            // it. A row changed without its hash is therefore reported alone, not as breaks in
            // every later row.
            prev = e.hash;
            expected = e.seq + 1;
            ++v.rows;
        },
        [&](const JournalEntry&, const std::string& why) { v.problems.push_back(why); });
    v.head = prev;
    const std::string rows = InfoValue(db.h(), file, "rows");
    const std::string head = InfoValue(db.h(), file, "head");
    // The header's count must equal the last seq seen, and its head the last stored hash. With no
    // rows, that is "0" and the zero hash.
    if (rows != std::to_string(expected - 1) || head != prev)
        v.problems.push_back("the journal's header counts " + rows +
                             " rows ending in another hash: its last rows were removed or changed");
    return v;
}

std::string JournalCsv(const std::vector<JournalEntry>& entries) {
    auto field = [](std::string v, bool text) {
        // Text starting with =, +, -, @, tab or CR gets a leading apostrophe so a spreadsheet does
        // not read it as a formula. Numbers and the hash are never prefixed.
        if (text && !v.empty() && std::strchr("=+-@\t\r", v.front())) v.insert(v.begin(), '\'');
        // Fields containing a comma, quote or line break are wrapped in quotes, with inner quotes
        // doubled.
        if (v.find_first_of(",\"\r\n") != std::string::npos) {
            std::string q = "\"";
            for (char c : v)
                q += c == '"' ? std::string("\"\"") : std::string(1, c);
            return q + "\"";
        }
        return v;
    };
    auto number = [](const std::optional<double>& v) { return v ? JsonNumber(*v) : std::string(); };
    // Lines end in CRLF. The comment column comes second to last here, unlike its place in the
    // table.
    std::string out = "seq,batch,time,object,method,archive,element,unit,A,B,C,used,result,U,LOQ,belowLOQ,"
                      "repeatability,recovery,recoveryWithin,comment,hash\r\n";
    for (const auto& e : entries) {
        out += std::to_string(e.seq) + "," + std::to_string(e.batch) + "," + field(e.time, true) + "," +
               field(e.object, true) + "," + field(e.method, true) + "," + field(e.archive, true) + "," +
               field(e.element, true) + "," + field(e.unit, true) + "," + number(e.channels[0]) + "," +
               number(e.channels[1]) + "," + number(e.channels[2]) + "," + field(e.used, true) + "," +
               number(e.result) + "," + number(e.U) + "," + number(e.LOQ) + "," + (e.belowLoq ? "1" : "0") + "," +
               field(e.repeatability, true) + "," + number(e.recovery) + "," +
               (e.recoveryWithin ? (*e.recoveryWithin ? "1" : "0") : "") + "," + field(e.comment, true) + "," +
               e.hash + "\r\n";
    }
    return out;
}

} // namespace kestro
