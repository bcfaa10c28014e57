/*
 * Tests the scenario model on its own and through SimHarness. ParseAmounts turns "name=amount"
 * lists into a map. cellSolution gives the solution each kind of cell holds. The standard-addition
 * formula, applied to simulated currents, should give back the true concentrations.
 * ApplyScenarioData copies the scenario into an Experiment's channel data.
 */
#include "Simulator/model/Scenario.h"
#include "SimHarness.h"
#include "Simulator/model/ScenarioData.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

TEST(Scenario, ParseAmounts) {
    // The space after the comma and the exponent form are both accepted.
    auto a = sim::ParseAmounts("Zn=0.05, Cd=2e-3");
    EXPECT_EQ(a.size(), 2u);
    EXPECT_DOUBLE_EQ(a["Zn"], 0.05);
    EXPECT_DOUBLE_EQ(a["Cd"], 0.002);
    // The bad cases are, in order: no '=', an empty amount, an empty name, a non-number, a
    // negative amount and trailing text.
    for (const char* bad : {"Zn", "Zn=", "=1", "Zn=abc", "Zn=-1", "Zn=1x"})
        EXPECT_THROW(sim::ParseAmounts(bad), sim::ScenarioError) << bad;
}

TEST(Scenario, CellContentsOfEachKind) {
    sim::Scenario s;
    s.truth = {{"Cd", 0.01}};
    s.Valc = 5;
    s.Vmnt = 20;
    s.Mas = 2; // g
    s.contamination = 0.001;
    s.Vadd["Cd"] = 0.02;
    s.Cadd["Cd"] = 1;
    s.Vstd = 0.1;
    s.Cstd["Cd"] = 0.5;
    // A blank holds only the contamination.
    EXPECT_DOUBLE_EQ(s.cellSolution(kBlank).at("Cd"), 0.001);
    // A sample adds truth * Mas * Valc / Vmnt: 0.01 * 2 * 5 / 20 = 0.005, so the cell holds 0.006.
    EXPECT_DOUBLE_EQ(s.cellSolution(kSample).at("Cd"), 0.001 + 0.01 * 2 * 5 / 20);
    // An addition adds Vadd * Cadd = 0.02 * 1 on top of the sample.
    EXPECT_DOUBLE_EQ(s.cellSolution(kAddition).at("Cd"), 0.001 + 0.005 + 0.02);
    // A standard is Vstd * Cstd = 0.1 * 0.5, with no contamination.
    EXPECT_DOUBLE_EQ(s.cellSolution(kStandard).at("Cd"), 0.05);
}

// Blank, sample and sample with addition through packets, simulator and parser: the addition
// formula gives back the true concentrations in every channel.
TEST(Scenario, StandardAdditionRecoversTheTruth) {
    const sim::Scenario sc = sim::Scenario::Default();
    // Indexed by Kind value; the slot for the standard kind stays zero.
    double signal[4][4][3] = {}; // kind, element, channel
    const char* names[4] = {"Zn", "Cd", "Pb", "Cu"};
    const double potentials[4] = {-0.98, -0.64, -0.45, -0.08};
    for (Kind kind : {kBlank, kSample, kAddition}) {
        SimHarness h;
        h.m = DppMethod();
        h.sim.chemistry().setAllCells(sc.cellSolution(kind));
        h.stage(0);
        h.sweep(0);
        for (int e = 0; e < 4; ++e)
            for (int n = 0; n < 3; ++n)
                signal[kind][e][n] = h.currentAt(potentials[e], n);
    }
    for (int e = 0; e < 4; ++e) {
        for (int n = 0; n < 3; ++n) {
            // The slots are read by Kind value: 2 for the sample, 0 for the blank and 3 for the
            // addition.
            const double x = signal[2][e][n], b = signal[0][e][n], r = signal[3][e][n];
            const std::string el = names[e];
            // With the numbers of CellContentsOfEachKind, x - b stands for 0.005 and r - x for
            // 0.02. That gives 1 * 0.02 * 20 * 0.005 / (0.02 * 5 * 2) = 0.01, the truth.
            const double cx = sc.cadd(el) * sc.vadd(el) * sc.Vmnt * (x - b) / ((r - x) * sc.Valc * sc.Mas);
            EXPECT_NEAR(cx, sc.truth.at(el), 0.03 * sc.truth.at(el)) << el << " channel " << n;
        }
    }
}

// The channels' calculation data follow the scenario for the method's elements only.
TEST(Scenario, DataForTheParameterDialogs) {
    sim::Scenario s;
    s.Valc = 5;
    s.Vmnt = 20;
    s.Mas = 2;
    s.Vstd = 0.1;
    s.Cstd["Cd"] = 0.5;
    s.Vadd["Cd"] = 0.02;
    s.Cadd["Cd"] = 1;
    MethodState method;
    TMethodRec m = TMethodRec::zeroed();
    m.Elements[0].Name.set("Pb");
    m.Elements[1].Name.set("Cd");
    // Pb is element 0 and Cd is element 1, so the arrays below are indexed that way.
    method.takeLoaded(m);
    Experiment e(method);
    sim::ApplyScenarioData(s, e);
    for (int n = 1; n <= 3; ++n) {
        const ChannelCalcData& d = e.channel(n).data;
        EXPECT_DOUBLE_EQ(d.Valc, 5);
        EXPECT_DOUBLE_EQ(d.Vmnt, 20);
        EXPECT_DOUBLE_EQ(d.Mas, 2);
        EXPECT_DOUBLE_EQ(d.Vstd, 0.1);
        EXPECT_EQ(d.Dim.str(), "мг/л");
        EXPECT_DOUBLE_EQ(d.Cstd[1], 0.5); // Cd is the second element
        EXPECT_DOUBLE_EQ(d.Vadd[1], 0.02);
        EXPECT_DOUBLE_EQ(d.Cadd[1], 1);
        EXPECT_DOUBLE_EQ(d.Vadd[0], s.vadd("Pb")); // the defaults for an element not named
        EXPECT_DOUBLE_EQ(d.Cadd[2], 0);            // no third element: untouched
    }
}
