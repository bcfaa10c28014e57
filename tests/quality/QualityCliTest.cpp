// "kestro evaluate --results" with its uncertainty, limits and recovery, the results journal it
// appends to, "kestro journal" and "kestro chart", on an archive of a simulated analysis.
#include "VirtualAnalysis.h"
#include "archive/ArchiveStore.h"
#include "calc/MethodsDatabase.h"
#include "common/FileIO.h"
#include "quality/ResultsJournal.h"
#include "settings/ProgramFolder.h"
#include "support/KestroCli.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/TestMethods.h"

#include <gtest/gtest.h>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

// The object name is used in three places: the repeatability rows, the control samples file and
// the --object option, so all three agree.
constexpr const char* kControl = "Контрольный образец";

// A noise-free simulated analysis saved as an archive, a repeatability table beside it with the
// control object, and a program folder whose control samples know that object.
struct QualityCli : ::testing::Test {
    TempDir dir;
    fs::path archive = dir / "контроль 1.dat";
    fs::path prog = dir / "prog";

    // Seed 5 with zero reading noise gives a repeatable analysis, which is saved into the archive
    // under the name the journal later shows. The four repeatability rows go into methods.mdb
    // beside the archive. The control samples file lists Zn, Cd and Pb but not Cu.
    void SetUp() override {
        VirtualAnalysis a(ShortMethod(2), 5, 0.0);
        a.method().CurMethod.MethodName.set("Zn, Cd, Pb, Cu");
        for (Kind kind : {kBlank, kSample, kAddition})
            a.measure(kind);
        ProgramFolder pf(dir.path());
        pf.createWorkingFolders();
        SaveToArchive(a.experiment(), pf, archive, false);
        std::vector<RepeatabilityRow> rows;
        for (const char* e : {"Zn", "Cd", "Pb", "Cu"})
            rows.push_back({e, kControl, {0.0001, 0.001, 0.01, 0.1, 1}, {30, 30, 30, 30}, {35, 35, 35, 35}});
        WriteSqliteMethods(dir / "methods.mdb", rows);
        fs::create_directories(prog);
        // The truth of the simulator: Zn 0.05, Cd 0.005, Pb 0.01, Cu 0.02; Pb assigned 20 % too high.
        WriteFileAtomically(prog / "ControlSamples.ini",
                            "[Контрольный образец]\nRange=90..110\nZn=0.05\nCd=0.005\nPb=0.012\n");
    }

    // Builds the evaluate command line on the fixture's archive and program folder. The object
    // name goes in single quotes because it contains spaces.
    CliRun Evaluate(const std::string& more) {
        return Kestro("evaluate " + Quote(archive) + " --results --object '" + kControl + "' --prog-dir " +
                      Quote(prog) + " " + more);
    }
};

// Returns the text after the first from up to the next to, or to the end when to is absent, and an
// empty string when from is absent. For example, Between("a[1,2]b", "[", "]") gives "1,2".
std::string Between(const std::string& s, const std::string& from, const std::string& to) {
    const auto a = s.find(from);
    if (a == std::string::npos) return {};
    const auto b = s.find(to, a + from.size());
    return s.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

} // namespace

TEST_F(QualityCli, JsonCarriesUncertaintyLimitsAndRecovery) {
    CliRun r = Evaluate("--json");
    ASSERT_EQ(r.code, 0) << r.out;
    // Every channel: U, LOD and LOQ beside Cx, one number per element.
    const std::string a = Between(r.out, "\"channel\": \"A\"", "}");
    for (const char* field : {"\"U\": [", "\"LOD\": [", "\"LOQ\": [", "\"belowLOQ\": [false, false, false, false]"})
        EXPECT_NE(a.find(field), std::string::npos) << field << " in " << a;
    EXPECT_EQ(Between(a, "\"U\": [", "]").find("null"), std::string::npos) << a;
    // Every element: U of its final result and its recovery against the control sample.
    const std::string zn = Between(r.out, "{\"name\": \"Zn\"", "}}");
    EXPECT_NE(zn.find("\"U\": 0.00"), std::string::npos) << zn;
    EXPECT_NE(zn.find("\"recovery\": {\"assigned\": 0.05, \"low\": 90, \"high\": 110, \"percent\": "),
              std::string::npos)
        << zn;
    EXPECT_NE(zn.find("\"within\": true"), std::string::npos) << zn;
    const std::string pb = Between(r.out, "{\"name\": \"Pb\"", "}}");
    // Pb's truth 0.01 against its assigned 0.012 gives about 83 %, outside 90..110. The --budget
    // text below marks this with "ВНЕ ДОПУСКА".
    EXPECT_NE(pb.find("\"within\": false"), std::string::npos) << pb; // 83 % of the assigned value
    const std::string cu = Between(r.out, "{\"name\": \"Cu\"", "}\n");
    EXPECT_NE(cu.find("\"recovery\": null"), std::string::npos) << cu; // not a control element
    // The table itself is as before.
    EXPECT_NE(r.out.find("\"table\": ["), std::string::npos);

    CliRun text = Evaluate("--budget");
    ASSERT_EQ(text.code, 0) << text.out;
    EXPECT_NE(text.out.find("Неопределённость (k = 2) и пределы\n  Zn: 0.0500 ± 0.0015 (3 %), LOQ 0.00037, каналы "),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("        Sadd = "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("ВНЕ ДОПУСКА"), std::string::npos) << text.out;
}

// A settings or control samples file that cannot be read: one line naming it, on the command
// line, and the results go on with the defaults (never silently).
TEST_F(QualityCli, UnreadableSettingsFilesAreSaidOnce) {
    // The explicit length 10 keeps the embedded zero bytes, which a plain C string would cut off
    // at the first one.
    const std::string utf16("\xFF\xFE[\0U\0]\0\n\0", 10);
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const fs::path&)> make;
        const char* says;
    } cases[] = {
        {"UTF-16", "SETTINGS.INI", [&](const fs::path& p) { WriteFileAtomically(p, utf16); }, "UTF-16"},
        {"binary", "SETTINGS.INI", [](const fs::path& p) { WriteFileAtomically(p, "[U]\x01\x02 binary\x7f\x03"); },
         "binary data"},
        {"a named pipe", "SETTINGS.INI", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, "named pipe"},
        {"a folder", "SETTINGS.INI", [](const fs::path& p) { fs::create_directories(p); }, "folder"},
        {"a dangling link", "SETTINGS.INI", [](const fs::path& p) { fs::create_symlink("/no/such/file", p); },
         "cannot be read"},
        {"over 4 MiB", "SETTINGS.INI",
         [](const fs::path& p) { WriteFileAtomically(p, "[Uncertainty]\n" + std::string(5u << 20, ';')); },
         "larger than 4 MiB"},
        {"control samples in UTF-16", "ControlSamples.ini", [&](const fs::path& p) { WriteFileAtomically(p, utf16); },
         "UTF-16"},
    };
    // Each unreadable file must leave the exit code 0 and produce exactly one line starting
    // "kestro: <path>: ". That line gives the reason and says which defaults are used instead.
    for (const auto& c : cases) {
        const fs::path file = prog / c.file;
        fs::remove_all(file);
        c.make(file);
        CliRun r = Evaluate("");
        EXPECT_EQ(r.code, 0) << c.what << ": " << r.out;
        const std::string line = "kestro: " + PathToUtf8(file) + ": ";
        const auto at = r.out.find(line);
        ASSERT_NE(at, std::string::npos) << c.what << ": " << r.out;
        // Searching again from just past the first hit proves the line is not printed twice.
        EXPECT_EQ(r.out.find(line, at + 1), std::string::npos) << c.what << ": said twice: " << r.out;
        const std::string said = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find(std::string(c.file) == "SETTINGS.INI" ? "the default tolerances" : "no control samples"),
                  std::string::npos)
            << said;
        fs::remove_all(file);
    }
    // A missing or empty settings file is no problem.
    WriteFileAtomically(prog / "SETTINGS.INI", "");
    CliRun quiet = Evaluate("");
    EXPECT_EQ(quiet.out.find("SETTINGS.INI"), std::string::npos) << quiet.out;
}

// A full disk: the chart helper's file is checked before it replaces the old one.
TEST_F(QualityCli, ChartOnAFullDiskKeepsTheOldFile) {
    if (!KESTRO_CHART_HELPER) GTEST_SKIP() << "no chart helper in this build";
    // The chart goes to a 1 MiB disk. After one good write the disk is filled. The second write
    // must fail with code 1 in a single line naming the file, leave the old bytes as they were,
    // and leave no other file behind.
    SmallDisk disk(1 << 20);
    KESTRO_NEED_SMALL_DISK(disk);
    std::vector<JournalEntry> rows;
    for (double v : {0.05, 0.051, 0.049}) {
        JournalEntry e;
        e.object = kControl;
        e.element = "Zn";
        e.unit = "мг/л";
        e.result = v;
        rows.push_back(e);
    }
    AppendToJournal(prog / kJournalFileName, rows);
    const std::string where = " --prog-dir " + Quote(prog);
    for (const char* name : {"zn.pdf", "zn.png"}) {
        const fs::path out = disk / name;
        const std::string command = "chart Zn --object '" + std::string(kControl) + "' -o " + Quote(out) + where;
        CliRun first = Kestro(command);
        ASSERT_EQ(first.code, 0) << first.out;
        const std::string good = ReadFileBytes(out);
        disk.fill();
        CliRun full = Kestro(command);
        EXPECT_EQ(full.code, 1) << full.out;
        EXPECT_EQ(full.out.find("written"), std::string::npos) << full.out;
        EXPECT_NE(full.out.find(name), std::string::npos) << full.out;
        EXPECT_EQ(std::count(full.out.begin(), full.out.end(), '\n'), 1) << full.out;
        EXPECT_EQ(ReadFileBytes(out), good) << name;
        disk.free();
        fs::remove(out);
        EXPECT_TRUE(fs::is_empty(disk.path())) << name; // no temporary file left
    }
}

TEST_F(QualityCli, JournalAppendListVerifyExportAndChart) {
    const fs::path journal = prog / kJournalFileName;
    // The same analysis three ways, so that the results differ a little.
    for (const char* how : {"--comment 'первая'", "--comment 'вторая' --area", "--comment 'третья' --no-blank"}) {
        CliRun r = Evaluate(std::string("--journal ") + how);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("4 results appended to"), std::string::npos) << r.out;
    }
    EXPECT_EQ(Evaluate("--comment 'без журнала'").code, 2);
    const auto rows = ReadJournal(journal);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].comment, "первая");
    EXPECT_EQ(rows[0].object, kControl);
    EXPECT_EQ(rows[0].method, "Zn, Cd, Pb, Cu");
    EXPECT_EQ(rows[0].archive, PathToUtf8(archive));
    EXPECT_EQ(rows[0].used.size(), 2u); // the widest pair within the repeatability limit
    EXPECT_EQ(rows[0].repeatability, "within");
    EXPECT_TRUE(rows[0].U && rows[0].LOQ && rows[0].recoveryWithin);
    EXPECT_EQ(rows[11].batch, 3);

    const std::string where = " --prog-dir " + Quote(prog);
    CliRun list = Kestro("journal list" + where);
    ASSERT_EQ(list.code, 0) << list.out;
    EXPECT_NE(list.out.find("1  " + rows[0].time + "  Контрольный образец  Zn  0.05 ± "), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("\"третья\""), std::string::npos);
    // Journal entries are numbered from 1: entry 3 is the third row, Pb, which is why its hash is
    // that of rows[2]. A number with no entry gives code 1, and one that is not a number gives
    // code 2.
    CliRun show = Kestro("journal show 3 --json" + where);
    ASSERT_EQ(show.code, 0) << show.out;
    EXPECT_NE(show.out.find("\"element\": \"Pb\""), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("\"hash\": \"" + rows[2].hash + "\""), std::string::npos);
    EXPECT_EQ(Kestro("journal show 99" + where).code, 1);
    EXPECT_EQ(Kestro("journal show x" + where).code, 2);

    CliRun verify = Kestro("journal verify" + where);
    EXPECT_EQ(verify.code, 0) << verify.out;
    EXPECT_NE(verify.out.find("12 rows, the chain holds"), std::string::npos) << verify.out;

    const fs::path csv = dir / "journal.csv";
    CliRun exported = Kestro("journal export " + Quote(csv) + where);
    ASSERT_EQ(exported.code, 0) << exported.out;
    const std::string csvText = ReadFileBytes(csv);
    EXPECT_EQ(csvText.rfind("\xEF\xBB\xBFseq,batch,time,", 0), 0u);
    // The CSV begins with a UTF-8 byte order mark and a header, so 13 newlines means the header
    // plus 12 rows.
    EXPECT_EQ(std::count(csvText.begin(), csvText.end(), '\n'), 13);

    // The chart of the control object as PNG and as PDF.
    if (!KESTRO_CHART_HELPER) {
        CliRun chart = Kestro("chart Zn --object '" + std::string(kControl) + "' -o " + Quote(dir / "zn.png") + where);
        EXPECT_EQ(chart.code, 1) << chart.out;
        EXPECT_NE(chart.out.find("kestro-chart is missing"), std::string::npos) << chart.out;
    }
    for (const char* name : {"zn.png", "zn.pdf"}) {
        if (!KESTRO_CHART_HELPER) break;
        const fs::path out = dir / name;
        CliRun chart = Kestro("chart Zn --object '" + std::string(kControl) + "' -o " + Quote(out) + where);
        ASSERT_EQ(chart.code, 0) << chart.out;
        EXPECT_NE(chart.out.find(": 3 results, centre 0.05"), std::string::npos) << chart.out;
        EXPECT_EQ(chart.out.find("Qt"), std::string::npos) << chart.out; // nothing but the outcome
        const std::string bytes = ReadFileBytes(out, 8);
        // The first four bytes are the PNG or PDF signature, chosen by the file's extension.
        EXPECT_EQ(bytes.substr(0, 4), std::string(name).ends_with("png") ? "\x89PNG" : "%PDF") << name;
    }
    CliRun noData = Kestro("chart Fe --object '" + std::string(kControl) + "' -o " + Quote(dir / "fe.png") + where);
    EXPECT_EQ(noData.code, 1) << noData.out;
    EXPECT_NE(noData.out.find("the journal has no result of Fe"), std::string::npos) << noData.out;
    EXPECT_EQ(Kestro("chart Zn --object X -o " + Quote(dir / "x.svg") + where).code, 2);
    // A picture size that is no number of pixels in range is a usage error naming the option.
    for (const char* size : {"--width abc", "--width 199", "--height 10001", "--height 600px", "--width=-5"}) {
        CliRun bad = Kestro("chart Zn --object X -o " + Quote(dir / "x.png") + " " + size + where);
        EXPECT_EQ(bad.code, 2) << size << ": " << bad.out;
        EXPECT_NE(bad.out.find(" must lie within 200..10000 (a whole number)"), std::string::npos) << bad.out;
    }

    // A row changed behind the journal's back: verify names it and fails.
    sqlite3* db = nullptr;
    // The trigger is dropped first and row 5's result is rewritten directly in SQLite. verify must
    // then fail with code 1 and name that row.
    sqlite3_open(journal.c_str(), &db);
    sqlite3_exec(db, "DROP TRIGGER entries_append_only_update; UPDATE entries SET result = 0.055 WHERE seq = 5",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    CliRun broken = Kestro("journal verify" + where);
    EXPECT_EQ(broken.code, 1) << broken.out;
    EXPECT_NE(broken.out.find("row 5 was changed after it was written"), std::string::npos) << broken.out;

    // Another program's file is refused in one line.
    const fs::path other = dir / "other.db";
    // A SQLite file holding only an unrelated table is refused with exactly one line and code 1.
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t (a)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    CliRun foreign = Kestro("journal list --file " + Quote(other));
    EXPECT_EQ(foreign.code, 1);
    EXPECT_EQ(foreign.out, "kestro journal: " + other.string() + ": not a results journal (the database of another "
                                                                   "program)\n");
}
