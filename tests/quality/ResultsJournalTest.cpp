/*
 * Tests the results journal, an SQLite file. AppendToJournal adds rows in numbered batches,
 * ReadJournal returns them, and VerifyJournal checks a hash chain in which each row carries the
 * previous row's hash. The helpers build a fixed four-row journal from three acceptances. Tests
 * then change that journal through SQLite directly, dropping the two append-only triggers first
 * where needed, and check what verification reports. Foreign files and altered schemas must each
 * be refused with a single-line JournalError that starts with the path, and the file's bytes, as
 * Bytes sees them, must stay the same.
 */
#include "common/FileIO.h"
#include "common/Json.h"
#include "quality/ResultsJournal.h"
#include "support/TempDir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace kestro;

namespace {

// Fills every field so a round trip covers all of them. The comment holds a comma and double
// quotes, object, method and unit are non-ASCII, and channel B is empty, which exercises CSV
// quoting. Channels A and C sit 2% below and above the result and U is 12% of it, so 0.05 gives
// 0.049, none and 0.051 with U 0.006.
JournalEntry Entry(const std::string& element, double result) {
    JournalEntry e;
    e.comment = "партия 12, \"контроль\"";
    e.object = "Контрольный образец";
    e.method = "Zn, Cd, Pb, Cu  в воде";
    e.archive = "/data/Archive/2024-05-01.dat";
    e.element = element;
    e.unit = "мг/л";
    e.channels = {result * 0.98, std::nullopt, result * 1.02};
    e.used = "AC";
    e.result = result;
    e.U = result * 0.12;
    e.LOQ = 0.002;
    e.repeatability = "within";
    e.recovery = 99.5;
    e.recoveryWithin = true;
    return e;
}

// Runs SQL on the file as another program would (no application of ours in between).
std::string Sql(const std::filesystem::path& file, const std::string& sql) {
    // sqlite3_open creates the file if it is missing, which is how the "another program's
    // database" cases below make their files.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The result is empty on success and otherwise SQLite's message, or "error" if it gave none,
    // so tests compare against "" to mean the SQL ran.
    std::string msg = rc == SQLITE_OK ? "" : (err ? err : "error");
    sqlite3_free(err);
    sqlite3_close(db);
    return msg;
}

// Names the two triggers that keep entries append-only. Prefixing this onto SQL lets an UPDATE or
// DELETE go through, where the loop in VerifictionFindsEveryChange shows both are refused while
// the triggers exist.
const char* kDropGuards = "DROP TRIGGER entries_append_only_update; DROP TRIGGER entries_append_only_delete;";

// Three acceptances: Zn and Cd, then Zn, then Zn.
std::filesystem::path ThreeAcceptances(const test::TempDir& dir) {
    // Gives rows seq 1 to 4: Zn 0.05 and Cd 0.005 in batch 1, Zn 0.051 in batch 2, Zn 0.049 in
    // batch 3, each with a fixed time.
    const auto file = dir / kJournalFileName;
    AppendToJournal(file, {Entry("Zn", 0.05), Entry("Cd", 0.005)}, "2024-05-01T10:00:00Z");
    AppendToJournal(file, {Entry("Zn", 0.051)}, "2024-05-02T10:00:00Z");
    AppendToJournal(file, {Entry("Zn", 0.049)}, "2024-05-03T10:00:00Z");
    return file;
}

// The hash row 2 of ThreeAcceptances would have with Pb for Cd.
std::string ChangedHash() {
    // Builds its own copy of the fixed journal in a separate directory and re-hashes row 2 with
    // its element swapped. The rows come from fixed inputs and times, so row 2's stored prevHash
    // can go into the recomputed hash.
    test::TempDir dir;
    JournalEntry e = ReadJournal(ThreeAcceptances(dir))[1];
    e.element = "Pb";
    return JournalRowHash(e);
}

// The file as far as any reader of it looks (its size and its first mebibyte).
std::string Bytes(const std::filesystem::path& f) {
    // Reads at most 1 << 20 = 1,048,576 bytes, so comparing before and after stays bounded even
    // for the 4 GiB sparse file in HostileFiles.
    return std::to_string(std::filesystem::file_size(f)) + ":" + ReadFileBytes(f, 1 << 20);
}

} // namespace

TEST(ResultsJournal, AppendReadBackAndVerify) {
    test::TempDir dir;
    const auto file = dir / kJournalFileName;
    // An entry with every optional value empty and belowLoq set, to check that empties come back
    // empty rather than as zero.
    JournalEntry none = Entry("Pb", 0);
    none.channels = {std::nullopt, std::nullopt, std::nullopt};
    none.result = none.U = none.recovery = std::nullopt;
    none.recoveryWithin = std::nullopt;
    none.belowLoq = true;
    const auto stored = AppendToJournal(file, {Entry("Zn", 0.05), none}, "2024-05-01T10:00:00Z");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].seq, 1);
    EXPECT_EQ(stored[1].seq, 2);
    EXPECT_EQ(stored[0].batch, 1);
    // The chain starts from 64 '0' characters, since the first row has no predecessor.
    EXPECT_EQ(stored[0].prevHash, std::string(64, '0'));
    EXPECT_EQ(stored[1].prevHash, stored[0].hash);
    // The stored hash can be recomputed from the row's own fields.
    EXPECT_EQ(stored[0].hash, JournalRowHash(stored[0]));

    // With no time given, a current time is stored. Its 20 characters match the
    // "2024-05-01T10:00:00Z" form. The second call becomes batch 2 and seq continues at 3.
    const auto later = AppendToJournal(file, {Entry("Cd", 0.005)}); // now
    EXPECT_EQ(later[0].seq, 3);
    EXPECT_EQ(later[0].batch, 2);
    EXPECT_EQ(later[0].time.size(), 20u);
    EXPECT_EQ(later[0].prevHash, stored[1].hash);

    const auto rows = ReadJournal(file);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], stored[0]); // every field back as it went in, the comment's quotes and all
    EXPECT_EQ(rows[1], stored[1]);
    EXPECT_EQ(rows[2], later[0]);
    EXPECT_FALSE(rows[1].result);
    EXPECT_FALSE(rows[1].recoveryWithin);

    // Besides ok, the verification reports the row count and the head, the last row's hash.
    const auto v = VerifyJournal(file);
    EXPECT_TRUE(v.ok());
    EXPECT_EQ(v.rows, 3u);
    EXPECT_EQ(v.head, later[0].hash);

    // A number that is not finite is stored as none, never as a silent value.
    JournalEntry inf = Entry("Cu", 0.02);
    // U becomes an infinite value, which must come back empty both from the append and from a
    // later read.
    inf.U = INFINITY;
    EXPECT_FALSE(AppendToJournal(file, {inf})[0].U);
    EXPECT_FALSE(ReadJournal(file).back().U);
    // An empty list returns an empty list of stored rows.
    EXPECT_TRUE(AppendToJournal(file, {}).empty());
}

// What another program or a hand at the file could do, and what verification says about it.
TEST(ResultsJournal, VerificationFindsEveryChange) {
    // Each case is SQL run after the guards are dropped, plus the fragments verification must
    // report, matched in order and with the exact count. Row 2 changed with a matching hash shows
    // only at row 3, whose prevHash still holds the old hash. With rows 2 and 3 deleted, the gap
    // is reported as one range. The row slipped in as seq 5 copies row 4 with row 4's hash as both
    // prevHash and hash. So it links correctly but its own hash no longer fits its contents.
    struct Case {
        const char* what;
        std::string sql;
        std::vector<std::string> problems; // fragments, in order
    } cases[] = {
        {"a result changed", "UPDATE entries SET result = 0.06 WHERE seq = 2",
         {"row 2 was changed after it was written"}},
        {"a comment changed", "UPDATE entries SET comment = 'ok' WHERE seq = 1", {"row 1 was changed"}},
        {"a changed row with its own hash made to match", "UPDATE entries SET element = 'Pb', hash = '" +
                                                               ChangedHash() + "' WHERE seq = 2",
         {"row 3: the chain is broken before it"}},
        {"a row removed in the middle", "DELETE FROM entries WHERE seq = 2",
         {"row 2 is missing", "row 3: the chain is broken before it"}},
        {"two rows removed", "DELETE FROM entries WHERE seq IN (2, 3)",
         {"rows 2 to 3 are missing", "row 4: the chain is broken before it"}},
        {"the last row removed", "DELETE FROM entries WHERE seq = 4", {"its last rows were removed or changed"}},
        {"a number stored as text", "UPDATE entries SET U = 'abc' WHERE seq = 3",
         {"row 3: a value of the wrong type in U", "row 3 was changed"}},
        {"a row slipped in at the end",
         "INSERT INTO entries SELECT seq + 1, batch, time, comment, object, method, archive, element, unit, cA, "
         "cB, cC, used, result, U, LOQ, belowLoq, repeatability, recovery, recoveryWithin, hash, hash FROM entries "
         "WHERE seq = 4",
         {"row 5 was changed", "its last rows were removed or changed"}},
    };
    // Each case gets a fresh journal, so no change carries over into the next case.
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto file = ThreeAcceptances(dir);
        // The guards of the file refuse a plain change.
        EXPECT_NE(Sql(file, "UPDATE entries SET result = 1 WHERE seq = 1"), "") << c.what;
        EXPECT_NE(Sql(file, "DELETE FROM entries WHERE seq = 1"), "") << c.what;
        // The untouched journal must verify first, so every finding below comes from the case's
        // own SQL.
        ASSERT_TRUE(VerifyJournal(file).ok());
        // kDropGuards is a const char*, and adding a std::string to it gives one script.
        ASSERT_EQ(Sql(file, kDropGuards + c.sql), "") << c.what;
        const auto v = VerifyJournal(file);
        // Comparing counts first keeps the fragment loop from indexing past either list. The first
        // problem is shown on failure to explain an unexpected count.
        ASSERT_EQ(v.problems.size(), c.problems.size()) << c.what << ": " << (v.problems.empty() ? "" : v.problems[0]);
        for (std::size_t i = 0; i < v.problems.size(); ++i)
            EXPECT_NE(v.problems[i].find(c.problems[i]), std::string::npos) << c.what << ": " << v.problems[i];
    }
}

// With row 4 deleted, an append must be refused rather than chained onto row 3, and the file must
// be left byte for byte as it was.
TEST(ResultsJournal, NothingIsAddedBehindARemovedTail) {
    test::TempDir dir;
    const auto file = ThreeAcceptances(dir);
    ASSERT_EQ(Sql(file, std::string(kDropGuards) + "DELETE FROM entries WHERE seq = 4"), "");
    const std::string before = Bytes(file);
    try {
        AppendToJournal(file, {Entry("Zn", 0.05)});
        // Reaching this line means the append did not throw.
        FAIL() << "appended behind a removed row";
    } catch (const JournalError& e) {
        EXPECT_NE(std::string(e.what()).find("nothing was added"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Bytes(file), before);
}

// Files that are not a journal of ours: one line naming the file and the reason, and the file
// itself never touched, whether it is read or appended to.
TEST(ResultsJournal, HostileFiles) {
    test::TempDir dir;
    const auto good = ThreeAcceptances(dir);
    const std::string goodBytes = ReadFileBytes(good);
    // appendRefused is false only for the missing file, whose case skips the append attempt. A
    // missing file is still refused when read or verified.
    struct Case {
        const char* what;
        std::function<std::filesystem::path()> make;
        std::string reason;
        bool appendRefused = true;
    } cases[] = {
        {"missing", [&] { return dir / "none.db"; }, "there is no results journal here yet", false},
        {"empty", [&] { return dir.write("empty.db", ""); }, "the file is empty"},
        {"a text file in Windows-1251",
         [&] { return dir.write("text.db", "\xCF\xF0\xEE\xE1\xE0 1; \xD6\xE8\xED\xEA 0.05\r\n"); },
         "not an SQLite database"},
        {"shorter than a header", [&] { return dir.write("short.db", "SQLite format 3"); }, "not an SQLite database"},
        {"cut after its header", [&] { return dir.write("cut.db", goodBytes.substr(0, 1024)); }, "results journal"},
        {"huge and empty inside",
         [&] {
             const auto f = dir / "huge.db";
             std::ofstream(f).close();
             // 1 << 32 bytes is 4 GiB of zeros.
             std::filesystem::resize_file(f, std::uintmax_t{1} << 32); // sparse: no disk used
             return f;
         },
         "not an SQLite database"},
        {"another program's database",
         [&] {
             const auto f = dir / "other.db";
             // A real SQLite database with an unrelated table.
             Sql(f, "CREATE TABLE t (a); INSERT INTO t VALUES (1);");
             return f;
         },
         "the database of another program"},
        {"another program's database with our tables",
         [&] {
             const auto f = dir / "copy.db";
             // Has our two table names but not our schema, so refusal cannot rest on table names
             // alone.
             Sql(f, "CREATE TABLE entries (seq INTEGER PRIMARY KEY); CREATE TABLE journal_info (key, value);");
             return f;
         },
         "the database of another program"},
        {"text in UTF-16",
         [&] {
             const auto f = dir / "utf16.db";
             Sql(f, "PRAGMA encoding = 'UTF-16le'; CREATE TABLE t (a); PRAGMA application_id = 1263751754; "
                    "PRAGMA user_version = 1;");
             return f;
         },
         "its text is not UTF-8"},
        {"a newer format",
         [&] {
             const auto f = dir / "newer.db";
             // A copy of a good journal with only user_version raised, which the message must
             // quote as format 7.
             std::filesystem::copy_file(good, f);
             Sql(f, "PRAGMA user_version = 7");
             return f;
         },
         "newer version (journal format 7)"},
        {"a folder",
         [&] {
             // A directory, a FIFO and /dev/zero are not regular files, so the before and after
             // byte check is skipped for them.
             std::filesystem::create_directory(dir / "folder.db");
             return dir / "folder.db";
         },
         "not a regular file"},
        {"a pipe",
         [&] {
             mkfifo((dir / "pipe.db").c_str(), 0600);
             return dir / "pipe.db";
         },
         "not a regular file"},
        {"a device", [] { return std::filesystem::path("/dev/zero"); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        const auto file = c.make();
        // Bytes is taken only for regular files, since reading a FIFO or a device could block or
        // never end.
        const bool regular = std::filesystem::is_regular_file(file);
        const std::string before = regular ? Bytes(file) : std::string();
        // Every operation runs on the same file in turn, so a change made by one would also show
        // in the checks of the next.
        for (const char* how : {"read", "verify", "append"}) {
            try {
                if (std::string(how) == "read")
                    ReadJournal(file);
                else if (std::string(how) == "verify")
                    VerifyJournal(file);
                else if (c.appendRefused)
                    AppendToJournal(file, {Entry("Zn", 0.05)});
                else
                    continue;
                // Reached only when the call did not throw, or was skipped by continue above.
                ADD_FAILURE() << c.what << ": " << how << " accepted";
            } catch (const JournalError& e) {
                const std::string msg = e.what();
                EXPECT_NE(msg.find(c.reason), std::string::npos) << c.what << " (" << how << "): " << msg;
                EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
                // rfind with position 0 tests whether the message starts with the UTF-8 path
                // followed by ": ".
                EXPECT_EQ(msg.rfind(PathToUtf8(file) + ": ", 0), 0u) << msg;
            }
            if (regular) {
                EXPECT_EQ(Bytes(file), before) << c.what << " changed by " << how;
            }
        }
    }
    // A value far too long for a row of ours is refused as such.
    const auto longer = dir / "long.db";
    std::filesystem::copy_file(good, longer);
    // hex of 1,000,000 zero bytes makes a 2,000,000-character comment, written with the guards
    // dropped.
    ASSERT_EQ(Sql(longer, std::string(kDropGuards) + "UPDATE entries SET comment = hex(zeroblob(1000000)) WHERE seq = 1"),
              "");
    EXPECT_THROW(ReadJournal(longer), JournalError);
    EXPECT_THROW(VerifyJournal(longer), JournalError);
}

// Journals of ours whose schema someone changed so that reading or appending would hang, take all
// memory or run code of theirs: refused in one line before any row is read, the file untouched.
TEST(ResultsJournal, HostileSchemas) {
    // A recursive CTE with no LIMIT, which never ends unless something stops it.
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r)";
    // Drops the guards and renames entries to e0, so a view can take its name. On its own, as the
    // last case, it leaves no entries table.
    const std::string asView = std::string(kDropGuards) + "ALTER TABLE entries RENAME TO e0; ";
    struct Case {
        const char* what;
        std::string sql;
        const char* reason;
    } cases[] = {
        {"entries a recursive view", asView + "CREATE VIEW entries AS " + endless + " SELECT e0.* FROM r, e0",
         "\"entries\" is a view, not a table"},
        {"entries a view of three million rows",
         asView + "CREATE VIEW entries AS SELECT e0.* FROM e0, (" + endless + " SELECT n FROM r LIMIT 3000000)",
         "\"entries\" is a view, not a table"},
        {"an INSERT trigger with an endless CTE",
         "CREATE TRIGGER grow AFTER INSERT ON entries BEGIN INSERT INTO journal_info SELECT n, n FROM (" + endless +
             " SELECT n FROM r); END",
         "a foreign trigger \"grow\""},
        {"our guard's name on another body",
         "DROP TRIGGER entries_append_only_update; CREATE TRIGGER entries_append_only_update BEFORE UPDATE ON "
         "entries BEGIN SELECT 1; END",
         "the trigger \"entries_append_only_update\" is not ours"},
        {"journal_info a view",
         "ALTER TABLE journal_info RENAME TO j0; CREATE VIEW journal_info AS " + endless + " SELECT * FROM j0, r",
         "\"journal_info\" is a view, not a table"},
        {"an index on an expression", "CREATE INDEX busy ON entries(abs(result) * 2)", "a foreign index \"busy\""},
        {"a table of someone else's", "CREATE TABLE notes (a)", "a foreign table \"notes\""},
        {"a view beside the tables", "CREATE VIEW v AS " + endless + " SELECT n FROM r", "a foreign view \"v\""},
        {"entries dropped", asView, "no table \"entries\""},
    };
    // Cases without kDropGuards keep the guard triggers, so their SQL must not touch existing
    // rows.
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto file = ThreeAcceptances(dir);
        // The SQL must succeed, or the case would test an unaltered journal.
        ASSERT_EQ(Sql(file, c.sql), "") << c.what;
        const std::string before = Bytes(file);
        for (const char* how : {"read", "verify", "append"}) {
            try {
                if (std::string(how) == "read")
                    ReadJournal(file);
                else if (std::string(how) == "verify")
                    VerifyJournal(file);
                else
                    AppendToJournal(file, {Entry("Zn", 0.05)});
                ADD_FAILURE() << c.what << ": " << how << " accepted";
            } catch (const JournalError& e) {
                const std::string msg = e.what();
                EXPECT_NE(msg.find(c.reason), std::string::npos) << c.what << " (" << how << "): " << msg;
                EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
                // Schema refusals carry a fixed prefix after the path, before the specific reason.
                EXPECT_EQ(msg.rfind(PathToUtf8(file) + ": not a usable results journal: ", 0), 0u) << msg;
            }
            EXPECT_EQ(Bytes(file), before) << c.what << " changed by " << how;
        }
    }
    // Without its guards a journal is still read, verified and appended to: its rows tell.
    test::TempDir dir;
    const auto file = ThreeAcceptances(dir);
    ASSERT_EQ(Sql(file, kDropGuards), "");
    EXPECT_EQ(ReadJournal(file).size(), 4u);
    EXPECT_TRUE(VerifyJournal(file).ok());
    EXPECT_EQ(AppendToJournal(file, {Entry("Zn", 0.05)}).front().seq, 5);
}

TEST(ResultsJournal, CsvExport) {
    test::TempDir dir;
    const auto rows = ReadJournal(ThreeAcceptances(dir));
    // A comment starting with '=' checks that spreadsheet formulas are neutralised in the export.
    JournalEntry formula = rows[0];
    formula.comment = "=HYPERLINK(\"http://x\")";
    const std::string csv = JournalCsv({rows[0], formula});
    // Rows end with CRLF, so the header is everything before the first "\r\n".
    const auto firstBreak = csv.find("\r\n");
    EXPECT_EQ(csv.substr(0, firstBreak),
              "seq,batch,time,object,method,archive,element,unit,A,B,C,used,result,U,LOQ,belowLOQ,repeatability,"
              "recovery,recoveryWithin,comment,hash");
    const JournalEntry& r = rows[0];
    // Fields holding a comma or quotes are quoted and their quotes doubled. Empty channel B is an
    // empty field, booleans are 0 or 1, and numbers are written as JsonNumber would write them.
    EXPECT_NE(csv.find("1,1,2024-05-01T10:00:00Z,Контрольный образец,\"Zn, Cd, Pb, Cu  в воде\","
                       "/data/Archive/2024-05-01.dat,Zn,мг/л," +
                       JsonNumber(*r.channels[0]) + ",," + JsonNumber(*r.channels[2]) + ",AC,0.05," + JsonNumber(*r.U) +
                       ",0.002,0,within,99.5,1,\"партия 12, \"\"контроль\"\"\"," + r.hash + "\r\n"),
              std::string::npos)
        << csv;
    // The leading '=' gains an apostrophe, inside the quotes the field needs.
    EXPECT_NE(csv.find(",\"'=HYPERLINK(\"\"http://x\"\")\","), std::string::npos) << csv;
}
