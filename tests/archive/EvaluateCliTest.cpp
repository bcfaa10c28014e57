// The "kestro evaluate" and "kestro export" commands on an archive written by the program.
#include "ArchiveTestSupport.h"
#include "archive/ArchiveStore.h"
#include "archive/EvaluationReport.h"
#include "common/FileIO.h"
#include "method/MethodConstants.h"
#include "method/MethodFile.h"
#include "support/KestroCli.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

#include <algorithm>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

struct CliFixture : ::testing::Test {
    TempDir dir;
    ProgramFolder pf{dir.path()};
    MethodState ms;
    Experiment exp{ms};
    fs::path archive;
    void SetUp() override {
        pf.createWorkingFolders();
        FillExperiment(exp, 200);
        archive = dir.path() / "проба 7.dat";
        SaveToArchive(exp, pf, archive, false);
    }
};

} // namespace

TEST_F(CliFixture, EvaluatePrintsPeaksCommentMethodAndParameters) {
    CliRun r = Kestro("evaluate " + Quote(archive));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Method: Zn, Cd, Pb, Cu в воде"), std::string::npos);
    EXPECT_NE(r.out.find("Comment: Вода водопроводная, проба №7"), std::string::npos);
    EXPECT_NE(r.out.find("Канал B"), std::string::npos);
    EXPECT_NE(r.out.find("Dim=мг/кг"), std::string::npos);
    EXPECT_NE(r.out.find("ПРОБА С ДОБАВКОЙ mean"), std::string::npos);
    EXPECT_NE(r.out.find("    Pb  E="), std::string::npos);
}

TEST_F(CliFixture, JsonMatchesTheCoreReport) {
    CliRun r = Kestro("evaluate --json " + Quote(archive));
    ASSERT_EQ(r.code, 0) << r.out;
    MethodState ms2;
    Experiment back(ms2);
    LoadExperiment(back, ReadArchiveBytes(ReadFileBytes(archive)), archive.string());
    EXPECT_EQ(r.out, EvaluationJson(back, {"проба 7.dat", true}));
    EXPECT_NE(r.out.find("\"conditions\": {\"temperature\": 21, \"pressure\": 745, \"humidity\": 55}"),
              std::string::npos);

    // Without tuning the stored windows are kept.
    CliRun nt = Kestro("evaluate " + Quote(archive) + " --json --no-tune");
    ASSERT_EQ(nt.code, 0) << nt.out;
    EXPECT_NE(nt.out.find("\"tuned\": false"), std::string::npos);
    MethodState ms3;
    Experiment stored(ms3);
    LoadExperiment(stored, ReadArchiveBytes(ReadFileBytes(archive)), archive.string(),
                   LoadEvaluation::StoredWindows);
    EXPECT_EQ(nt.out, EvaluationJson(stored, {"проба 7.dat", false}));
    EXPECT_EQ(stored.channel(2).curve(kSample, 3).Peaks[1].LCrop,
              exp.channel(2).curve(kSample, 3).Peaks[1].LCrop);
}

TEST_F(CliFixture, ErrorsAndUsage) {
    fs::path bad = dir.path() / "bad.dat";
    WriteFileAtomically(bad, "\r\nnot an archive at all, sorry");
    CliRun r = Kestro("evaluate " + Quote(bad));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Неизвестный формат файла архива!"), std::string::npos);
    EXPECT_EQ(Kestro("evaluate").code, 2);
    EXPECT_EQ(Kestro("evaluate " + Quote(archive) + " --bogus").code, 2);
}

TEST_F(CliFixture, DataConditionsAreNotCommandLineErrors) {
    // An archive of blank and sample only, and an analysis whose method measures nothing.
    for (int c = 1; c <= 3; ++c)
        for (Kind kind : {kStandard, kAddition})
            for (int s = 0; s < kRepSlots; ++s)
                exp.channel(c).curve(kind, s).Clear();
    fs::path noAddition = dir.path() / "без добавки.dat";
    SaveToArchive(exp, pf, noAddition, false);
    fs::path rep0 = dir.path() / "rep0.mtd";
    WriteMethodFile(rep0, FourElementMethod(0));
    struct Case {
        const char* what;
        std::string args;
        int code;
        const char* reason;
    } cases[] = {
        {"no addition curves", "evaluate " + Quote(noAddition) + " --results --by addition", 1,
         "no channel has addition curves"},
        {"a run with Rep 0",
         "analyse --method " + Quote(rep0) + " -o " + Quote(dir.path() / "r0.dat") + " --quiet", 1,
         "no channel has addition curves"},
        {"an object the table does not hold",
         "evaluate " + Quote(archive) + " --results --object 'Нет такого'", 1,
         "is not in the repeatability table"},
        {"a wrong option value", "evaluate " + Quote(archive) + " --results --by sideways", 2,
         "--by takes standard or addition"},
    };
    for (const auto& c : cases) {
        CliRun r = Kestro(c.args);
        EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.what << "\n" << r.out;
        // A data condition is its one line; only a wrong command line shows the usage.
        const bool usage = r.out.find("usage:") != std::string::npos;
        EXPECT_EQ(usage, c.code == 2) << c.what << "\n" << r.out;
        if (c.code == 1)
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.what << "\n" << r.out;
    }
}

TEST_F(CliFixture, ExportWritesOneCsvPerChannelAndKind) {
    fs::path out = dir.path() / "csv";
    CliRun r = Kestro("export " + Quote(archive) + " " + Quote(out));
    ASSERT_EQ(r.code, 0) << r.out;
    std::string csv = ReadFileBytes(out / "channelB_sample.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "slot,potential_V,current_uA");
    // 10 curves (mean + 9 repetitions) of 200 points.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 10 * 200);
    int files = 0;
    for (const auto& f : fs::directory_iterator(out))
        files += f.path().extension() == ".csv";
    EXPECT_EQ(files, 12);
}

// Several archives in one run: one JSON line each, in the order named, a folder by its *.dat
// files sorted by name; what is not an archive file in the folder is passed over.
TEST_F(CliFixture, BatchPrintsOneJsonLinePerArchive) {
    const fs::path folder = dir.path() / "серия";
    fs::create_directories(folder / "вложенная.dat");
    fs::copy_file(archive, folder / "b.dat");
    fs::copy_file(archive, folder / "a.DAT");
    WriteFileAtomically(folder / "notes.txt", "not an archive");
    CliRun r = Kestro("evaluate " + Quote(archive) + " " + Quote(folder));
    ASSERT_EQ(r.code, 0) << r.out;

    MethodState ms2;
    Experiment back(ms2);
    LoadExperiment(back, ReadArchiveBytes(ReadFileBytes(archive)), archive.string());
    std::string expected;
    for (const fs::path& p : {archive, folder / "a.DAT", folder / "b.dat"})
        expected += EvaluationJsonLine(back, {p.string(), true});
    EXPECT_EQ(r.out, expected);

    CliRun stored = Kestro("evaluate --no-tune " + Quote(folder));
    ASSERT_EQ(stored.code, 0) << stored.out;
    EXPECT_EQ(std::count(stored.out.begin(), stored.out.end(), '\n'), 2);
    EXPECT_NE(stored.out.find("\"tuned\": false"), std::string::npos);
}

// The one-line form keeps every value, escaped line breaks and spaces inside strings included.
TEST(EvaluationJsonLine, IsTheLaidOutJsonOnOneLine) {
    MethodState ms;
    Experiment e(ms);
    FillExperiment(e, 50);
    e.SetComment("первая строка\n   вторая  строка");
    const std::string pretty = EvaluationJson(e, {"a.dat", true});
    const std::string line = EvaluationJsonLine(e, {"a.dat", true});
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_NE(line.find(R"("comment": "первая строка\n   вторая  строка")"), std::string::npos) << line;
    // Nothing but layout is dropped: the characters other than blanks are the same.
    auto ink = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '\n') out += c;
        return out;
    };
    EXPECT_EQ(ink(line), ink(pretty));
    EXPECT_LT(line.size(), pretty.size());
}

// Every archive of a batch that cannot be read is one line with its error; the good ones are
// all there and the exit code tells that something failed.
TEST_F(CliFixture, BatchReportsEachUnreadableArchiveAndGoesOn) {
    const std::string good = ReadFileBytes(archive);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"empty.dat", "", "Неизвестный формат файла архива!"},
        {"truncated.dat", good.substr(0, good.size() / 2), ""},
        {"text.dat", "\r\nnot an archive at all, sorry", "Неизвестный формат файла архива!"},
        {"cp1251.dat", "\xcf\xf0\xee\xe1\xe0 \xb9 7", "Неизвестный формат файла архива!"},
    };
    const fs::path folder = dir.path() / "mixed";
    fs::create_directories(folder);
    for (const auto& c : cases)
        WriteFileAtomically(folder / c.name, c.bytes);
    fs::copy_file(archive, folder / "good.dat");
    const fs::path fifo = dir.path() / "pipe.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path missing = dir.path() / "missing.dat";

    CliRun r = Kestro("evaluate " + Quote(folder) + " " + Quote(fifo) + " " + Quote(missing));
    EXPECT_EQ(r.code, 1) << r.out;
    std::vector<std::string> lines;
    std::stringstream ss(r.out);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), cases.size() + 3) << r.out;
    auto lineOf = [&](const fs::path& p) {
        const std::string key = "{\"archive\": \"" + p.string() + "\"";
        for (const auto& l : lines)
            if (l.rfind(key, 0) == 0) return l;
        return std::string();
    };
    for (const auto& c : cases) {
        const std::string l = lineOf(folder / c.name);
        EXPECT_NE(l.find("\"error\": \""), std::string::npos) << c.name << ": " << l;
        EXPECT_NE(l.find(c.error), std::string::npos) << c.name << ": " << l;
    }
    EXPECT_NE(lineOf(folder / "good.dat").find("\"channels\": ["), std::string::npos);
    EXPECT_NE(lineOf(fifo).find("\"error\": \"not a regular file\""), std::string::npos) << r.out;
    EXPECT_NE(lineOf(missing).find("\"error\": \"Cannot open file"), std::string::npos) << r.out;
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    return lines;
}

// The line as a JSON object; an empty object (and a failure) when it does not parse as one.
QJsonObject ParseLine(const std::string& line) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError)
        << err.errorString().toStdString() << " at " << err.offset << ": " << line.substr(0, 200);
    EXPECT_TRUE(doc.isObject()) << line.substr(0, 200);
    return doc.object();
}

} // namespace

// Archives evaluated two at a time: every line parses as one JSON object, the lines come in the
// order of the names, an unreadable archive's error line stands in its place, and the text is
// that of a run one archive at a time. Both programs that evaluate (kestro itself, and the helper
// an English interface goes to) do so.
TEST_F(CliFixture, ParallelBatchPrintsEveryLineWholeAndInOrder) {
    const fs::path folder = dir.path() / "series";
    fs::create_directories(folder);
    const std::string good = ReadFileBytes(archive);
    std::vector<fs::path> files;
    for (int i = 0; i < 9; ++i) {
        files.push_back(folder / ("n" + std::to_string(i) + ".dat"));
        if (i == 4)
            WriteFileAtomically(files.back(), good.substr(0, good.size() / 3)); // cut short
        else
            fs::copy_file(i % 3 ? archive
                                : fs::path(KESTRO_TEST_FIXTURES) / "archive" / "synthetic-zn-cd-pb-cu.dat",
                          files.back());
    }
    for (const std::string language : {"", "--lang en "}) {
        const CliRun parallel = Kestro(language + "evaluate -j 2 " + Quote(folder));
        EXPECT_EQ(parallel.code, 1) << language << parallel.out.substr(0, 300);
        const std::vector<std::string> lines = Lines(parallel.out);
        ASSERT_EQ(lines.size(), files.size()) << language << parallel.out.substr(0, 300);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QJsonObject o = ParseLine(lines[i]);
            EXPECT_EQ(o.value("archive").toString().toStdString(), files[i].string()) << language << i;
            if (i == 4) {
                EXPECT_TRUE(o.value("error").isString()) << lines[i];
                EXPECT_FALSE(o.contains("channels")) << lines[i];
            } else {
                EXPECT_FALSE(o.contains("error")) << lines[i].substr(0, 200);
                EXPECT_EQ(o.value("channels").toArray().size(), 3) << lines[i].substr(0, 200);
            }
        }
        const CliRun oneAtATime = Kestro(language + "evaluate -j 1 " + Quote(folder));
        EXPECT_EQ(oneAtATime.code, 1);
        EXPECT_TRUE(oneAtATime.out == parallel.out) << language;
    }
}

// Two runs writing into one file at once, as "xargs -P2" makes them: every line leaves in one
// write(), so each line of the file is one archive's whole line.
TEST_F(CliFixture, RunsSharingOneOutputNeverCutIntoEachOthersLines) {
    std::vector<std::string> expected;
    std::string names[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path folder = dir.path() / ("run" + std::to_string(run));
        fs::create_directories(folder);
        for (int i = 0; i < 6; ++i)
            fs::copy_file(archive, folder / ("a" + std::to_string(i) + ".dat"));
        names[run] = Quote(folder);
        for (const auto& l : Lines(Kestro("evaluate -j 1 " + Quote(folder)).out))
            expected.push_back(l);
    }
    ASSERT_GT(expected.front().size(), 8192u); // longer than any output buffer would hold
    const fs::path both = dir.path() / "both.jsonl";
    const std::string kestro = std::string(KESTRO_BIN_DIR) + "/kestro evaluate -j 2 ";
    const CliRun r = Shell("(" + kestro + names[0] + " & " + kestro + names[1] + " & wait) > " + Quote(both));
    EXPECT_EQ(r.code, 0) << r.out;
    std::vector<std::string> got = Lines(ReadFileBytes(both));
    for (const auto& l : got)
        ParseLine(l);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(got == expected) << got.size() << " lines instead of " << expected.size();
}

TEST_F(CliFixture, JobsOptionValues) {
    struct Case {
        std::string option;
        int code;
    } cases[] = {
        {"-j 0", 2}, {"-j x", 2}, {"-j 257", 2}, {"-j -1", 2}, {"-j", 2},
        {"-j=", 2},  {"-j 1", 0}, {"-j4", 0},    {"-j=2", 0},  {"-j 256", 0},
    };
    for (const auto& c : cases) {
        const CliRun r = Kestro("evaluate " + Quote(archive) + " " + Quote(archive) + " " + c.option);
        EXPECT_EQ(r.code, c.code) << c.option << "\n" << r.out.substr(0, 300);
        if (c.code == 2) {
            EXPECT_NE(r.out.find("-j "), std::string::npos) << c.option << "\n" << r.out;
        } else {
            EXPECT_EQ(Lines(r.out).size(), 2u) << c.option;
        }
    }
}

TEST_F(CliFixture, BatchUsageErrors) {
    const fs::path empty = dir.path() / "пусто";
    fs::create_directories(empty);
    // A folder without archives is a condition of the data, not of the command line.
    CliRun none = Kestro("evaluate " + Quote(empty));
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.out.find("no archive (*.dat) in the folder"), std::string::npos) << none.out;
    CliRun results = Kestro("evaluate " + Quote(archive) + " " + Quote(archive) + " --results");
    EXPECT_EQ(results.code, 2);
    EXPECT_NE(results.out.find("--results takes one archive file"), std::string::npos) << results.out;
}

// An archive written by an earlier build of the program: the format stays readable.
TEST(ArchiveFixtureFile, EvaluatesTheStoredSyntheticExperiment) {
    fs::path p = fs::path(KESTRO_TEST_FIXTURES) / "archive" / "synthetic-zn-cd-pb-cu.dat";
    CliRun r = Kestro("evaluate --json " + Quote(p));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"method\": \"Zn, Cd, Pb, Cu в воде\""), std::string::npos);
    EXPECT_NE(r.out.find("\"conditions\": {\"temperature\": 22, \"pressure\": 750, \"humidity\": 60}"),
              std::string::npos);
    MethodState ms;
    Experiment e(ms);
    LoadExperiment(e, ReadArchiveBytes(ReadFileBytes(p)), p.string());
    EXPECT_EQ(e.method().CurMethod.Rep, 3);
    // Sample mean of channel C, lead: synthetic height 0.2 + 0.3*2 + 0.1*2 scaled by 1.02..1.09.
    const auto& pb = e.channel(3).curve(kSample, 0).Peaks[2];
    EXPECT_EQ(pb.Name.str(), "Pb");
    EXPECT_NEAR(pb.E, -0.45, 0.004);
    EXPECT_NEAR(pb.I, 1.0 * 1.08, 0.02);
}

TEST(ArchiveFixtureFile, ResultsOfTheStoredExperiment) {
    fs::path p = fs::path(KESTRO_TEST_FIXTURES) / "archive" / "synthetic-zn-cd-pb-cu.dat";
    CliRun text = Kestro("evaluate " + Quote(p) + " --results");
    ASSERT_EQ(text.code, 0) << text.out;
    EXPECT_EQ(text.out.rfind("Элемент\tКанал A\tКанал B\tКанал C\tРезультат", 0), 0u) << text.out;
    EXPECT_NE(text.out.find("Расчёт: по добавке, по высоте пика, с учётом фона, по средним кривым"),
              std::string::npos);
    CliRun json = Kestro("evaluate " + Quote(p) + " --results --json --by standard");
    EXPECT_EQ(json.code, 0) << json.out;
    EXPECT_NE(json.out.find("\"method\": \"standard\""), std::string::npos) << json.out;
    CliRun bad = Kestro("evaluate " + Quote(p) + " --results --object 'Нет такого'");
    EXPECT_EQ(bad.code, 1) << bad.out; // the table has no such object: a condition of the data

    // A table that cannot be read is that error (exit 1), not an object missing from it; without
    // an object the results are printed with the reason. The database library's own diagnostics
    // stay off the terminal: one line, ours.
    TempDir d;
    const fs::path table =
        d.write("methods.mdb", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(8172, '\0'));
    CliRun damaged =
        Kestro("evaluate " + Quote(p) + " --results --object 'Питьевая вода' --table " + Quote(table));
    EXPECT_EQ(damaged.code, 1) << damaged.out;
    EXPECT_EQ(damaged.out.rfind("kestro evaluate: Таблица пределов повторяемости не прочитана: ", 0), 0u)
        << damaged.out;
    EXPECT_EQ(std::count(damaged.out.begin(), damaged.out.end(), '\n'), 1) << damaged.out;
    CliRun without = Kestro("evaluate " + Quote(p) + " --results --table " + Quote(table));
    EXPECT_EQ(without.code, 0) << without.out;
    EXPECT_NE(without.out.find("Таблица пределов повторяемости: Таблица пределов повторяемости не прочитана"),
              std::string::npos)
        << without.out;
}
