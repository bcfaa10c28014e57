// From an archive file to the result table: an experiment with blank, sample and addition curves
// (synthetic voltammograms with known peak heights) is saved as an archive, opened as the program
// opens it (peaks evaluated again) and calculated as the results dialog does.
#include "archive/ArchiveStore.h"
#include "calc/HeadlessResults.h"
#include "common/FileIO.h"
#include "calc_ui/CalcFixture.h"
#include "curves/TestExperiment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

namespace {

const std::filesystem::path kShippedTable =
    std::filesystem::path(KESTRO_TEST_FIXTURES) / "../../data/methods.csv";

} // namespace

TEST(ResultsFromArchive, ConcentrationsAndVerdictsOfASavedExperiment) {
    TempDir dir;
    ProgramFolder pf(dir.path());
    pf.createWorkingFolders();
    const auto archive = dir / "Archive" / "water.dat";
    {
        MethodState ms;
        Experiment e(ms);
        FillCalcKinds(e);
        SaveToArchive(e, pf, archive, true); // the data stream, as the backup "Temp.dat" keeps it
    }
    MethodState ms;
    Experiment e(ms);
    LoadExperiment(e, ReadArchiveBytes(ReadFileBytes(archive)), PathToUtf8(archive));

    ResultsOptions o;
    o.object = "Природная вода";
    HeadlessResults r(ms.CurMethod, {&e.channel(1), &e.channel(2), &e.channel(3)},
                      {RepeatabilityTable(ParseMethodsCsv(ReadFileBytes(kShippedTable))), {}}, o);
    const CalcDlgModel& m = r.model();
    ASSERT_EQ(m.Ne, 4);
    for (int el = 0; el < 4; ++el) {
        for (int c = 1; c <= 3; ++c)
            EXPECT_NEAR(m.ResC[c][el], ExpectedCx(el, c), 0.02 * ExpectedCx(el, c)) << el << " " << c;
        EXPECT_EQ(m.verdict[el], RepeatabilityVerdict::WithinLimit) << el;
        // The widest pair is A/C, whose mean is channel B's result.
        EXPECT_TRUE(m.cellUsed(1, el + 1));
        EXPECT_FALSE(m.cellUsed(2, el + 1));
        EXPECT_TRUE(m.cellUsed(3, el + 1));
    }
    EXPECT_TRUE(r.warnings().empty());
    const std::string text = r.text();
    EXPECT_NE(text.find("Zn: в пределах повторяемости"), std::string::npos) << text;
    EXPECT_NE(text.find("Cu: в пределах повторяемости"), std::string::npos) << text;
}
