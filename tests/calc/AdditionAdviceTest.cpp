/*
 * Tests the advice for a standard addition: which range set an element belongs to, and the
 * proposed volume and concentration from a signal and an accumulation time. Also covered are
 * finding the accumulation time in a method's stages and the advisor that fills only each
 * channel's visible element slots. The remaining cases are the iron-only chronoamperometry advice
 * and the curve-based advisor, which refreshes the sample means before advising.
 */
#include "calc/AdditionAdvice.h"

#include <gtest/gtest.h>

using namespace kestro;

// Matching ignores case and finds the element inside longer names. Elements outside every row, and
// the empty name, get row 0.
TEST(AdditionAdvice, ElementClassification) {
    struct Case {
        const char* name;
        int row;
    } cases[] = {{"Zn", 1},
                 {"zn", 1},
                 {"Cu", 2},
                 {"Hg", 3},
                 {"As", 4},
                 {"Pb", 0},
                 {"Cd", 0},
                 {"", 0},
                 // searched from the last row up: AS wins over ZN
                 {"ZnAs", 4}};
    for (auto c : cases)
        EXPECT_EQ(ClassifyElement(c.name), c.row) << c.name;
}

// Proposed volumes are multiples of 0.02 ml, using round-half-to-even. A zero or negative signal
// gives volume 0 but still names a concentration. A tiny positive signal gets the smallest dose,
// 0.02 ml of the lowest concentration.
TEST(AdditionAdvice, ProposalTable) {
    struct Case {
        const char* what;
        const char* element;
        double x;
        int t;
        double V, C;
    } cases[] = {
        // T = 2/60 × 2.5 = 0.0833: 100, 100, 10 give r < 0.02; 1 gives 0.0833 -> rnd(4.17) × 0.02
        {"zinc example", "Zn", 2.0, 60, 0.08, 1},
        // T = 2/60 × 10 × 0.5 = 0.1667 over 100, 10, 5: r = 0.0333 -> rnd(1.67) × 0.02
        {"arsenic uses its own range set and half the amount", "As", 2.0, 60, 0.04, 5},
        // T = 600/60 × 3 = 30 -> 0.3 ml of 100 mg/l, above 0.1: a tenth at ten times the concentration
        {"large volume converted", "Pb", 600.0, 60, 0.03, 1000},
        {"a tiny signal still gets the smallest dose", "Cd", 1e-6, 60, 0.02, 0.1},
        {"no signal, no volume", "Cd", 0.0, 60, 0, 0.1},
        {"a negative signal is no signal", "Cd", -3.0, 60, 0, 0.1},
        // T = 2/10 × 2.5 = 0.5; at 10 mg/l r = 0.05 -> rnd(2.5) = 2, the even neighbour -> 0.04 ml
        {"zero accumulation time counts as 10 s", "Zn", 2.0, 0, 0.04, 10},
    };
    for (const auto& c : cases) {
        // V is compared with a tolerance because multiples of 0.02 are inexact in binary; C is
        // compared exactly.
        AdditionProposal p = AdviseAddition(c.x, c.t, c.element);
        EXPECT_NEAR(p.V, c.V, 1e-12) << c.what;
        EXPECT_EQ(p.C, c.C) << c.what;
    }
}

// A zeroed method falls back to 10 s. The result is the time of the first stage whose name is the
// accumulation word in any case. Etaps[0] has a different name and is skipped; the later
// accumulation stage at 60 s is ignored.
TEST(AdditionAdvice, AccumulationTimeFromTheFirstAccumulationStage) {
    TMethodRec m = TMethodRec::zeroed();
    EXPECT_EQ(AccumulationTimeOf(m), 10);
    m.Etaps[0].Name.set("Очистка");
    m.Etaps[0].T = 30;
    m.Etaps[2].Name.set("накопление 1");
    m.Etaps[2].T = 120;
    m.Etaps[3].Name.set("НАКОПЛЕНИЕ 2");
    m.Etaps[3].T = 60;
    EXPECT_EQ(AccumulationTimeOf(m), 120);
}

// The advisor reads the sample signal at Imean[2] and fills only slot indices below each channel's
// visible marker count {2, 2, 1}. Channel C has no signal, yet its one visible slot is still
// filled. The accumulation time found in the method is kept on the advisor.
TEST(AdditionAdvice, AdvisorFillsTheVisibleSlotsOfEveryChannel) {
    TMethodRec m = TMethodRec::zeroed();
    m.Elements[0].Name.set("Zn");
    m.Elements[1].Name.set("Cd");
    m.Etaps[1].Name.set("Накопление");
    m.Etaps[1].T = 60;
    std::array<ChannelCalcData, 3> ch{};
    ch[0].Imean[2][0] = 2.0;
    ch[1].Imean[2][0] = 2.0;
    ch[1].Imean[2][1] = 1e-6;
    AdditionAdvisor advisor;
    auto out = advisor.advise(m, {&ch[0], &ch[1], &ch[2]}, {2, 2, 1});
    EXPECT_EQ(advisor.AccumulationTime, 60);
    ASSERT_TRUE(out[0].slots[0]);
    EXPECT_NEAR(out[0].slots[0]->V, 0.08, 1e-12);
    EXPECT_EQ(out[0].slots[0]->C, 1);
    ASSERT_TRUE(out[1].slots[1]);
    EXPECT_NEAR(out[1].slots[1]->V, 0.02, 1e-12);
    EXPECT_TRUE(out[2].slots[0]);
    EXPECT_FALSE(out[2].slots[1]); // beyond the visible markers of channel C
}

// Blank is Imean[0] and sample is Imean[2]; their difference is a->d. The table has concentration
// rows and volume columns; the proposal here is 0.01 ml at 10 mg/l. With the flag off, or with no
// sample-blank difference, there is no advice.
TEST(AdditionAdvice, ChronoamperometryAdvisesIronOnly) {
    ChannelCalcData d;
    d.Imean[0][0] = 0.5;
    d.Imean[2][0] = 0.5 + 0.01 / 0.333; // e = 0.01 × d × 0.333 = 1e-4
    auto a = AdviseChronoAddition(d, true);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->d, 0.01 / 0.333, 1e-12);
    // P × Q / e: row 10 mg/l column 1e-5 l hits 1 exactly.
    EXPECT_EQ(a->table[2][0], 0);
    EXPECT_NEAR(a->table[0][0], 0.99, 1e-12);
    EXPECT_NEAR(a->table[1][4], 0.5, 1e-12);
    EXPECT_NEAR(a->table[3][0], 9, 1e-12);
    EXPECT_EQ(a->proposal.C, 10);
    EXPECT_NEAR(a->proposal.V, 0.01, 1e-15);

    EXPECT_FALSE(AdviseChronoAddition(d, false));
    ChannelCalcData flat; // no difference between sample and blank
    EXPECT_FALSE(AdviseChronoAddition(flat, true));
}

// Before advising, the sample repetitions 1 and 2 are averaged into Imean[kSample]: (1.9 + 2.1) /
// 2 = 2.0. That mean gives the same 0.08 ml at 1 mg/l as the zinc case.
TEST(AdditionAdvice, OptimumBringsTheMeansUpToDateFirst) {
    TMethodRec m = TMethodRec::zeroed();
    m.Elements[0].Name.set("Zn");
    m.Etaps[0].Name.set("Накопление");
    m.Etaps[0].T = 60;
    std::array<ChannelCalcData, 3> ch{};
    std::array<ChannelPeaks, 3> peaks{};
    for (auto& p : peaks) {
        // Two sample repetitions of 1.9 and 2.1: their mean 2.0 is the zinc example.
        for (int r : {1, 2}) {
            p.curves[kSample][r].pointCount = 10;
            p.curves[kSample][r].I[0] = r == 1 ? 1.9 : 2.1;
        }
    }
    AdditionAdvisor advisor;
    auto out = advisor.adviseFromCurves(m, {&ch[0], &ch[1], &ch[2]}, {&peaks[0], &peaks[1], &peaks[2]},
                                        {1, 1, 1}, false);
    EXPECT_DOUBLE_EQ(ch[1].Imean[kSample][0], 2.0);
    ASSERT_TRUE(out[1].slots[0]);
    EXPECT_NEAR(out[1].slots[0]->V, 0.08, 1e-12);
    EXPECT_EQ(out[1].slots[0]->C, 1);
}
