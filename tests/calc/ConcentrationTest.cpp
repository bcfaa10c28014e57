/*
 * Tests the concentration formulas on a one-element channel. CalcCx is checked by addition and by
 * standard, with and without the blank, and from heights or areas. Results that cannot be computed
 * must become zero, and method codes above 1 must leave results alone. IronConcentration gives the
 * plateau-current result or nothing.
 */
#include "calc/Concentration.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kestro;

namespace {
// One element; signals by kind, the same for heights and areas unless set otherwise.
ChannelCalcData Channel(double s0, double sstd, double sx, double sadd) {
    // Signal rows by kind, as the tests use them: 0 blank, 1 standard, 2 sample, 3 addition.
    // Heights and areas start equal.
    ChannelCalcData d;
    d.Imean[0][0] = d.Qmean[0][0] = s0;
    d.Imean[1][0] = d.Qmean[1][0] = sstd;
    d.Imean[2][0] = d.Qmean[2][0] = sx;
    d.Imean[3][0] = d.Qmean[3][0] = sadd;
    // These give the addition factor Cadd × Vadd × Vmnt / (Valc × Mas) = 1 × 0.1 × 10 / (10 × 10)
    // = 0.01.
    d.Cadd[0] = 1;
    d.Vadd[0] = 0.1;
    d.Vmnt = 10;
    d.Valc = 10;
    d.Mas = 10;
    d.Cstd[0] = 2;
    d.Vstd = 0.05;
    return d;
}
} // namespace

// With blank: (1.1 − 0.1) / (2.1 − 1.1) × 0.01 = 0.01. Without: 1.1 / 1.0 × 0.01 = 0.011. The
// denominator, addition minus sample, is the same either way.
TEST(CalcCx, ByAdditionWithAndWithoutBlank) {
    ChannelCalcData d = Channel(0.1, 0, 1.1, 2.1);
    CalcCx(d, 1, kByAddition, false, true);
    EXPECT_NEAR(d.Cx[0], 0.01, 1e-15);
    CalcCx(d, 1, kByAddition, false, false);
    EXPECT_NEAR(d.Cx[0], 0.011, 1e-15);
}

TEST(CalcCx, ByStandardSubtractsTheBlankFromTheSampleOnly) {
    // Cstd 2 × Vstd 0.05 × Vmnt 10 × (1.1 − 0.1) / (Sstd 0.5 × 10 × 10) = 0.02; were the blank also
    // taken from the standard the result would be 0.025.
    ChannelCalcData d = Channel(0.1, 0.5, 1.1, 0);
    CalcCx(d, 1, kByStandard, false, true);
    EXPECT_NEAR(d.Cx[0], 0.02, 1e-15);
}

TEST(CalcCx, AreaUsesTheAreaMeans) {
    ChannelCalcData d = Channel(0.1, 0, 1.1, 2.1);
    d.Qmean[2][0] = 1.6; // (1.6 − 0.1) / (2.1 − 1.6) × 0.01 = 0.03
    CalcCx(d, 1, kByAddition, true, true);
    EXPECT_NEAR(d.Cx[0], 0.03, 1e-12);
}

// Cx is preset to 99 so each case proves the result is overwritten with zero rather than left
// untouched.
TEST(CalcCx, ResultsThatCannotBeComputedAreZero) {
    struct Case {
        const char* what;
        double s0, sx, sadd;
        int markers;
    } cases[] = {
        {"addition equal to sample", 0.1, 1.1, 1.1, 1},
        {"addition below sample", 0.1, 1.1, 0.9, 1},
        {"blank above sample", 1.5, 1.1, 2.1, 1},
        {"marker hidden", 0.1, 1.1, 2.1, 0},
    };
    for (const auto& c : cases) {
        ChannelCalcData d = Channel(c.s0, 0, c.sx, c.sadd);
        d.Cx[0] = 99;
        CalcCx(d, c.markers, kByAddition, false, true);
        EXPECT_EQ(d.Cx[0], 0) << c.what;
    }
    ChannelCalcData d = Channel(0.1, 0, 1.1, 2.1);
    d.Mas = 0; // no sample size entered
    CalcCx(d, 1, kByAddition, false, true);
    EXPECT_EQ(d.Cx[0], 0);
}

// Method code 2 selects neither formula, so the preset 7 must survive.
TEST(CalcCx, MethodAboveOneLeavesResultsAlone) {
    ChannelCalcData d = Channel(0.1, 0, 1.1, 2.1);
    d.Cx[0] = 7;
    CalcCx(d, 1, 2, false, true);
    EXPECT_EQ(d.Cx[0], 7);
}

TEST(IronConcentration, FormulaAndUncomputableCases) {
    ChannelCalcData d = Channel(0.1, 0, 1.1, 2.1);
    // (1.1 − 0.1) × (1 × 0.1 × 10 / (10 × 10)) / (2.1 − 1.1) = 0.01
    auto c = IronConcentration(d);
    ASSERT_TRUE(c);
    EXPECT_NEAR(*c, 0.01, 1e-15);

    // Equal addition and sample currents, or a zero mass, make the formula undefined, and nullopt
    // is returned instead.
    ChannelCalcData equal = Channel(0.1, 0, 1.1, 1.1);
    EXPECT_FALSE(IronConcentration(equal));
    ChannelCalcData noMass = Channel(0.1, 0, 1.1, 2.1);
    noMass.Mas = 0;
    EXPECT_FALSE(IronConcentration(noMass));
}
