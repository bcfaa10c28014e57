/*
 * Tests uncertainty propagation for the concentration Cx. PropagateConcentration takes
 * value-and-uncertainty inputs for the by-addition or by-standard method, with or without a blank.
 * It returns Cx, a per-input budget of contributions and shares, uc, U = 2·uc and uc split into
 * signal and preparation parts, or nothing when the formula gives no number. Cx must equal
 * CalcCx's result bit for bit. Further tests cover signal estimates, conversions from tolerances
 * and expanded uncertainties, combining channels, and rounding a value to its uncertainty.
 */
#include "calc/Concentration.h"
#include "quality/Uncertainty.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kestro;

namespace {

// Signals S0 = 0.1 ± 0.01, Sx = 1.1 ± 0.02, reference ± 0.03 (addition) or ± 0.01 (standard);
// Vmnt = Valc = Mas = 10 ± 0.05.
ConcentrationInputs ByAddition(bool blank) {
    // blank sets whether the blank signal S0 is subtracted, which decides whether BlankSignal
    // appears in the budget.
    ConcentrationInputs in;
    in.method = kByAddition;
    in.blank = blank;
    in.blankSignal = {0.1, 0.01};
    in.sample = {1.1, 0.02};
    in.reference = {2.1, 0.03};
    in.concentration = {1, 0.01};
    in.volume = {0.1, 0.001};
    in.mineralisate = in.aliquot = in.mass = {10, 0.05};
    return in;
}

// Only the reference signal, concentration and volume differ from ByAddition, so the two methods
// share the signal and preparation inputs.
ConcentrationInputs ByStandard(bool blank) {
    ConcentrationInputs in = ByAddition(blank);
    in.method = kByStandard;
    in.reference = {0.5, 0.01};
    in.concentration = {2, 0.02};
    in.volume = {0.05, 0.0005};
    return in;
}

// Returns -1 when the input has no budget entry. Contributions here are non-negative, so a missing
// input fails the near-comparison.
double Contribution(const ConcentrationUncertainty& u, UncertaintyInput i) {
    for (const auto& b : u.budget)
        if (b.input == i) return b.contribution;
    return -1;
}

} // namespace

// Each variant worked out by hand: Cx, the contributions |∂Cx/∂x · u(x)| and U = 2·√Σ.
TEST(Uncertainty, HandComputedExamplesOfEveryFormulaVariant) {
    using I = UncertaintyInput;
    // sumOfSquares is the hand sum of squared contributions. For by addition with blank it is 16 +
    // 1 + 9 + 1 + 1 + 0.75 = 28.75 in units of 1e-8, so uc ≈ 5.36e-4 and U ≈ 1.07e-3.
    struct Case {
        const char* what;
        ConcentrationInputs in;
        double cx;
        std::vector<std::pair<I, double>> contributions;
        double sumOfSquares;
    } cases[] = {
        // Cx = 1·0.1·10·(1.1 − 0.1) / ((2.1 − 1.1)·100) = 0.01; ∂/∂Sx = Cx(1/1 + 1/1) = 0.02,
        // ∂/∂S0 = −0.01, ∂/∂Sadd = −0.01, ∂/∂Cadd = 0.01, ∂/∂Vadd = 0.1, the rest ∓0.001.
        {"by addition, blank subtracted",
         ByAddition(true),
         0.01,
         {{I::SampleSignal, 4e-4}, {I::BlankSignal, 1e-4}, {I::ReferenceSignal, 3e-4}, {I::Concentration, 1e-4},
          {I::Volume, 1e-4}, {I::Mineralisate, 5e-5}, {I::Aliquot, 5e-5}, {I::Mass, 5e-5}},
         16e-8 + 1e-8 + 9e-8 + 1e-8 + 1e-8 + 3 * 0.25e-8},
        // Cx = 0.011; ∂/∂Sx = 0.011(1/1.1 + 1) = 0.021, ∂/∂Sadd = −0.011, ∂/∂Cadd = 0.011,
        // ∂/∂Vadd = 0.11, the rest ∓0.0011.
        {"by addition, no blank",
         ByAddition(false),
         0.011,
         {{I::SampleSignal, 4.2e-4}, {I::ReferenceSignal, 3.3e-4}, {I::Concentration, 1.1e-4}, {I::Volume, 1.1e-4},
          {I::Mineralisate, 5.5e-5}, {I::Aliquot, 5.5e-5}, {I::Mass, 5.5e-5}},
         17.64e-8 + 10.89e-8 + 1.21e-8 + 1.21e-8 + 3 * 0.3025e-8},
        // Cx = 2·0.05·10·(1.1 − 0.1) / (0.5·100) = 0.02; ∂/∂Sx = 0.02, ∂/∂S0 = −0.02,
        // ∂/∂Sstd = −0.04, ∂/∂Cstd = 0.01, ∂/∂Vstd = 0.4, the rest ∓0.002.
        {"by standard, blank subtracted",
         ByStandard(true),
         0.02,
         {{I::SampleSignal, 4e-4}, {I::BlankSignal, 2e-4}, {I::ReferenceSignal, 4e-4}, {I::Concentration, 2e-4},
          {I::Volume, 2e-4}, {I::Mineralisate, 1e-4}, {I::Aliquot, 1e-4}, {I::Mass, 1e-4}},
         16e-8 + 4e-8 + 16e-8 + 4e-8 + 4e-8 + 3e-8},
        // Cx = 0.022; ∂/∂Sx = 0.02, ∂/∂Sstd = −0.044, ∂/∂Cstd = 0.011, ∂/∂Vstd = 0.44, the rest ∓0.0022.
        {"by standard, no blank",
         ByStandard(false),
         0.022,
         {{I::SampleSignal, 4e-4}, {I::ReferenceSignal, 4.4e-4}, {I::Concentration, 2.2e-4}, {I::Volume, 2.2e-4},
          {I::Mineralisate, 1.1e-4}, {I::Aliquot, 1.1e-4}, {I::Mass, 1.1e-4}},
         16e-8 + 19.36e-8 + 4.84e-8 + 4.84e-8 + 3 * 1.21e-8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto u = PropagateConcentration(c.in);
        ASSERT_TRUE(u);
        EXPECT_NEAR(u->cx, c.cx, 1e-9 * c.cx);
        // Without a blank the budget has 7 entries instead of 8, so a stray BlankSignal entry
        // fails here.
        ASSERT_EQ(u->budget.size(), c.contributions.size());
        double shares = 0;
        for (const auto& [input, expected] : c.contributions)
            EXPECT_NEAR(Contribution(*u, input), expected, 1e-9 * expected) << static_cast<int>(input);
        for (const auto& b : u->budget)
            shares += b.share;
        EXPECT_NEAR(u->uc, std::sqrt(c.sumOfSquares), 1e-9 * std::sqrt(c.sumOfSquares));
        EXPECT_NEAR(u->U, 2 * std::sqrt(c.sumOfSquares), 2e-9 * std::sqrt(c.sumOfSquares));
        // The shares must add up to the whole, 1, within rounding.
        EXPECT_NEAR(shares, 1, 1e-12);
        // The signal and preparation parts must combine in quadrature to uc.
        EXPECT_NEAR(std::hypot(u->uSignals, u->uPreparation), u->uc, 1e-15);
    }
}

// The concentration beside its uncertainty is the one the result table shows, to the last bit.
TEST(Uncertainty, ConcentrationIsTheCalculationsOwn) {
    // Covers all four combinations of method and blank.
    for (int method : {kByStandard, kByAddition})
        for (bool blank : {false, true}) {
            ConcentrationInputs in = method == kByAddition ? ByAddition(blank) : ByStandard(blank);
            // 1/3 and 0.07 have no exact binary form, so any difference in the order of operations
            // would show in the last bit.
            in.sample.value = 1.0 / 3; // values whose arithmetic rounds
            in.blankSignal.value = 0.07;
            ChannelCalcData d;
            // Row 0 of Imean holds the blank and row 2 the sample. Row 1 holds the reference for
            // the by-standard method and row 3 for by addition, with the unused row set to 0.
            d.Imean[0][0] = in.blankSignal.value;
            d.Imean[1][0] = method == kByStandard ? in.reference.value : 0;
            d.Imean[2][0] = in.sample.value;
            d.Imean[3][0] = method == kByAddition ? in.reference.value : 0;
            d.Cstd[0] = ByStandard(blank).concentration.value;
            d.Vstd = ByStandard(blank).volume.value;
            d.Cadd[0] = ByAddition(blank).concentration.value;
            d.Vadd[0] = ByAddition(blank).volume.value;
            d.Vmnt = d.Valc = d.Mas = 10;
            CalcCx(d, 1, method, false, blank);
            auto u = PropagateConcentration(in);
            ASSERT_TRUE(u);
            // Exact equality, not EXPECT_NEAR, because the uncertainty must sit beside the very
            // number CalcCx produced.
            EXPECT_EQ(u->cx, d.Cx[0]) << method << blank;
        }
}

TEST(Uncertainty, NoNumberWhereTheFormulaGivesNone) {
    struct Case {
        const char* what;
        void (*change)(ConcentrationInputs&);
    } cases[] = {
        {"zero sample signal", [](ConcentrationInputs& in) { in.sample.value = 0; }},
        {"negative sample signal", [](ConcentrationInputs& in) { in.sample.value = -1; }},
        {"zero addition signal", [](ConcentrationInputs& in) { in.reference.value = 0; }},
        {"addition equal to sample", [](ConcentrationInputs& in) { in.reference.value = in.sample.value; }},
        {"addition below sample", [](ConcentrationInputs& in) { in.reference.value = 0.9; }},
        {"blank above sample", [](ConcentrationInputs& in) { in.blankSignal.value = 1.5; }},
        {"negative blank", [](ConcentrationInputs& in) { in.blankSignal.value = -0.1; }},
        {"zero volume", [](ConcentrationInputs& in) { in.volume.value = 0; }},
        {"zero mass", [](ConcentrationInputs& in) { in.mass.value = 0; }},
        {"negative aliquot", [](ConcentrationInputs& in) { in.aliquot.value = -10; }},
        {"infinite signal", [](ConcentrationInputs& in) { in.sample.value = INFINITY; }},
        {"NaN uncertainty", [](ConcentrationInputs& in) { in.sample.u = NAN; }},
        {"overflowing product", [](ConcentrationInputs& in) { in.concentration.value = 1e308; in.volume.value = 1e308; }},
        {"no method", [](ConcentrationInputs& in) { in.method = -1; }},
    };
    // Each case changes one input of the by-addition, blank-subtracted set and must get no result.
    // Equal addition and sample signals give a zero denominator. A blank above the sample gives a
    // negative net signal. 1e308 times 1e308 overflows to infinity.
    for (const auto& c : cases) {
        ConcentrationInputs in = ByAddition(true);
        c.change(in);
        EXPECT_FALSE(PropagateConcentration(in)) << c.what;
    }
    // By standard a zero standard signal gives nothing either.
    ConcentrationInputs s = ByStandard(true);
    s.reference.value = 0;
    EXPECT_FALSE(PropagateConcentration(s));
    // ConcentrationPerSignal also fails here, since its denominator is the zero standard signal.
    EXPECT_FALSE(ConcentrationPerSignal(s));
    // The factor of the limits exists as long as the denominator does, even without a result.
    ConcentrationInputs below = ByAddition(true);
    below.blankSignal.value = 1.5;
    // The net signal is negative, yet the factor exists because it depends only on the
    // denominator, not on the sample minus the blank.
    ASSERT_TRUE(ConcentrationPerSignal(below));
    EXPECT_NEAR(*ConcentrationPerSignal(below), 0.01, 1e-15); // 1·0.1·10 / (1.0·100)
}

TEST(Uncertainty, SignalsFromTheirRepetitionsOrTheStoredSpread) {
    // s of 1.0, 1.2, 1.1 is 0.1; the mean of three has 0.1/√3.
    EXPECT_NEAR(SignalEstimate(1.1, {1.0, 1.2, 1.1}, 0.05).u, 0.1 / std::sqrt(3.0), 1e-12);
    // With one repetition or none, the stored spread 0.05 is scaled by the value's magnitude:
    // 0.05·2 = 0.1, for -2.0 as well.
    EXPECT_DOUBLE_EQ(SignalEstimate(2.0, {2.0}, 0.05).u, 0.1);
    EXPECT_DOUBLE_EQ(SignalEstimate(2.0, {}, 0.05).u, 0.1);
    EXPECT_DOUBLE_EQ(SignalEstimate(-2.0, {}, 0.05).u, 0.1);
    // A tolerance of 1 on 10 gives 0.1/√3, and an expanded value of 2 on 10 gives 0.1.
    EXPECT_DOUBLE_EQ(FromTolerance(10, 1), 0.1 / std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(FromExpanded(10, 2), 0.1);
}

TEST(Uncertainty, FinalResultOfTheChannelsThatMakeIt) {
    // No channels give no result.
    EXPECT_FALSE(CombineChannels({}));
    // One channel: its own uncertainty.
    auto one = CombineChannels({{1.0, 0.03, 0.04}});
    ASSERT_TRUE(one);
    EXPECT_DOUBLE_EQ(one->value, 1.0);
    // One channel's uc is hypot(0.03, 0.04) = 0.05, so U is 0.1.
    EXPECT_NEAR(one->U, 0.1, 1e-15);
    // Two agreeing channels: the signal parts shrink by √2, the preparation parts do not.
    auto two = CombineChannels({{1.0, 0.03, 0.04}, {1.0, 0.03, 0.04}});
    ASSERT_TRUE(two);
    EXPECT_NEAR(two->uc, std::hypot(0.03 / std::sqrt(2.0), 0.04), 1e-15);
    // Channels further apart than their signal parts allow: their spread of the mean counts.
    auto apart = CombineChannels({{1.0, 0.001, 0.0}, {1.2, 0.001, 0.0}});
    ASSERT_TRUE(apart);
    EXPECT_DOUBLE_EQ(apart->value, 1.1);
    // The spread of the two channels exceeds what their signal parts of 0.001 allow, so it sets
    // uc.
    EXPECT_NEAR(apart->uc, 0.1, 1e-12); // s = 0.1414, s/√2 = 0.1
    // A non-finite channel value yields no result.
    EXPECT_FALSE(CombineChannels({{INFINITY, 0.1, 0.1}}));
}

TEST(Uncertainty, ValueRoundedToItsUncertainty) {
    struct Case {
        double value, U;
        const char* text;
    } cases[] = {
        {0.05034, 0.0041, "0.0503 ± 0.0041"}, {1.2345, 0.123, "1.23 ± 0.12"},   {123.4, 12.3, "123 ± 12"},
        {0.0503, 0.00996, "0.050 ± 0.010"},   {0.05, 0, "0.05"},               {0.05, NAN, "0.05"},
        {NAN, 0.1, "—"},                      {2e15, 1e14, "2E15 ± 1E14"},      {0.0004, 1e-12, "0.0004 ± 1E-12"},
    };
    // U is rounded to two significant digits and the value to the same decimal place. 0.00996
    // rounds up to 0.010, so the value shows three decimals as 0.050. A zero or NaN U prints the
    // value alone, a NaN value prints a dash, and very large or very small magnitudes switch to
    // exponent form.
    for (const auto& c : cases)
        EXPECT_EQ(ValueWithUncertainty(c.value, c.U), c.text) << c.value << " " << c.U;
}
