/*
 * Checks Muster, which takes three results and a reference value and writes seven doubles and two
 * integer codes through pointers. The examples are worked by hand; further cases cover the
 * half-percent rounding of er2 and results that all agree with the reference.
 */
#include "KestroMet.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
struct Out {
    double xsr, sx, eps, theta, ssum, k, delta;
    int32_t er1, er2;
};
// Gathers all nine outputs in one struct so each check can read them by name; o{} zeroes them
// before the call.
Out RunMuster(double x1, double x2, double x3, double c) {
    Out o{};
    Muster(x1, x2, x3, c, &o.xsr, &o.sx, &o.eps, &o.theta, &o.ssum, &o.k, &o.delta, &o.er1, &o.er2);
    return o;
}
} // namespace

TEST(Muster, ReferenceExamplesToThePrintedDigits) {
    // Worked: the deviations -0.1, 0 and 0.1 give a sample deviation of 0.1, so sx is 0.1/√3 ≈
    // 0.0577350. The expected eps is 4.3 times that, and theta is 0 because the mean equals the
    // reference.
    Out a = RunMuster(1.0, 1.1, 0.9, 1.0);
    EXPECT_NEAR(a.xsr, 1.0, 1e-12);
    EXPECT_NEAR(a.sx, 0.0577350, 5e-8);
    EXPECT_NEAR(a.theta, 0.0, 1e-12);
    EXPECT_NEAR(a.ssum, 0.0577350, 5e-8);
    EXPECT_NEAR(a.eps, 0.2482606, 5e-8);
    EXPECT_NEAR(a.k, 4.3, 1e-7);
    EXPECT_NEAR(a.delta, 0.2482606, 5e-8);
    EXPECT_EQ(a.er1, 25);
    EXPECT_EQ(a.er2, 0);

    Out b = RunMuster(1.00, 1.02, 0.98, 1.0);
    EXPECT_NEAR(b.sx, 0.0115470, 5e-8);
    EXPECT_NEAR(b.delta, 0.0496521, 5e-8);
    EXPECT_EQ(b.er1, 5);
    EXPECT_EQ(b.er2, 0);

    // Equal results leave only the offset: theta is 0.1, ssum is 0.1/√3, and k = √3 brings delta
    // back to 0.1.
    Out c = RunMuster(1.1, 1.1, 1.1, 1.0);
    EXPECT_NEAR(c.sx, 0.0, 1e-12);
    EXPECT_NEAR(c.theta, 0.1, 1e-12);
    EXPECT_NEAR(c.ssum, 0.0577350, 5e-8);
    EXPECT_NEAR(c.eps, 0.0, 1e-12);
    EXPECT_NEAR(c.k, 1.7320508, 5e-8);
    EXPECT_NEAR(c.delta, 0.1, 1e-9);
    EXPECT_EQ(c.er1, 10);
    EXPECT_EQ(c.er2, 10);

    Out d = RunMuster(0.95, 1.0, 1.05, 1.0);
    EXPECT_NEAR(d.delta, 0.1241303, 5e-8);
    EXPECT_EQ(d.er1, 12);
}

TEST(Muster, HalfPercentsRoundToEven) {
    // Three equal results: theta alone, P0 = |X - C| / C * 100 exactly on .5 for these values.
    EXPECT_EQ(RunMuster(1.125, 1.125, 1.125, 1.0).er2, 12); // 12.5 -> 12
    EXPECT_EQ(RunMuster(1.375, 1.375, 1.375, 1.0).er2, 38); // 37.5 -> 38
    EXPECT_EQ(RunMuster(0.875, 0.875, 0.875, 1.0).er2, 12);
}

// Every spread here is zero, yet all outputs must stay finite, and k and delta must be exact
// zeros.
TEST(Muster, PerfectAgreementIsFiniteAndZero) {
    Out o = RunMuster(2.0, 2.0, 2.0, 2.0);
    for (double v : {o.xsr, o.sx, o.eps, o.theta, o.ssum, o.k, o.delta})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(o.k, 0.0);
    EXPECT_EQ(o.delta, 0.0);
    EXPECT_EQ(o.er1, 0);
    EXPECT_EQ(o.er2, 0);
}
