/*
 * Checks peak evaluation on synthetic voltammograms whose peaks and backgrounds are known exactly.
 * Each test fills a TCurve with FillCurve, puts windows into its Peaks slots with SetWindow, runs
 * CalcCurve (tuned or not) or CalcCurveTimeScale, and compares the heights I, areas Q, positions E
 * and crops with the truth, along with the background Fone and the difference Diff. Lower-level
 * tests drive CurveEvaluator directly through slope, computeSlope, smoothBackground and
 * tangentTest. Others cover PointFilter's running mean and DirectWindowSlopes, whose vectorised
 * sums must reproduce a plain loop bit for bit. Tests pick the background line type by writing
 * CalcType into the fixture's shared context.
 */
#include "Synthetic.h"
#include "curves/CurveEvaluator.h"
#include "curves/PointFilter.h"
#include "curves/WindowSlopes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace kestro;
using namespace kestro::test;

namespace {

// One context per test, handed to every TCurve built in it; the curves read CalcType and PeakColor
// from it.
struct EvalFixture : ::testing::Test {
    CurveContext ctx;
};

// Straight background: 0.5 + 0.8x runs from -0.46 at x = -1.2 up to 0.5 at x = 0.
double Sloped(double x) {
    return 0.5 + 0.8 * x;
}
// Parabolic background in (x + 1.2): 0.2 at x = -1.2, rising with growing slope to about 1.86 at x
// = 0, so a straight chord across a window lies above it.
double Curved(double x) {
    return 0.2 + 0.3 * (x + 1.2) + 0.9 * (x + 1.2) * (x + 1.2);
}

} // namespace

// Known Gaussian peaks on straight and curved backgrounds; windows at about +-4 sigma.
TEST_F(EvalFixture, HeightsAndAreasOfKnownPeaks) {
    // A case pairs a background with the line type (0 for the straight line, 1 for the smooth one,
    // as the labels say) and with or without window tuning; the tolerances are relative to the
    // true height and area and loosen for tuned and curved cases.
    struct Case {
        const char* what;
        double (*bg)(double);
        int calcType;
        bool tune;
        double tolHeight, tolArea; // relative
    } cases[] = {
        {"sloped, straight line", Sloped, 0, false, 0.005, 0.02},
        {"sloped, straight line, tuned", Sloped, 0, true, 0.02, 0.05},
        {"curved, smooth line", Curved, 1, false, 0.03, 0.06},
        {"curved, smooth line, tuned", Curved, 1, true, 0.05, 0.10},
    };
    // Peak at -0.6 with height 1.5 and sigma 0.025, so the window below spans -0.7..-0.5 and the
    // true area is 1.5 * 0.025 * sqrt(2 pi), about 0.094.
    GaussPeak truth{-0.6, 1.5, 0.025};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ctx.CalcType = k.calcType;
        // A fresh curve for each case, so no points or windows carry over from the previous one.
        TCurve c{ctx};
        // 399 points over -1.2..0 give a step of 1.2 / 398, about 0.003, so the 8-sigma window
        // holds about 66 points.
        FillCurve(c, -1.2, 0.0, 399, k.bg, {truth});
        SetWindow(c, 0, "Cd", truth.E - 4 * truth.sigma, truth.E + 4 * truth.sigma);
        c.CalcCurve(k.tune);
        const auto& pk = c.Peaks[0];
        EXPECT_NEAR(pk.I, truth.height, k.tolHeight * truth.height);
        EXPECT_NEAR(pk.Q, truth.area(), k.tolArea * truth.area());
        // The position must land within 0.004, a little over one point step, of the truth.
        EXPECT_NEAR(pk.E, truth.E, 0.004);
        // One found peak leaves three marks.
        EXPECT_EQ(c.PeakMarks.count(), 3u);
        EXPECT_EQ(c.PeakMarks.pointColor[0], ctx.PeakColor);
        EXPECT_EQ(c.Ip, c.GetIndex(pk.E));
        // The difference curve is the measured minus the background.
        for (int i = 0; i < c.Count(); ++i)
            EXPECT_DOUBLE_EQ(c.Diff.y[i], c.Plot.y[i] - c.Fone.y[i]);
    }
}

// A window of -0.85..-0.35, over 12 sigma to each side of a peak at -0.6 with sigma 0.02, must be
// tuned inwards yet keep both feet outside +-2 sigma, that is outside -0.64..-0.56, while height
// and position stay right.
TEST_F(EvalFixture, TuningMovesAWideWindowToThePeakFeet) {
    GaussPeak truth{-0.6, 2.0, 0.02};
    TCurve c{ctx};
    FillCurve(c, -1.2, 0.0, 399, Sloped, {truth});
    SetWindow(c, 0, "Pb", -0.85, -0.35);
    c.CalcCurve(true);
    const auto& pk = c.Peaks[0];
    EXPECT_GT(pk.LCrop, -0.85);
    EXPECT_LT(pk.RCrop, -0.35);
    EXPECT_LT(pk.LCrop, truth.E - 2 * truth.sigma);
    EXPECT_GT(pk.RCrop, truth.E + 2 * truth.sigma);
    EXPECT_NEAR(pk.I, truth.height, 0.03 * truth.height);
    EXPECT_NEAR(pk.E, truth.E, 0.004);
}

// The windows overlap on -0.66..-0.63, and the peaks at -0.70 and -0.58 lie 6 sigma apart.
TEST_F(EvalFixture, OverlappingWindowsShareOneBackgroundLine) {
    GaussPeak p1{-0.70, 1.0, 0.02}, p2{-0.58, 0.7, 0.02};
    TCurve c{ctx};
    FillCurve(c, -1.2, 0.0, 399, Sloped, {p1, p2});
    SetWindow(c, 0, "Cd", -0.80, -0.63);
    SetWindow(c, 1, "Pb", -0.66, -0.48);
    c.CalcCurve(false);
    // One straight line from -0.80 to -0.48: the background at the shared border follows the chord,
    // not the curve.
    int a = c.GetIndex(-0.80), b = c.GetIndex(-0.48), mid = c.GetIndex(-0.645);
    // Linear interpolation between the measured points at -0.80 and -0.48, taken at the point
    // nearest -0.645 inside the overlap; the background there must equal it to rounding.
    double chord = c.Plot.y[a] +
                   (c.Plot.x[mid] - c.Plot.x[a]) * (c.Plot.y[b] - c.Plot.y[a]) / (c.Plot.x[b] - c.Plot.x[a]);
    EXPECT_NEAR(c.Fone.y[mid], chord, 1e-12);
    EXPECT_NEAR(c.Peaks[0].I, p1.height, 0.02);
    EXPECT_NEAR(c.Peaks[1].I, p2.height, 0.02);
    EXPECT_NEAR(c.Peaks[0].E, p1.E, 0.004);
    EXPECT_NEAR(c.Peaks[1].E, p2.E, 0.004);
    // Two evaluated peaks, three marks each.
    EXPECT_EQ(c.PeakMarks.count(), 6u);
}

// Peaks only 0.14 apart, under 8 sigma of 0.018, in overlapping windows: tuning must still split
// them, with each height within 5 % and the first window's right end no more than 0.01 past the
// second's left end.
TEST_F(EvalFixture, TunedOverlappingPairSplitsAtTheValley) {
    GaussPeak p1{-0.70, 1.0, 0.018}, p2{-0.56, 0.8, 0.018};
    TCurve c{ctx};
    FillCurve(c, -1.2, 0.0, 399, Sloped, {p1, p2});
    SetWindow(c, 0, "Cd", -0.85, -0.60);
    SetWindow(c, 1, "Pb", -0.66, -0.42);
    c.CalcCurve(true);
    EXPECT_NEAR(c.Peaks[0].E, p1.E, 0.004);
    EXPECT_NEAR(c.Peaks[1].E, p2.E, 0.004);
    EXPECT_NEAR(c.Peaks[0].I, p1.height, 0.05 * p1.height);
    EXPECT_NEAR(c.Peaks[1].I, p2.height, 0.05 * p2.height);
    EXPECT_LE(c.Peaks[0].RCrop, c.Peaks[1].LCrop + 0.01);
}

// The same points added in descending order must, once evaluated, sit in ascending order with the
// very same X values and give results equal to the bit, not just close.
TEST_F(EvalFixture, ReversedCurveEvaluatesLikeItsMirror) {
    GaussPeak truth{-0.5, 1.2, 0.02};
    TCurve fwd{ctx}, rev{ctx};
    FillCurve(fwd, -1.0, 0.0, 301, Sloped, {truth});
    for (int i = fwd.Count() - 1; i >= 0; --i)
        rev.AddPoint(false, {}, fwd.Plot.x[i], fwd.Plot.y[i]);
    for (TCurve* c : {&fwd, &rev})
        SetWindow(*c, 0, "Zn", -0.6, -0.4);
    fwd.CalcCurve(true);
    rev.CalcCurve(true);
    EXPECT_EQ(rev.Plot.x, fwd.Plot.x);
    EXPECT_TRUE(rev.xAscending());
    EXPECT_EQ(rev.Peaks[0].I, fwd.Peaks[0].I);
    EXPECT_EQ(rev.Peaks[0].Q, fwd.Peaks[0].Q);
    EXPECT_EQ(rev.Peaks[0].LCrop, fwd.Peaks[0].LCrop);
    EXPECT_EQ(rev.Peaks[0].RCrop, fwd.Peaks[0].RCrop);
}

// 101 points on 0..1 put point i at x = i / 100. A window of indexes 50..55 is too narrow to
// evaluate, so height and area are zero, the position is the middle index (50 + 55) / 2 = 52, and
// no marks are drawn.
TEST_F(EvalFixture, TooNarrowWindowGivesZeroAtItsMiddle) {
    TCurve c{ctx};
    FillCurve(c, 0.0, 1.0, 101, Sloped, {{0.5, 1.0, 0.05}});
    SetWindow(c, 0, "Cu", 0.50, 0.55); // indexes 50..55: five points apart
    c.CalcCurve(false);
    EXPECT_EQ(c.Peaks[0].I, 0.0);
    EXPECT_EQ(c.Peaks[0].Q, 0.0);
    EXPECT_DOUBLE_EQ(c.Peaks[0].E, c.Plot.x[52]);
    EXPECT_EQ(c.PeakMarks.count(), 0u);

    // Tuning a window that cannot hold a peak narrows it to three points around its middle.
    TCurve t{ctx};
    // A straight line with no peak. The window covers indexes 40..50, so the three points around
    // its middle are 44..46.
    FillCurve(t, 0.0, 1.0, 101, Sloped, {});
    SetWindow(t, 0, "Cu", 0.40, 0.50);
    t.CalcCurve(true);
    EXPECT_EQ(t.GetIndex(t.Peaks[0].RCrop) - t.GetIndex(t.Peaks[0].LCrop), 2);
    EXPECT_EQ(t.Peaks[0].I, 0.0);
}

// A flat level of 1.0 with a Gaussian dip of depth 0.5 at 0.5: the chord from 0.3 to 0.7 would
// pass above the data, so the background must be held at or below the curve and the difference
// must never be negative beyond rounding.
TEST_F(EvalFixture, StraightLineNeverRisesAboveTheCurve) {
    TCurve c{ctx};
    // A dip: the curve lies below the chord inside the window.
    FillCurve(c, 0.0, 1.0, 101, [](double) { return 1.0; }, {{0.5, -0.5, 0.05}});
    SetWindow(c, 0, "Hg", 0.3, 0.7);
    c.CalcCurve(false);
    for (int i = c.GetIndex(0.3); i <= c.GetIndex(0.7); ++i) {
        EXPECT_LE(c.Fone.y[i], c.Plot.y[i]);
        EXPECT_GE(c.Diff.y[i], -1e-15);
    }
    // A dip is no peak: its height comes out zero.
    EXPECT_NEAR(c.Peaks[0].I, 0.0, 1e-12);
}

// With no windows the background is the curve itself, so the difference is only the curve shift,
// 0.25 here, which is set before the points are added.
TEST_F(EvalFixture, NoWindowsGiveAZeroDifferenceCurve) {
    TCurve c{ctx};
    c.SetCurveShift(0.25);
    FillCurve(c, 0.0, 1.0, 50, Sloped, {});
    c.CalcCurve(true);
    for (int i = 0; i < c.Count(); ++i) {
        EXPECT_EQ(c.Fone.y[i], c.Plot.y[i]);
        EXPECT_EQ(c.Diff.y[i], 0.25);
    }
    TCurve empty{ctx};
    // OnCalcCurve is not called for a curve without points, and it is called once per evaluation
    // of a curve with points, even when there are no windows.
    int fired = 0;
    empty.OnCalcCurve = [&](TCurve&) { ++fired; };
    empty.CalcCurve(true);
    EXPECT_EQ(fired, 0);
    c.OnCalcCurve = [&](TCurve&) { ++fired; };
    c.CalcCurve(false);
    EXPECT_EQ(fired, 1);
}

// A back-sweep curve: the forward branch holds a peak at -0.5, and 101 further points are added
// with the first argument true. The copy of Diff taken after them must come through the tuned
// evaluation unchanged, while the forward peak is still measured.
TEST_F(EvalFixture, EvaluationKeepsTheReverseBranch) {
    TCurve c{ctx};
    c.SetBackSweep(true);
    FillCurve(c, -1.0, 0.0, 101, Sloped, {{-0.5, 1.0, 0.03}});
    for (int i = 0; i < 101; ++i)
        c.AddPoint(true, {}, -0.01 * i, -1.0 - 0.01 * i);
    std::vector<double> reverse = c.Diff.y;
    SetWindow(c, 0, "Zn", -0.62, -0.38);
    c.CalcCurve(true);
    EXPECT_EQ(c.Diff.y, reverse);
    EXPECT_NEAR(c.Peaks[0].I, 1.0, 0.05);
}

TEST_F(EvalFixture, SmoothLineExponent) {
    // Both end slopes positive and the right one steeper: exponent 5; the line meets both ends.
    TCurve c{ctx};
    ctx.CalcType = 1;
    FillCurve(c, 0.0, 1.0, 201, [](double x) { return std::exp(2 * x); }, {});
    // The evaluator works on the curve itself, so smoothBackground writes into c.Fone.
    CurveEvaluator ev(c);
    // exp(2x) on 0..1 with a step of 0.005 puts indexes 40 and 160 at x = 0.2 and 0.8, where the
    // true slopes are near 2.98 and 9.91.
    double h = ev.slope(40), l = ev.slope(160);
    ASSERT_GT(h, 0);
    ASSERT_GT(l, h);
    ev.smoothBackground(40, 160, true);
    EXPECT_NEAR(c.Fone.y[160], c.Plot.y[160], 1e-9);
    // With m = 5 the quartic-like line stays below the exponential in between.
    for (int i = 41; i < 160; ++i)
        EXPECT_LE(c.Fone.y[i], c.Plot.y[i] + 1e-12);
    // The expected line is ya + h t + u t^2 + v t^m. Its slope at t = 0 is h, and u and v are
    // solved so that at t = D it reaches yb with slope l; the background is the lower of that line
    // and the curve.
    double m = 5, D = c.Plot.x[160] - c.Plot.x[40], ya = c.Plot.y[40], yb = c.Plot.y[160];
    double u = ((yb - ya) / D - h * (1 - 1 / m) - l / m) / (1 - 2 / m) / D;
    double v = (l - 2 * u * D - h) / m / std::pow(D, m - 1);
    double t = c.Plot.x[100] - c.Plot.x[40];
    EXPECT_NEAR(c.Fone.y[100], std::min(c.Plot.y[100], ya + h * t + u * t * t + v * std::pow(t, m)), 1e-9);
    // Zero width: nothing happens.
    EXPECT_EQ(ev.smoothBackground(50, 50, false, 60, 40), -1);
}

TEST_F(EvalFixture, TangentTestReturnsSecondPointBelow) {
    TCurve c{ctx};
    // A V shape: the tangent at the left wall (slope -1) lies below the right wall everywhere.
    for (int i = 0; i < 40; ++i)
        c.AddPoint(false, {}, i, std::abs(i - 20.0));
    // Point i sits at x = i with y = |i - 20|, so the left wall 0..20 falls with slope -1 and the
    // right wall rises with slope +1.
    CurveEvaluator ev(c);
    // Scanning down from 19 toward 0 on the straight wall: points 19 and 18 lie on the tangent.
    EXPECT_EQ(ev.tangentTest(10, 19, 0), 18);
    // Going up from 25 on the right wall, and over the empty range 5..5, no point is found and -1
    // comes back.
    EXPECT_EQ(ev.tangentTest(10, 25, 39), -1);
    EXPECT_EQ(ev.tangentTest(10, 5, 5), -1);
}

// Both arms are straight, with slope 2 up to index 14 and -1 from 15, so a window lying on one arm
// gives that slope exactly, even at the first and last point.
TEST_F(EvalFixture, SlopeWindowAtTheEnds) {
    TCurve c{ctx};
    for (int i = 0; i < 30; ++i)
        c.AddPoint(false, {}, i, i < 15 ? 2.0 * i : 60.0 - i);
    CurveEvaluator ev(c);
    EXPECT_NEAR(ev.slope(0), 2.0, 1e-12);   // window 1..7
    EXPECT_NEAR(ev.slope(29), -1.0, 1e-12); // window 17..23
    TCurve tiny{ctx};
    tiny.AddPoint(false, {}, 1, 1);
    // A one-point curve has no spread in X, yet slope must still return a finite number.
    CurveEvaluator t(tiny);
    EXPECT_TRUE(std::isfinite(t.slope(0)));
}

TEST_F(EvalFixture, TimeScaleAreaBelowThePointAfterTheWindow) {
    TCurve c{ctx};
    // Current falls to a dip and recovers to 1.0 after t = 6.
    for (int i = 0; i <= 10; ++i)
        c.AddPoint(false, {}, i, (i >= 3 && i <= 5) ? 0.0 : 1.0);
    c.Peaks[0].Name.set("As");
    c.Peaks[0].LCrop = 1.5;
    c.Peaks[0].RCrop = 6.5;
    c.Peaks[1].Name.set("Fe");
    c.Peaks[1].LCrop = 7.5;
    c.Peaks[1].RCrop = 8.5;
    auto diff = c.Diff.y;
    // Works from the crops written straight into Peaks, without CalcCurve; both windows, and the
    // point after each, lie inside the eleven points.
    c.CalcCurveTimeScale();
    // f = 2, k = 7 (level 1.0): segments 2-3 and 5-6 count 0.5 each, 3-4 and 4-5 count 1 each.
    EXPECT_DOUBLE_EQ(c.Peaks[0].I, 3.0);
    EXPECT_EQ(c.Fone.y[4], 1.0);
    EXPECT_EQ(c.Fone.y[8], 1.0);
    EXPECT_EQ(c.Peaks[1].I, 0.0); // the window lies on the level
    EXPECT_EQ(c.Diff.y, diff);
}

// Size 1 averages over the last five values: 10 alone, then (10 + 20) / 2 = 15 while the ring
// fills, and 60 pushes out 10, so the mean is of 20..60. Size 0 passes values through.
TEST(PointFilterTest, RunningMeanAndDerivative) {
    PointFilter f;
    f.SetFilterSize(1);
    f.ResetFilter();
    EXPECT_EQ(f.Filter(10), 10);
    EXPECT_EQ(f.Filter(20), 15);
    for (double v : {30.0, 40.0, 50.0})
        f.Filter(v);
    EXPECT_EQ(f.Filter(60), (20 + 30 + 40 + 50 + 60) / 5.0);
    f.SetFilterSize(0);
    EXPECT_EQ(f.Filter(7), 7);
    f.ResetFilter();
    EXPECT_EQ(f.Deriv(2, true), 80);
    EXPECT_EQ(f.Deriv(2, true), 0);
    EXPECT_EQ(f.Deriv(5, false), 5);
    // A size of 9 is capped at 16 entries.
    f.SetFilterSize(9); // more than the ring holds
    EXPECT_EQ(f.FiltSize, 16);
    for (int i = 0; i < 40; ++i)
        f.Filter(i);
    EXPECT_EQ(f.FiltCnt, 17);
}

// Slopes from the evaluator's cache are compared with computeSlope at every point. The cases are a
// 399-point sweep, 2000 points with a curve shift of 5, a 0..900 range of 3000 points, a 14-point
// curve, and 30 points all at x = 1. The tolerance is 1e-8 relative, with a small absolute floor
// for slopes near zero.
TEST_F(EvalFixture, CachedSlopesAgreeWithDirectSums) {
    struct Case {
        double x0, x1;
        int n;
        double offset;
    } cases[] = {{-1.2, 0.0, 399, 0.0},
                 {0.0, 1.0, 2000, 5.0},
                 {0.0, 900.0, 3000, 0.0},
                 {0.0, 1.0, 14, 0.0},
                 {1, 1, 30, 0}};
    for (const auto& k : cases) {
        TCurve c{ctx};
        c.SetCurveShift(k.offset);
        // A peak at the middle of each range, with sigma a thirtieth of the range's width; the
        // added 1e-3 keeps sigma nonzero when the range is empty.
        FillCurve(c, k.x0, k.x1, k.n, Curved, {{(k.x0 + k.x1) / 2, 1.0, (k.x1 - k.x0) / 30 + 1e-3}});
        CurveEvaluator ev(c);
        for (long i = 0; i < k.n; ++i) {
            double direct = ev.computeSlope(i);
            ASSERT_NEAR(ev.slope(i), direct, 1e-8 * (std::fabs(direct) + 1e-6)) << k.n << " " << i;
        }
    }
}

// The window slopes summed several points at a time must be those of the plain loop over one
// window to the last bit (the boundary decisions compare them), whatever the vector width, for
// runs of any length (whole vectors and the points left over), noisy points far from zero, and
// windows whose X values are all equal.
TEST(WindowSlopesTest, EveryLaneWidthGivesThePlainLoopsBits) {
    // A fixed seed, so the noise, and any failure, repeats from run to run.
    std::mt19937_64 rng(7);
    std::normal_distribution<double> noise(0, 1);
    struct Case {
        const char* what;
        double x0, dx, yOffset, shift;
        bool flatX;
    } cases[] = {
        {"a sweep", -1.2, 0.003, 0.0, 0.0, false},
        {"far from zero, shifted", 900.0, 0.25, 1e4, 3.5, false},
        {"all X equal", 0.5, 0.0, 0.0, 0.0, true},
    };
    const long w = 6;
    for (const auto& k : cases)
        for (long run = 1; run <= 21; ++run) {
            // With a half-width of 6, first = 8 and last = 7 + run, so every window i - 6..i + 6
            // stays within indexes 2..run + 13 of the n = run + 17 points.
            const long n = run + 2 * w + 5, first = w + 2, last = first + run - 1;
            std::vector<double> xs(n), ys(n);
            for (long i = 0; i < n; ++i) {
                xs[i] = k.flatX ? k.x0 : k.x0 + k.dx * i;
                ys[i] = k.yOffset + std::sin(0.3 * i) + 0.01 * noise(rng);
            }
            // Points outside first..last keep -7 in both results, so the byte comparison also
            // proves that nothing outside the run is written.
            std::vector<double> plain(n, -7.0);
            for (long i = first; i <= last; ++i) {
                double sx = 0, sy = 0, sxy = 0, sxx = 0;
                for (long j = i - w; j <= i + w; ++j) {
                    const double x = xs[j], y = ys[j] - k.shift;
                    sx += x;
                    sy += y;
                    sxy += x * y;
                    sxx += x * x;
                }
                // Least-squares slope over the 13 points; the denominator is zero when all X
                // values are equal, and the slope is then taken as 0.
                const double den = (2 * w + 1) * sxx - sx * sx;
                plain[i] = den == 0 ? 0.0 : ((2 * w + 1) * sxy - sx * sy) / den;
            }
            for (SlopeLanes lanes : {SlopeLanes::Widest, SlopeLanes::Two}) {
                std::vector<double> got(n, -7.0);
                // Both the widest vector width and two lanes are run. memcmp compares raw bits, so
                // even a difference in the last rounded place fails.
                DirectWindowSlopes(xs.data(), ys.data(), k.shift, w, first, last, got.data(), lanes);
                EXPECT_EQ(std::memcmp(got.data(), plain.data(), n * sizeof(double)), 0)
                    << k.what << ", " << run << " points, "
                    << (lanes == SlopeLanes::Two ? "two lanes" : "widest");
            }
            if (k.flatX) {
                EXPECT_EQ(plain[first], 0.0);
            }
        }
}
