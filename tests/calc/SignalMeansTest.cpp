/*
 * Checks how the peak values of curves become per-kind means and deviations. CalcMeans reads each
 * kind's repetitions, skips grayed curves and fills Imean, Idev, Qmean and Qdev for each marker up
 * to the given count. With its last argument true, it reads the mean curve alone. CalcMeansChrono
 * averages a plateau of each kind's mean points. It returns whether it could, and leaves the data
 * untouched when it cannot.
 */
#include "calc/SignalMeans.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kestro;

namespace {
// Builds a curve whose first marker's peak has current i and charge q; grayed marks the curve as
// excluded.
CurvePeaks Curve(double i, double q, bool grayed = false) {
    CurvePeaks c;
    c.pointCount = 100;
    c.grayed = grayed;
    c.I[0] = i;
    c.Q[0] = q;
    return c;
}
} // namespace

// Slot 0 holds the mean curve and slots 1 and up the repetitions. The values 1, 2 and 3 give mean
// 2 and sample deviation sqrt((1+0+1)/2) = 1. The grayed 9 and the mean curve's 50 are left out.
TEST(CalcMeans, RepetitionsGiveMeanAndSampleDeviation) {
    ChannelPeaks p;
    p.curves[kSample][0] = Curve(50, 50);
    p.curves[kSample][1] = Curve(1.0, 0.1);
    p.curves[kSample][2] = Curve(2.0, 0.2);
    p.curves[kSample][3] = Curve(9.0, 9.0, true); // excluded
    p.curves[kSample][4] = Curve(3.0, 0.3);
    ChannelCalcData d;
    CalcMeans(d, p, 1, false);
    EXPECT_DOUBLE_EQ(d.Imean[kSample][0], 2.0);
    EXPECT_DOUBLE_EQ(d.Idev[kSample][0], 1.0);
    EXPECT_DOUBLE_EQ(d.Qmean[kSample][0], 0.2);
    EXPECT_NEAR(d.Qdev[kSample][0], 0.1, 1e-15);

    CalcMeans(d, p, 1, true); // the mean curve only
    EXPECT_DOUBLE_EQ(d.Imean[kSample][0], 50);
}

TEST(CalcMeans, SingleValueKindsWithoutRepetitionsAndSlotsBeyondTheMarkers) {
    ChannelPeaks p;
    p.curves[kBlank][1] = Curve(0.4, 0.04);
    p.curves[kStandard][0] = Curve(7, 7); // mean curve without repetitions: the kind is not recorded
    ChannelCalcData d;
    d.Imean[kStandard][0] = 5;
    d.Imean[kBlank][1] = 3; // slot 1 is beyond the one marker and keeps its value
    // Only marker 0 is written. The blank's lone repetition gives 0.4, and the standard, which has
    // no repetitions, is set to 0 over its preset 5.
    CalcMeans(d, p, 1, false);
    EXPECT_DOUBLE_EQ(d.Imean[kBlank][0], 0.4);
    EXPECT_DOUBLE_EQ(d.Idev[kBlank][0], 0.4); // a single value is also its own deviation
    EXPECT_EQ(d.Imean[kStandard][0], 0);
    EXPECT_EQ(d.Imean[kBlank][1], 3);

    p.curves[kBlank][0] = Curve(0.5, 0.05, true); // an excluded mean curve contributes nothing
    CalcMeans(d, p, 1, true);
    EXPECT_EQ(d.Imean[kBlank][0], 0);
}

TEST(CalcMeansChrono, PlateauAfterFiveSecondsWithoutTheLastPoint) {
    ChannelPeaks p;
    // 11 points, 1 s apart: start = rnd(10 × 5 / 10) = 5, points 5..9 are averaged.
    for (int k = 0; k <= 10; ++k) {
        // Each kind rises by 1 per second from ten times its enum value. Points 5 to 9 therefore
        // average to 7 plus that offset, which gives the expected 7, 27 and 37.
        for (Kind kind : {kBlank, kSample, kAddition}) {
            p.meanPoints[kind].x.push_back(k);
            p.meanPoints[kind].y.push_back(int(kind) * 10.0 + k);
        }
    }
    p.meanPoints[kAddition].x.push_back(11); // the longer curve is cut to the shortest
    p.meanPoints[kAddition].y.push_back(1000);
    ChannelCalcData d;
    // The expected 37 for the addition shows that its twelfth point (1000) is dropped, just as
    // point 10 of every kind is.
    ASSERT_TRUE(CalcMeansChrono(d, p));
    EXPECT_DOUBLE_EQ(d.Imean[kBlank][0], 7.0);
    EXPECT_DOUBLE_EQ(d.Imean[kSample][0], 27.0);
    EXPECT_DOUBLE_EQ(d.Imean[kAddition][0], 37.0);
}

TEST(CalcMeansChrono, TooShortCurvesAreNotComputed) {
    struct Case {
        const char* what;
        std::vector<double> x;
    } cases[] = {
        {"no points", {}},
        {"one point", {0}},
        {"plateau would start at the last point", {0, 1, 2}},
        {"no time span", {0, 0, 0, 0}},
    };
    // Each case must return false and leave the preset Imean of 42 as it was.
    for (const auto& c : cases) {
        ChannelPeaks p;
        for (Kind kind : {kBlank, kSample, kAddition}) {
            p.meanPoints[kind].x = c.x;
            p.meanPoints[kind].y.assign(c.x.size(), 1.0);
        }
        ChannelCalcData d;
        d.Imean[kSample][0] = 42;
        EXPECT_FALSE(CalcMeansChrono(d, p)) << c.what;
        EXPECT_EQ(d.Imean[kSample][0], 42) << c.what;
    }
}
