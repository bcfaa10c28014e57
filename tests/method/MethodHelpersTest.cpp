/*
 * Tests the free helpers on method records: text formatting of currents and potentials, byte-wise
 * record equality, the checks on the first element and the first slot's technique, the last stage
 * index, stage scheduling by mode and duration, and the time axis derived from the sweep slots.
 * Each check uses records built from zeroed images, so only the fields set in the test matter.
 */
#include "method/MethodHelpers.h"
#include "method/MethodState.h"

#include <gtest/gtest.h>

using namespace kestro;

// With units on, magnitudes below 0.1 are multiplied by 1000 and shown in nA with one decimal; for
// example, 0.05 gives 50.0нА. Magnitudes from 0.1 up stay in µA with three decimals. With units
// off, the value is printed with three decimals and no unit.
TEST(MethodHelpers, FormatCurrentSwitchesToNanoamperesBelowOneTenth) {
    EXPECT_EQ(FormatCurrent(true, 0.1), "0.100мкА");
    EXPECT_EQ(FormatCurrent(true, 0.05), "50.0нА");
    EXPECT_EQ(FormatCurrent(true, -0.05), "-50.0нА");
    EXPECT_EQ(FormatCurrent(true, -1.23456), "-1.235мкА");
    EXPECT_EQ(FormatCurrent(false, 12.5), "12.500");
    EXPECT_EQ(FormatCurrent(true, 0), "0.0нА");
}

// The third argument picks the unit: seconds for a time axis, volts otherwise.
TEST(MethodHelpers, FormatPotentialUnitFollowsTheAxis) {
    EXPECT_EQ(FormatPotential(true, -1.2, false), "-1.200В");
    EXPECT_EQ(FormatPotential(true, -1.2, true), "-1.200c");
    EXPECT_EQ(FormatPotential(false, 0.0004, false), "0.000");
    // The value keeps 7 significant digits, so 12345.6789 becomes 12345.68, which prints as
    // 12345.680.
    EXPECT_EQ(FormatPotential(false, 12345.6789, false), "12345.680"); // 7 significant digits
    MethodState st;
    st.CurMethod.TimeScale = 1;
    // The state's own overload takes the axis from CurMethod.TimeScale.
    EXPECT_EQ(st.formatPotential(true, 3.5), "3.500c");
}

// Padding and reserved bytes count as well, so two records with equal fields can still differ.
TEST(MethodHelpers, EqualityIsByteForByteIncludingPadding) {
    TMethodRec a = TMethodRec::zeroed(), b = TMethodRec::zeroed();
    EXPECT_TRUE(MethodsEqual(a, b));
    b.pad0[1] = 1;
    EXPECT_FALSE(MethodsEqual(a, b));
    b = a;
    b.Elements[5].reserved[7] = 1;
    EXPECT_FALSE(MethodsEqual(a, b));
}

TEST(MethodHelpers, FirstElementAndChronoChecks) {
    TMethodRec m = TMethodRec::zeroed();
    m.Elements[0].Name.set("Fe");
    // The name match ignores case but must be whole: "f" does not match "Fe".
    EXPECT_TRUE(FirstElementIs(m, "fe"));
    EXPECT_FALSE(FirstElementIs(m, "f"));
    EXPECT_FALSE(IsChronoMethod(m));
    m.Sweeps[0].Technique = 4;
    EXPECT_TRUE(IsChronoMethod(m));
    m.Sweeps[0].Technique = 2;
    m.Sweeps[1].Technique = 4;
    EXPECT_FALSE(IsChronoMethod(m)); // only the first slot counts
}

// All stage slots are scanned for the highest index with a name, and the result is never below 2.
TEST(MethodHelpers, LastEtapIsTheHighestNamedSlotButAtLeastTwo) {
    TMethodRec m = TMethodRec::zeroed();
    EXPECT_EQ(ComputeLastEtap(m), 2);
    m.Etaps[0].Name.set("a");
    EXPECT_EQ(ComputeLastEtap(m), 2);
    m.Etaps[6].Name.set("g"); // a gap does not stop the scan
    EXPECT_EQ(ComputeLastEtap(m), 6);
}

// Mode 1 runs in every repetition, mode 2 only in repetition 0, and mode 0 never; a stage with T
// of 0 never runs, whatever its mode.
TEST(MethodHelpers, StagesRunByModeAndDuration) {
    TEtapRec e{};
    e.T = 10;
    e.Mode = 1;
    EXPECT_TRUE(StageRunsInRepetition(e, 0));
    EXPECT_TRUE(StageRunsInRepetition(e, 3));
    e.Mode = 2;
    EXPECT_TRUE(StageRunsInRepetition(e, 0));
    EXPECT_FALSE(StageRunsInRepetition(e, 1));
    e.Mode = 0;
    EXPECT_FALSE(StageRunsInRepetition(e, 0));
    e.Mode = 1;
    e.T = 0;
    EXPECT_FALSE(StageRunsInRepetition(e, 0)); // a stage without duration is skipped
    // A potential at or below -1000 means the stage has none.
    EXPECT_FALSE(StageHasPotential(-1000.0f));
    EXPECT_FALSE(StageHasPotential(-1500.0f));
    EXPECT_TRUE(StageHasPotential(-999.0f));
}

TEST(MethodHelpers, TimeScaleAndElementTimePositions) {
    TMethodRec m = TMethodRec::zeroed();
    m.Sweeps[0] = {};
    m.Sweeps[0].Active = 1;
    m.Sweeps[0].Es = -1.0f;
    m.Sweeps[0].Ee = 0.0f;
    m.Sweeps[0].W = 100;
    // An active slot alone does not put the curves on a time axis; a pause must be set as well.
    EXPECT_FALSE(DeriveTimeScale(m));
    m.Sweeps[0].Pause = 5;
    EXPECT_TRUE(DeriveTimeScale(m));
    m.Sweeps[1].Active = 1;
    m.Sweeps[1].Es = 0.0f;
    m.Sweeps[1].Ee = 0.5f;
    m.Sweeps[1].W = 50;
    // The first slot sweeps 1 V at W 100, which takes 10 s, so -0.5 V lies 0.5 V in, at 5 s. The
    // second slot starts after that 10 s and the 5 s pause; 0.25 V at W 50 adds 5 s, giving 20.
    EXPECT_NEAR(ElementTimePosition(m, -0.5), 5.0, 1e-6);        // inside the first slot
    EXPECT_NEAR(ElementTimePosition(m, 0.25), 10 + 5 + 5, 1e-6); // second slot, after 10 s sweep + 5 s pause
    // With W of 0, the first slot counts as zero sweep time, so only its 5 s pause plus the second
    // slot's 5 s remain.
    m.Sweeps[0].W = 0;                                           // no sweep time, no division by zero
    EXPECT_NEAR(ElementTimePosition(m, 0.25), 5 + 5, 1e-6);
}
