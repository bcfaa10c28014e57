/*
 * Tests the sweep planning helpers: how many frames of a sweep get plotted for a given frame
 * count, the time step between plotted points, the potential of each frame going forward or back,
 * and the text naming a stage step. Each test builds a bare zeroed record, sets only the fields
 * the helper reads, and checks exact results.
 */
#include "run/SweepPlan.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(SweepPlan, DecimationKeepsAtMost399PlottedPoints) {
    TSweepRec s{};
    s.Es = -1.0f;
    s.Ee = 0.2f;
    s.W = 100;
    struct Case {
        int points, decim, plotted;
    } cases[] = {{1000, 2, 333}, {300, 0, 300}, {399, 0, 399}, {400, 1, 200}, {-1, 0, 0}};
    for (auto c : cases) {
        SweepPlan p = PlanSweep(s, c.points);
        EXPECT_EQ(p.Decim, c.decim) << c.points;
        int plotted = 0;
        for (int i = 1; i <= c.points; ++i)
            plotted += PointPlotted(i, p.Decim);
        EXPECT_EQ(plotted, c.plotted) << c.points;
    }
    // 1000 frames: frames 3, 6, 9, ... are plotted; XStep is the time between plotted points.
    EXPECT_FALSE(PointPlotted(1, 2));
    EXPECT_TRUE(PointPlotted(3, 2));
    // The expected total of 12 is spread over the 333 plotted points; the tolerance absorbs the
    // float rounding of Es and Ee.
    EXPECT_NEAR(PlanSweep(s, 1000).XStep, 12.0 / 333, 1e-8); // Es, Ee are single precision
}

TEST(SweepPlan, PotentialsRunFromStartToEndOrBack) {
    TSweepRec s{};
    s.Es = -1.0f;
    s.Ee = 0.2f;
    // With 296 as the count, frame 1 sits at Es and frame 297 at Ee, so the potential runs
    // linearly across n + 1 frames; reverse swaps the ends.
    EXPECT_NEAR(PointPotential(s, 1, 296, false), -1.0, 1e-6);
    EXPECT_NEAR(PointPotential(s, 297, 296, false), 0.2, 1e-6);
    EXPECT_NEAR(PointPotential(s, 1, 296, true), 0.2, 1e-6);
    EXPECT_NEAR(PointPotential(s, 297, 296, true), -1.0, 1e-6);
    EXPECT_NEAR(PointPotential(s, 1, 0, false), -1.0, 1e-6); // a single frame: no division by zero
}

TEST(SweepPlan, StageStepNames) {
    TEtapRec e{};
    e.Name.set("Накопление");
    e.E1 = -1.4f;
    // An E2 of -1000 counts as unset, so only E1 is named; the last case, with both unset, pins
    // the exact spacing, including the trailing space.
    e.E2 = -1000.0f;
    EXPECT_EQ(StageStepName(e), "Накопление: -1.4 В");
    e.E2 = -1.2f;
    EXPECT_EQ(StageStepName(e), "Накопление: -1.4<->-1.2 В");
    e.E1 = -1000.0f;
    e.E2 = -1000.0f;
    EXPECT_EQ(StageStepName(e), "Накопление:  0 В ");
}
