/*
 * Tests the table of repeatability limits and uncertainties kept per element and sample object. It
 * covers how a concentration picks its range, exact lookup, and loading the table from a legacy
 * Access file, an SQLite file or CSV text. Both database formats must give the same rows the CSV
 * gives. Any file that cannot be used must leave an empty table and a one-line reason. Writes
 * through WriteSqliteMethods must keep the old file and leave no temporary file when the disk runs
 * out of space.
 */
#include "calc/MethodsDatabase.h"
#include "common/FileIO.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kestro;
using kestro::test::TempDir;

namespace {
// Fixture returns the bytes of a file in this directory.
const std::filesystem::path kFixtures = KESTRO_TEST_FIXTURES;

std::string Fixture(const char* name) {
    return ReadFileBytes(kFixtures / name);
}

// The bytes of a real SQLite database built by the statements.
std::string SqliteBytes(const std::string& sql) {
    // The checks use EXPECT because gtest's ASSERT cannot be used in a function that returns a
    // value. If a statement fails, whatever file was written is still returned.
    TempDir d;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((d / "t.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << sql;
    // Closing first means the file read next holds everything the statements wrote.
    sqlite3_close(db);
    return ReadFileBytes(d / "t.db");
}

// Fifteen columns: the two names, five range bounds c1..c5, four values d1..d4 giving rPercent,
// and four values delta1..delta4 giving deltaPercent.
const std::string kColumns = "(Element,Object,c1,c2,c3,c4,c5,d1,d2,d3,d4,delta1,delta2,delta3,delta4)";

// A "methods" table with one row per VALUES tuple.
std::string TableWith(const std::string& rows) {
    // The rows text goes into the SQL unchanged, so cases can put NULL, text or 9e999 where a
    // number belongs.
    return SqliteBytes("CREATE TABLE methods" + kColumns + "; INSERT INTO methods VALUES " + rows + ";");
}

// The legacy Access file with a name in its catalog (UTF-16 text) replaced by another of equal length.
std::string AccessWithRenamed(const std::string& from, const std::string& to) {
    std::string bytes = Fixture("methods-legacy.mdb");
    // Each ASCII character becomes itself followed by a zero byte, which is its little-endian
    // UTF-16 form.
    auto utf16 = [](const std::string& ascii) {
        std::string w;
        for (char c : ascii)
            w += std::string{c, '\0'};
        return w;
    };
    const auto at = bytes.find(utf16(from));
    EXPECT_NE(at, std::string::npos) << from;
    // Replacing exactly 2 × from.size() bytes with a name of equal length keeps every later byte
    // at its offset. If the name is not found, the bytes stay unchanged and only the expectation
    // fails.
    if (at != std::string::npos) bytes.replace(at, 2 * from.size(), utf16(to));
    return bytes;
}

// The legacy Access file with one byte changed: this one crashes mdbtools while it reads the catalog.
std::string AccessThatCrashesMdbtools() {
    std::string bytes = Fixture("methods-legacy.mdb");
    bytes[8247] = static_cast<char>(255);
    return bytes;
}

// Five ascending bounds make four ranges, and range i, [c[i], c[i+1]), takes d[i] and delta[i].
// For example, 0.5 lies in [0.1, 1) and gets 20 % and 25 %.
RepeatabilityRow Row() {
    RepeatabilityRow r;
    r.Element = "Zn";
    r.Object = "Питьевая вода";
    r.c = {0.001, 0.01, 0.1, 1, 10};
    r.d = {40, 30, 20, 10};
    r.delta = {50, 35, 25, 15};
    return r;
}
} // namespace

TEST(RepeatabilityTable, RangeRule) {
    const RepeatabilityRow r = Row();
    struct Case {
        double q, rPercent, deltaPercent;
    } cases[] = {
        {0.0005, 0, 50}, // below the first bound: no limit, first uncertainty
        {0.001, 40, 50}, {0.005, 40, 50}, {0.01, 30, 35}, // a shared bound takes the later range
        {0.5, 20, 25},   {1, 10, 15},     {10, 10, 15},
        {10.5, 0, 15}, // above the last bound: no limit, last uncertainty
    };
    // The top bound 10 belongs to the last range and still gets 10 % and 15 %.
    for (auto c : cases) {
        auto l = RepeatabilityTable::limitsFor(r, c.q);
        EXPECT_EQ(l.rPercent, c.rPercent) << c.q;
        EXPECT_EQ(l.deltaPercent, c.deltaPercent) << c.q;
    }
}

TEST(RepeatabilityTable, ExactLookupAndObjectsInElementOrder) {
    RepeatabilityRow cd = Row();
    cd.Element = "Cd";
    RepeatabilityRow zn2 = Row();
    zn2.Object = "Сточная вода";
    // The constructor keeps all four rows, including the repeated Zn / Питьевая вода row. It is
    // the CSV and database readers that refuse such a repeat.
    RepeatabilityTable t({Row(), cd, zn2, Row()});
    EXPECT_NE(t.find("Zn", "Питьевая вода"), nullptr);
    // Lookup compares both strings exactly, so a change of case or a trailing space makes a miss.
    EXPECT_EQ(t.find("ZN", "Питьевая вода"), nullptr);
    EXPECT_EQ(t.find("Zn", "питьевая вода"), nullptr);
    EXPECT_EQ(t.find("Zn", "Питьевая вода "), nullptr);
    EXPECT_EQ(t.find("Zn", "Сточная вода"), &t.rows()[2]);
    const std::vector<std::string> expected = {"Питьевая вода", "Питьевая вода", "Сточная вода",
                                               "Питьевая вода"};
    // The result has one object per row whose element is listed, with repeats kept: Cd gives one,
    // Zn gives three. The empty name and Hg match no row.
    EXPECT_EQ(t.objectsFor({"Cd", "Zn", "", "Hg"}), expected);
}

TEST(MethodsDatabase, LegacyAccessAndSqliteGiveTheSameTable) {
    const auto csv = ParseMethodsCsv(Fixture("methods-legacy.csv"));
    // The Access reader must give these 13 rows in the same order with equal values.
    ASSERT_EQ(csv.size(), 13u);
    const auto access = ReadAccessMethods(kFixtures / "methods-legacy.mdb");
    EXPECT_EQ(access, csv);

    TempDir dir;
    WriteSqliteMethods(dir / "methods.mdb", csv);
    EXPECT_EQ(ReadSqliteMethods(dir / "methods.mdb"), csv);
    EXPECT_FALSE(std::filesystem::exists(dir / "methods.mdb.tmp"));

    // Both files under the one name: the reader tells them apart by their first bytes.
    TempDir legacy;
    std::filesystem::copy_file(kFixtures / "methods-legacy.mdb", legacy / "methods.mdb");
    // LoadMethodsDb takes a directory and reads the methods.mdb inside it, whichever format that
    // file has.
    MethodsDbLoad a = LoadMethodsDb(legacy.path()), b = LoadMethodsDb(dir.path());
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(b.error, "");
    EXPECT_EQ(a.table.rows(), b.table.rows());
    const std::vector<std::string> elements = {"Zn", "Cd", "Pb", "Cu", "Hg"};
    EXPECT_EQ(a.table.objectsFor(elements), b.table.objectsFor(elements));
    const auto* hg = a.table.find("Hg", "Питьевая вода");
    ASSERT_NE(hg, nullptr);
    EXPECT_EQ(hg->c[0], 0.00005);
    EXPECT_EQ(hg->delta[3], 25);
}

TEST(MethodsDatabase, UnusableFilesLeaveAnEmptyTableAndSayWhy) {
    TempDir dir;
    // With no methods.mdb at all, the error says the file was not found instead of saying it could
    // not be read.
    MethodsDbLoad missing = LoadMethodsDb(dir.path());
    EXPECT_TRUE(missing.table.empty());
    EXPECT_NE(missing.error.find("не найдена"), std::string::npos);

    // These cases put a named pipe or an endless device in place of the file. Reading either of
    // them could block or never end, so it must be refused for what it is.
    enum Special { None, NamedPipe, EndlessDevice };
    const std::string good = "('Zn','a',0,1,2,3,4,5,5,5,5,9,9,9,9)";
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
        Special special = None;
    } cases[] = {
        {"empty file", "", "neither"},
        {"text file", "Element,Object\n", "neither"},
        {"truncated SQLite", std::string("SQLite format 3\0", 16) + std::string(100, '\x01'), "methods.mdb"},
        {"truncated Access", std::string("\0\1\0\0Standard Jet DB\0", 20), "not a whole Access database"},
        {"Access header over empty pages",
         std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(8172, '\0'), "methods.mdb"},
        {"Access file cut inside a page", Fixture("methods-legacy.mdb").substr(0, 40000),
         "not a whole Access database"},
        {"Access file cut at a page", Fixture("methods-legacy.mdb").substr(0, 16384), "methods.mdb"},
        {"Access table without a column", AccessWithRenamed("delta4", "deltaX"), "no column \"delta4\""},
        {"Access file without the table", AccessWithRenamed("methods", "methodz"), "no table \"methods\""},
        // mdbtools runs in a helper process: its crash is this one line, not ours.
        {"Access file that crashes mdbtools", AccessThatCrashesMdbtools(),
         "a damaged Access database: its reader (mdbtools) stopped by signal"},
        // Every row is checked as the CSV source is: nothing unusable reads as 0.
        {"SQLite table without a column",
         SqliteBytes(
             "CREATE TABLE methods(Element,Object,c1,c2,c3,c4,d1,d2,d3,d4,delta1,delta2,delta3,delta4);"),
         "no such column: c5"},
        {"empty bound", TableWith(good + ",('Cd','a',0,1,NULL,3,4,5,5,5,5,9,9,9,9)"),
         "row 2: \"c3\" is empty"},
        {"text bound", TableWith("('Zn','a',0,1,2,3,'four',5,5,5,5,9,9,9,9)"),
         "row 1: \"c5\" is not a number: \"four\""},
        {"infinite bound", TableWith("('Zn','a',0,1,2,3,9e999,5,5,5,5,9,9,9,9)"),
         "row 1: \"c5\" must be a number of at least 0"},
        {"negative limit", TableWith("('Zn','a',0,1,2,3,4,-5,5,5,5,9,9,9,9)"),
         "row 1: \"d1\" must be a number of at least 0"},
        {"descending bounds", TableWith("('Zn','a',4,3,2,1,0,5,5,5,5,9,9,9,9)"),
         "the bounds c1..c5 must ascend"},
        {"empty element", TableWith("(NULL,'a',0,1,2,3,4,5,5,5,5,9,9,9,9)"),
         "row 1: \"Element\" is not a text"},
        {"element and object twice", TableWith(good + "," + good), "row 2: Zn / a is listed twice"},
        {"view that never ends",
         SqliteBytes("CREATE VIEW methods AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                     "SELECT 'Zn' AS Element, 'a' AS Object, 0 c1, 1 c2, 2 c3, 3 c4, 4 c5, 5 d1, 5 d2, 5 d3, "
                     "5 d4, 9 delta1, 9 delta2, 9 delta3, 9 delta4 FROM r WHERE n < 0;"),
         "takes too long"},
        {"named pipe", "", "It is a named pipe", NamedPipe},
        {"endless device", "", "It is a device", EndlessDevice},
    };
    for (const auto& c : cases) {
        TempDir d;
        switch (c.special) {
        case None:
            // The 16-byte and 20-byte prefixes in the cases are the two formats' leading
            // signatures, so those files go to the SQLite or Access reader and fail inside it. The
            // 8172 zero bytes bring the Access case to 8192 bytes in all.
            d.write("methods.mdb", c.bytes);
            break;
        case NamedPipe:
            d.namedPipe("methods.mdb");
            break;
        case EndlessDevice:
            d.endlessDevice("methods.mdb");
            break;
        }
        MethodsDbLoad l = LoadMethodsDb(d.path());
        // Whatever went wrong, the table is empty and the error holds both не прочитана and the
        // case's own reason, all on one line.
        EXPECT_TRUE(l.table.empty()) << c.what;
        EXPECT_NE(l.error.find("не прочитана"), std::string::npos) << c.what << ": " << l.error;
        EXPECT_NE(l.error.find(c.says), std::string::npos) << c.what << ": " << l.error;
        EXPECT_EQ(l.error.find('\n'), std::string::npos) << c.what << ": " << l.error;
    }

    // An SQLite file without the table.
    TempDir other;
    // Reading such a file directly must not throw.
    WriteSqliteMethods(other / "x.db", {});
    EXPECT_NO_THROW(ReadSqliteMethods(other / "x.db"));
}

// A full disk while the table is written: the old table stays, and no temporary file is left.
TEST(MethodsDatabase, AFullDiskKeepsTheOldTableAndLeavesNothing) {
    // A file system of 256 KiB lets the writes below run out of space.
    test::SmallDisk disk(256 * 1024);
    KESTRO_NEED_SMALL_DISK(disk);
    const auto file = disk / "methods.mdb";
    WriteSqliteMethods(file, {Row()});
    const std::string before = ReadFileBytes(file);
    std::vector<RepeatabilityRow> many;
    for (int i = 0; i < 3000; ++i) {
        RepeatabilityRow r = Row();
        // Each object name is distinct, so no element and object pair repeats. The 60 x characters
        // make every row take more space.
        r.Object = "Объект " + std::to_string(i) + std::string(60, 'x');
        many.push_back(r);
    }
    EXPECT_THROW(WriteSqliteMethods(file, many), MethodsDbError); // more than the disk holds
    // fill takes up the remaining space, so even a one-row write then fails.
    disk.fill();
    EXPECT_THROW(WriteSqliteMethods(file, {Row()}), MethodsDbError); // a full disk
    EXPECT_EQ(ReadFileBytes(file), before);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(disk.path()))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".filler", "methods.mdb"}));
}

TEST(MethodsCsv, RejectsBadRowsNamingTheLine) {
    const std::string header = "Element,Object,c1,c2,c3,c4,c5,d1,d2,d3,d4,delta1,delta2,delta3,delta4\n";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"no header", "", "no header"},
        {"wrong header", "Element,Object\n", "header"},
        {"short row", header + "Zn,Вода,1,2,3\n", "line 2: 15 fields"},
        {"decimal comma", header + "Zn,Вода,\"0,1\",2,3,4,5,1,1,1,1,1,1,1,1\n", "line 2: \"c1\""},
        {"descending bounds", header + "Zn,Вода,5,4,3,2,1,1,1,1,1,1,1,1,1\n", "ascend"},
        {"negative limit", header + "Zn,Вода,1,2,3,4,5,-1,1,1,1,1,1,1,1\n", "\"d1\""},
        {"empty object", header + "Zn,,1,2,3,4,5,1,1,1,1,1,1,1,1\n", "object"},
        {"twice", header + "Zn,В,1,2,3,4,5,1,1,1,1,1,1,1,1\nZn,В,1,2,3,4,5,1,1,1,1,1,1,1,1\n", "line 3"},
    };
    for (const auto& c : cases) {
        try {
            ParseMethodsCsv(c.text);
            ADD_FAILURE() << c.what;
        } catch (const MethodsDbError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Comments, blank lines, CR LF, a quoted object with a comma; and the text round-trips.
    auto rows =
        ParseMethodsCsv("# limits\r\n" + header + "\r\nPb,\"Вода, сточная\",1,2,3,4,5,1,2,3,4,5,6,7,8\r\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Object, "Вода, сточная");
    EXPECT_EQ(rows[0].delta[3], 8);
    // Formatting and then parsing must give equal rows, so the formatter must write enough digits
    // to read back each double exactly.
    EXPECT_EQ(ParseMethodsCsv(FormatMethodsCsv(rows)), rows);
    rows[0].c[0] = 7.0 / 90; // needs all seventeen digits to read back
    // A value this small must also come back exactly.
    rows[0].d[0] = 1e-5;
    EXPECT_EQ(ParseMethodsCsv(FormatMethodsCsv(rows)), rows);
}
