/*
 * Checks how a pair of repetitions is chosen to be kept for a kind: SelCurve over raw y series on
 * a shared grid, AlignmentShift for lining curves up by whole grid steps, and CurveSel,
 * AutoExclude and BlankAsSample acting on three ChannelSets that share one MethodState through a
 * ChannelTrio. The synthetic curves are Gaussian bumps on a 0.01-step grid, so peak heights and
 * offsets can be set exactly and the chosen pair follows from them.
 */
#include "TestExperiment.h"
#include "curves/CurveSets.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

namespace {

// n points from -1.0 in steps of 0.01; 201 points reach 1.0.
std::vector<double> Grid(int n) {
    std::vector<double> g(n);
    for (int i = 0; i < n; ++i)
        g[i] = -1.0 + i * 0.01;
    return g;
}

// A Gaussian of height h at center on a flat offset; the 0.002 divisor drops it to about 64 % of h
// at 0.03 from the centre.
std::vector<double> Bump(const std::vector<double>& g, double h, double center, double offset = 0) {
    std::vector<double> y;
    for (double x : g)
        y.push_back(offset + h * std::exp(-(x - center) * (x - center) / 0.002));
    return y;
}

} // namespace

TEST(CurveSelectionTest, FixedPairsBelowThreeRepetitions) {
    auto g = Grid(201);
    // Below three repetitions nothing is compared: none gives no choice, one gives (1, 1), and two
    // give (2, 2) with zero error whatever the heights.
    EXPECT_FALSE(SelCurve(g, {}, {-0.5}, false).chosen);
    auto one = SelCurve(g, {Bump(g, 1, -0.5)}, {-0.5}, false);
    EXPECT_EQ(one.first, 1);
    EXPECT_EQ(one.second, 1);
    auto two = SelCurve(g, {Bump(g, 1, -0.5), Bump(g, 2, -0.5)}, {-0.5}, true);
    EXPECT_EQ(two.first, 2);
    EXPECT_EQ(two.second, 2);
    EXPECT_EQ(two.error, 0);
}

TEST(CurveSelectionTest, ThreeRepetitionsHaveOnePairAndRepetitionOneNeverCounts) {
    auto g = Grid(201);
    // Repetition 1 never enters a pair, so with three the only pair is (2, 3); heights 5 and 1
    // give a positive error.
    auto r =
        SelCurve(g, {Bump(g, 1, -0.5, 0.1), Bump(g, 5, -0.5, 0.1), Bump(g, 1, -0.5, 0.1)}, {-0.5}, false);
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.second, 3);
    EXPECT_GT(r.error, 0);
}

TEST(CurveSelectionTest, ChoosesTheClosestPair) {
    auto g = Grid(201);
    std::vector<std::vector<double>> c = {Bump(g, 1.0, -0.5, 0.1), Bump(g, 1.3, -0.5, 0.1),
                                          Bump(g, 1.0, -0.5, 0.1), Bump(g, 1.02, -0.5, 0.1),
                                          Bump(g, 0.6, -0.5, 0.1)};
    // Among repetitions 2 to 5, the heights 1.0 and 1.02 of repetitions 3 and 4 are closest.
    auto r = SelCurve(g, c, {-0.5}, false);
    EXPECT_EQ(r.first, 3);
    EXPECT_EQ(r.second, 4);
}

TEST(CurveSelectionTest, NonPositiveMeanCountsAsFullDeparture) {
    auto g = Grid(101);
    std::vector<double> neg(101, -1.0), pos(101, 1.0);
    // Pair (2,3) of a negative and a positive curve: mean 0 everywhere, but the largest mean is 0.
    auto zero = SelCurve(g, {pos, neg, pos}, {-0.5}, false);
    EXPECT_EQ(zero.error, 0);
    std::vector<double> low(101, -3.0);
    auto full = SelCurve(g, {pos, low, pos, pos}, {-0.5}, false);
    EXPECT_EQ(full.first, 3);
    EXPECT_EQ(full.second, 4);
    // Pairs (2,3) and (2,4) average -1 everywhere: 100 % each; (3,4) departs 0.
    EXPECT_NEAR(full.error, 200.0 / 3, 1e-9);
}

TEST(CurveSelectionTest, AlignmentFindsTheShift) {
    auto g = Grid(201);
    auto q = Bump(g, 1, -0.5, 0.1);
    auto p = Bump(g, 1, -0.47, 0.1); // 3 points to the right
    long i0 = 30, s = 40;
    // p must move 3 steps left to meet q, hence -3; swapping the arguments flips the sign, and a
    // curve against itself needs no shift.
    EXPECT_EQ(AlignmentShift(p, q, i0, s), -3);
    EXPECT_EQ(AlignmentShift(q, p, i0, s), 3);
    EXPECT_EQ(AlignmentShift(q, q, i0, s), 0);
    // With alignment the shifted twin becomes the best partner.
    auto other = Bump(g, 1.2, -0.5, 0.1);
    // With alignment on, p (repetition 2) pairs with q (repetition 3) rather than with the 20 %
    // taller other.
    auto aligned = SelCurve(g, {q, p, q, other}, {-0.5}, true);
    EXPECT_EQ(aligned.first, 2);
    EXPECT_EQ(aligned.second, 3);
}

TEST(CurveSelectionTest, AutoExclusionKeepsTheBestPair) {
    MethodState ms;
    ms.CurMethod = FourElementMethod();
    ChannelSet a(1, ms), b(2, ms), c(3, ms);
    for (ChannelSet* s : {&a, &b, &c})
        s->UpdateMarkers();
    ChannelTrio trio{&a, &b, &c};
    FillChannel(b, 3, 4, 150);
    // Repetition 3 of kind 2 departs: the best pair is (2, 4).
    for (int i = 0; i < b.curve(kSample, 3).Count(); ++i)
        b.curve(kSample, 3).SetYValue(i, b.curve(kSample, 3).GetYValue(i) * 1.5);
    // Kind 1 in channel A has two repetitions only: just repetition 2 stays.
    FillChannel(a, 2, 2, 150);
    // No blank in channel C: the grid comes from the set itself.
    FillChannel(c, 0, 0, 0);
    for (int r = 1; r <= 3; ++r)
        FillCurve(c.curve(kSample, r), -1.2, 0.0, 150, [](double) { return 0.3; }, {{-0.95, 0.5 + r, 0.02}});
    // A pair must be found for the sample kind before the exclusion step.
    EXPECT_TRUE(CurveSel(trio, 3, 3, kSample, false).chosen);

    // AutoExclude greys the repetitions outside the best pair, hides the kept ones and shows the
    // mean with its background and the table.
    AutoExclude(trio, 3);
    EXPECT_TRUE(b.curve(kSample, 1).Grayed());
    EXPECT_FALSE(b.curve(kSample, 2).Grayed());
    EXPECT_TRUE(b.curve(kSample, 3).Grayed());
    EXPECT_FALSE(b.curve(kSample, 4).Grayed());
    EXPECT_FALSE(b.curve(kSample, 2).Visible());
    EXPECT_TRUE(b.curve(kSample, 0).Visible());
    EXPECT_TRUE(b.curve(kSample, 0).ShowFone());
    EXPECT_TRUE(b.tableShown);
    // With two repetitions only repetition 2 stays, as SelCurve's (2, 2) gives.
    EXPECT_TRUE(a.curve(kStandard, 1).Grayed());
    EXPECT_FALSE(a.curve(kStandard, 2).Grayed());
    // The mean is the mean of the kept pair.
    EXPECT_DOUBLE_EQ(b.curve(kSample, 0).GetYValue(10),
                     (b.curve(kSample, 2).GetYValue(10) + b.curve(kSample, 4).GetYValue(10)) / 2);
    EXPECT_GT(b.curve(kSample, 0).Peaks[0].I, 0);
}

TEST(CurveSelectionTest, BlankAsSampleMeasuresTheBlankAtSamplePotentials) {
    MethodState ms;
    ms.CurMethod = FourElementMethod();
    ChannelSet a(1, ms), b(2, ms), c(3, ms);
    for (ChannelSet* s : {&a, &b, &c})
        s->UpdateMarkers();
    FillChannel(a, 3, 2, 200);
    for (Kind k : {kBlank, kSample})
        a.Average(k, true);
    for (int r = 1; r <= 2; ++r) {
        // The blank repetitions get the marker windows and evaluated peaks first, so there are
        // values to remeasure.
        a.MarkersToPeaks(a.curve(kBlank, r).Peaks);
        a.curve(kBlank, r).CalcCurve(true);
    }
    double eSample = a.curve(kSample, 0).Peaks[1].E;
    // BlankAsSample moves the blank's peak potentials to the sample mean's and takes each current
    // there as plot minus background.
    BlankAsSample({&a, &b, &c});
    EXPECT_EQ(a.curve(kBlank, 0).Peaks[1].E, eSample);
    EXPECT_EQ(a.curve(kBlank, 2).Peaks[1].E, eSample);
    int i = a.curve(kBlank, 2).GetIndex(eSample);
    EXPECT_EQ(a.curve(kBlank, 2).Peaks[1].I, a.curve(kBlank, 2).Plot.y[i] - a.curve(kBlank, 2).Fone.y[i]);
}
