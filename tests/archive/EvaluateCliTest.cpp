// The "kestro evaluate" and "kestro export" commands on an archive written by the program.
#include "ArchiveTestSupport.h"
#include "archive/ArchiveStore.h"
#include "archive/EvaluationReport.h"
#include "common/FileIO.h"
#include "method/MethodConstants.h"
#include "support/KestroCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(stored.channel(2).curve(2, 3).Peaks[1].LCrop, exp.channel(2).curve(2, 3).Peaks[1].LCrop);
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
    EXPECT_NE(text.out.find("Options: by addition, peak height, blank subtracted, mean curves"),
              std::string::npos);
    CliRun json = Kestro("evaluate " + Quote(p) + " --results --json --by standard");
    EXPECT_EQ(json.code, 0) << json.out;
    EXPECT_NE(json.out.find("\"method\": \"standard\""), std::string::npos) << json.out;
    CliRun bad = Kestro("evaluate " + Quote(p) + " --results --object 'Нет такого'");
    EXPECT_EQ(bad.code, 2) << bad.out;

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
    EXPECT_NE(without.out.find("Repeatability table: Таблица пределов повторяемости не прочитана"),
              std::string::npos)
        << without.out;
}
