// "Сформировать файл данных": twelve curve files, "R.txt" and "Info.txt" in one folder.
#include "archive/Experiment.h"
#include "calc_ui/CalcFixture.h"
#include "common/FileIO.h"
#include "common/TextDecoding.h"
#include "reports/DataFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

TEST(DataFiles, AllFourteenFilesWithTheMeanCurvesAndNotes) {
    MethodState ms;
    Experiment e(ms);
    FillCalcKinds(e); // blank, sample and addition; no standard
    // Only Sweeps[0] feeds R.txt: Es, then Ee rounded to four decimals, so -1.25 and 0.123456 give
    // "-1.25 0.1235".
    ms.CurMethod.Sweeps[0].Es = -1.25f;
    ms.CurMethod.Sweeps[0].Ee = 0.123456f;
    ms.CurMethod.Sweeps[1].Es = 5; // only the first sweep slot counts
    TempDir dir;
    // A stale curve file and a longer Info.txt exist beforehand, to show that each file is
    // rewritten whole rather than appended to or kept.
    dir.write("1_4.txt", "left from an earlier export\r\n");
    dir.write("Info.txt", "old notes\r\nmore\r\nand more\r\n");

    // The note's LF line ends become CR LF in Info.txt.
    const auto written = WriteDataFiles(dir.path(), e, "Проба 7, река\nразбавление 1:10");
    ASSERT_EQ(written.size(), 14u);
    std::vector<std::string> names;
    for (const auto& p : written)
        names.push_back(p.filename().string());
    // Files come channel by channel, kinds 1 to 4 within each, with R.txt and Info.txt last.
    EXPECT_EQ(names, (std::vector<std::string>{"1_1.txt", "1_2.txt", "1_3.txt", "1_4.txt", "2_1.txt", "2_2.txt",
                                               "2_3.txt", "2_4.txt", "3_1.txt", "3_2.txt", "3_3.txt", "3_4.txt",
                                               "R.txt", "Info.txt"}));
    // n = 1 blank, 2 sample, 3 addition, 4 standard.
    const Kind kinds[4] = {kBlank, kSample, kAddition, kStandard};
    for (int c = 1; c <= 3; ++c)
        for (int n = 1; n <= 4; ++n) {
            const std::string name = std::to_string(c) + "_" + std::to_string(n) + ".txt";
            SCOPED_TRACE(name);
            const std::string text = dir.read(name);
            // Slot 0 holds the kind's mean curve, the one written, one Y value per line; the
            // values are compared within a relative 1e-14.
            const TCurve& mean = e.channel(c).curve(kinds[n - 1], 0);
            if (n == 4) {
                EXPECT_EQ(mean.Count(), 0);
                EXPECT_EQ(text, ""); // no points: an empty file, still written
                continue;
            }
            const auto lines = SplitLines(text);
            ASSERT_EQ(static_cast<int>(lines.size()), mean.Count());
            ASSERT_GT(mean.Count(), 100);
            EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1); // CR LF line ends
            for (int i = 0; i < mean.Count(); ++i) {
                const double v = std::stod(std::string(lines[static_cast<std::size_t>(i)]));
                EXPECT_NEAR(v, mean.GetYValue(i), 1e-14 * std::max(1.0, std::fabs(v))) << i;
            }
        }
    EXPECT_EQ(dir.read("R.txt"), "-1.25 0.1235\r\n");
    EXPECT_EQ(dir.read("Info.txt"), "Проба 7, река\r\nразбавление 1:10\r\n");
}

TEST(DataFiles, EmptyExperimentAndUnwritableFolder) {
    MethodState ms;
    Experiment e(ms);
    TempDir dir;
    const auto written = WriteDataFiles(dir.path(), e, "");
    ASSERT_EQ(written.size(), 14u);
    for (const auto& p : written)
        if (p.filename() != "R.txt") {
            // With no curves, every file but R.txt is empty, and R.txt holds the zero limits of a
            // fresh method.
            EXPECT_EQ(fs::file_size(p), 0u) << p;
        }
    EXPECT_EQ(dir.read("R.txt"), "0 0\r\n");
    // A folder that does not exist is not created; the call throws FileError instead.
    EXPECT_THROW(WriteDataFiles(dir / "missing", e, ""), FileError);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}
