// From an archive file to the result table: an experiment with blank, sample and addition curves
// (synthetic voltammograms with known peak heights) is saved as an archive, opened as the program
// opens it (peaks evaluated again) and calculated as the results dialog does.
#include "archive/ArchiveStore.h"
#include "calc/HeadlessResults.h"
#include "common/FileIO.h"
#include "curves/TestExperiment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

namespace {

const std::filesystem::path kShippedTable =
    std::filesystem::path(KESTRO_TEST_FIXTURES) / "../../data/methods.csv";

constexpr double kBlankHeight = 0.02, kAdditionRise = 0.5;
double SampleHeight(int element, int channel) {
    return (0.3 + 0.1 * element) * (1 + 0.01 * (channel - 2));
}
// Cadd 1 mg/l × Vadd 0.1 ml × Vmnt 10 ml / (Valc 10 ml × Mas 10 ml) = 0.01 per unit of the ratio.
double ExpectedCx(int element, int channel) {
    return 0.01 * (SampleHeight(element, channel) - kBlankHeight) / kAdditionRise;
}

void FillKinds(Experiment& e) {
    e.method().CurMethod = FourElementMethod(3);
    for (int c = 1; c <= 3; ++c) {
        ChannelSet& ch = e.channel(c);
        ch.UpdateScale();
        ch.UpdateMarkers();
        for (int kind : {kBlank, kSample, kAddition})
            for (int r = 1; r <= 3; ++r) {
                TCurve& curve = ch.curve(kind, r);
                curve.SetVisible(true);
                std::vector<GaussPeak> peaks;
                for (int el = 0; el < 4; ++el) {
                    double h = kind == kBlank    ? kBlankHeight
                               : kind == kSample ? SampleHeight(el, c)
                                                 : SampleHeight(el, c) + kAdditionRise;
                    peaks.push_back({kElements[el].E, h * (1 + 0.002 * (r - 2)), 0.02});
                }
                FillCurve(
                    curve, -1.2, 0.0, 399, [](double x) { return 0.3 + 0.2 * (x + 1.2); }, peaks);
            }
        ch.data.Valc = ch.data.Vmnt = ch.data.Mas = 10;
        ch.data.Dim.set("мг/л");
        for (int i = 0; i < 4; ++i) {
            ch.data.Vadd[i] = 0.1;
            ch.data.Cadd[i] = 1.0;
        }
        ch.menuRaz(kRazAllOn);
        for (int k : {kBlank, kSample, kAddition}) {
            ch.curve(k, 0).SetVisible(true);
            ch.Average(k, true);
        }
        ch.AjustMarkers();
    }
}

} // namespace

TEST(ResultsFromArchive, ConcentrationsAndVerdictsOfASavedExperiment) {
    TempDir dir;
    ProgramFolder pf(dir.path());
    pf.createWorkingFolders();
    const auto archive = dir / "Archive" / "water.dat";
    {
        MethodState ms;
        Experiment e(ms);
        FillKinds(e);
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
    EXPECT_NE(text.find("Zn: within the repeatability limit"), std::string::npos) << text;
    EXPECT_NE(text.find("Cu: within the repeatability limit"), std::string::npos) << text;
}
