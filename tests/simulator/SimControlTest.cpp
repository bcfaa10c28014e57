/*
 * Tests the text commands SimControl accepts. Each command answers "ok" or "error: ..." and sets
 * the scenario, the cells' chemistry, the noise or the faults of the SimInstrument it wraps.
 * Setting a kind refills the cells from the scenario values entered before it.
 */
#include "Simulator/model/SimControl.h"

#include <gtest/gtest.h>

using namespace kestro::sim;

TEST(SimControl, KindsFillTheCellsFromTheScenario) {
    SimInstrument inst;
    SimControl c(inst);
    EXPECT_EQ(c.execute("truth Zn=0.1"), "ok");
    EXPECT_EQ(c.execute("sample 5,10,20"), "ok");
    EXPECT_EQ(c.execute("contamination 0.002"), "ok");
    EXPECT_EQ(c.execute("kind blank"), "ok");
    // A blank holds only the contamination, here in cell 0.
    EXPECT_DOUBLE_EQ(inst.chemistry().solution(0).at("Zn"), 0.002);
    EXPECT_EQ(c.execute("kind 2"), "ok");
    for (int n = 0; n < 3; ++n)
        EXPECT_DOUBLE_EQ(inst.chemistry().solution(n).at("Zn"), 0.002 + 0.1 * 20 * 5 / 10);
    EXPECT_EQ(c.execute("vadd Zn=0.1"), "ok");
    EXPECT_EQ(c.execute("cadd Zn=2"), "ok");
    EXPECT_EQ(c.execute("kind addition"), "ok");
    // The addition adds vadd * cadd = 0.1 * 2 = 0.2 to the sample's 1.002.
    EXPECT_DOUBLE_EQ(inst.chemistry().solution(2).at("Zn"), 0.002 + 1.0 + 0.2);
    EXPECT_EQ(c.execute("vstd 0.2"), "ok");
    EXPECT_EQ(c.execute("cstd Zn=5"), "ok");
    EXPECT_EQ(c.execute("kind standard"), "ok");
    // The standard is vstd * cstd = 0.2 * 5 = 1.0, without contamination.
    EXPECT_DOUBLE_EQ(inst.chemistry().solution(1).at("Zn"), 1.0);
    EXPECT_EQ(c.kind(), 1);
    // "cell B" sets cell index 1 and replaces its whole solution, which is why its size is 1.
    EXPECT_EQ(c.execute("cell B Pb=0.3"), "ok");
    EXPECT_EQ(inst.chemistry().solution(1).size(), 1u);
    EXPECT_DOUBLE_EQ(inst.chemistry().solution(1).at("Pb"), 0.3);
    EXPECT_NE(c.execute("status").find("kind 1"), std::string::npos);
}

TEST(SimControl, ElementsNoiseAndFaults) {
    SimInstrument inst;
    SimControl c(inst);
    EXPECT_EQ(c.execute("element Tl -0.5 0.7"), "ok");
    ElementInfo tl;
    // The lookup uses a lower-case name, and it still finds the element.
    ASSERT_TRUE(inst.chemistry().element("tl", tl));
    EXPECT_DOUBLE_EQ(tl.potential, -0.5);
    EXPECT_DOUBLE_EQ(tl.sensitivity, 0.7);
    EXPECT_EQ(c.execute("noise 0.002"), "ok");
    EXPECT_DOUBLE_EQ(inst.noise(), 0.002);
    EXPECT_EQ(c.execute("fault silent 10"), "ok");
    EXPECT_EQ(inst.faults().silentAfterFrames, 10);
    EXPECT_EQ(c.execute("fault dropbb on"), "ok");
    EXPECT_TRUE(inst.faults().dropEndFrame);
    EXPECT_EQ(c.execute("fault corrupt 0.01"), "ok");
    EXPECT_DOUBLE_EQ(inst.faults().corruptByteRate, 0.01);
    // Clearing resets every fault, and -1 means silentAfterFrames is off.
    EXPECT_EQ(c.execute("fault clear"), "ok");
    EXPECT_FALSE(inst.faults().dropEndFrame);
    EXPECT_EQ(inst.faults().silentAfterFrames, -1);
}

TEST(SimControl, BadCommandsAreAnsweredNotApplied) {
    SimInstrument inst;
    SimControl c(inst);
    const auto before = inst.chemistry().solution(0);
    for (const char* bad : {"kind 7", "kind -1", "kind 1e30", "kind x", "kind", "truth Zn", "sample 1,2", "noise -1", "fault drop 2",
                            "fault melt", "cell D Zn=1", "element Zn 9", "explode", "vstd x"}) {
        const std::string a = c.execute(bad);
        // rfind from position 0 is a prefix test, true only when the answer starts with "error: ".
        EXPECT_EQ(a.rfind("error: ", 0), 0u) << bad << " -> " << a;
    }
    // None of the rejected commands changed cell 0.
    EXPECT_EQ(inst.chemistry().solution(0), before);
    // A line of only spaces answers "ok".
    EXPECT_EQ(c.execute("   "), "ok");
}
