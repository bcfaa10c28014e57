// "Расчёт концентрации" before the dialog: the data check and the refresh of the mean curves.
#include "calc/ReportMath.h"
#include "CalcFixture.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

namespace {

// Adds five points (x from −1.0 to −0.6, all 0.5) to repetition 1 of the kind, which is enough for
// that kind to count as recorded.
void Record(ChannelSet& set, Kind kind) {
    TCurve& c = set.curve(kind, 1);
    for (int i = 0; i < 5; ++i)
        c.AddPoint(false, {}, -1.0 + 0.1 * i, 0.5);
}

} // namespace

// A calculation needs a sample plus an addition or a standard in the same channel; a blank is not
// required, and kinds split across channels do not combine.
TEST(ReportMath, DataForACalculation) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Kind>> recorded; // channel, kind
        bool expected;
    };
    const Case cases[] = {
        {"nothing recorded", {}, false},
        {"sample only", {{1, kSample}}, false},
        {"blank and addition without sample", {{2, kBlank}, {2, kAddition}}, false},
        {"sample and addition", {{1, kSample}, {1, kAddition}}, true},
        {"sample and standard in channel C", {{3, kSample}, {3, kStandard}}, true},
        {"sample and addition in different channels", {{1, kSample}, {2, kAddition}}, false},
    };
    // Each case gets a fresh experiment so recordings from earlier cases never count.
    for (const Case& c : cases) {
        MethodState ms;
        Experiment e(ms);
        for (auto [ch, kind] : c.recorded)
            Record(e.channel(ch), kind);
        EXPECT_EQ(HasCalcData(e.trio()), c.expected) << c.what;
    }
}

// Repetition 0 is the mean curve built by the fixture; the refresh recomputes the peak height from
// the curve, replacing the stale 999, but leaves the peak's window bounds as they were.
TEST(ReportMath, MeanCurvesEvaluatedAgainWithTheirWindows) {
    MethodState ms;
    Experiment e(ms);
    FillCalcKinds(e);
    const double height = e.channel(2).curve(kSample, 0).Peaks[1].I;
    const double left = e.channel(2).curve(kSample, 0).Peaks[1].LCrop;
    e.channel(2).curve(kSample, 0).Peaks[1].I = 999; // stale
    RefreshMeansForCalc(e.trio());
    EXPECT_DOUBLE_EQ(e.channel(2).curve(kSample, 0).Peaks[1].I, height);
    EXPECT_DOUBLE_EQ(e.channel(2).curve(kSample, 0).Peaks[1].LCrop, left); // windows kept
}

// With the blank's peaks at E = −2 the refresh reports false; after BlankAsSample puts the blank's
// peaks at the sample's positions it reports true, and that alignment must survive the refresh in
// every channel and element.
TEST(ReportMath, BlankAsSampleKeptThroughTheRefresh) {
    MethodState ms;
    Experiment e(ms);
    FillCalcKinds(e);
    // Move the blank's peaks off the sample's, then apply "Фон как Проба".
    for (int c = 1; c <= 3; ++c)
        for (int i = 0; i < 4; ++i)
            e.channel(c).curve(kBlank, 0).Peaks[i].E = -2.0;
    EXPECT_FALSE(RefreshMeansForCalc(e.trio()));
    BlankAsSample(e.trio());
    ASSERT_EQ(e.channel(1).curve(kBlank, 0).Peaks[0].E, e.channel(1).curve(kSample, 0).Peaks[0].E);
    EXPECT_TRUE(RefreshMeansForCalc(e.trio()));
    for (int c = 1; c <= 3; ++c)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(e.channel(c).curve(kBlank, 0).Peaks[i].E, e.channel(c).curve(kSample, 0).Peaks[i].E);
}
