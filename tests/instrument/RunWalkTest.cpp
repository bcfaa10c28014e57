/*
 * Checks WalkRun, which expands a method into RunSteps of repetition, slot index and reverse flag.
 * Also checks RunPackets, which turns that walk into one packet script, from the opening return
 * and reset to the closing stop. In the expected lists, stage slots take indices from 0 and sweep
 * slots from 8.
 */
#include "instrument/RunWalk.h"
#include "TestMethods.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

// A Mode 2 stage runs only before the first repetition and a Mode 1 stage runs in every
// repetition. Stages with T = 0 or Mode 0 never run, and Rep 0 yields no steps.
TEST(RunWalk, StagesOncePerSeriesAndSkippedStages) {
    TMethodRec m = SweepMethod(Technique::DCT, -1.0f, 0.0f, 100);
    m.Rep = 2;
    SetStage(m, 0, "Подготовка", 0.1f, 5, 2); // before the series only
    SetStage(m, 1, "Накопление", -1.2f, 30, 1);
    SetStage(m, 2, "Пропуск", -1.2f, 0, 1);   // T = 0
    SetStage(m, 3, "Выключен", -1.2f, 10, 0); // Mode 0
    std::vector<RunStep> expected = {
        {0, 0, false}, {0, 1, false}, {0, 8, false}, {1, 1, false}, {1, 8, false}};
    EXPECT_EQ(WalkRun(m), expected);
    m.Rep = 0;
    EXPECT_TRUE(WalkRun(m).empty());
}

// In every repetition, Cyclic runs the sweeps forward, then the same slots in reverse order with
// the reverse flag set.
TEST(RunWalk, CyclicMethodRunsTheSweepsBackwards) {
    TMethodRec m = SweepMethod(Technique::DCT, -1.0f, 0.0f, 100);
    m.Rep = 2;
    m.Cyclic = 1;
    m.Sweeps[1] = m.Sweeps[0];
    SetStage(m, 0, "Накопление", -1.2f, 30);
    std::vector<RunStep> expected = {{0, 0, false}, {0, 8, false}, {0, 9, false}, {0, 9, true}, {0, 8, true},
                                     {1, 0, false}, {1, 8, false}, {1, 9, false}, {1, 9, true}, {1, 8, true}};
    EXPECT_EQ(WalkRun(m), expected);
}

// Slot 1 with Active 2 is skipped, while slot 2, copied from slot 0, runs as index 10.
TEST(RunWalk, OnlySlotsWithActiveOneRun) {
    TMethodRec m = SweepMethod(Technique::DCT, -1.0f, 0.0f, 100);
    m.Sweeps[1] = m.Sweeps[0];
    m.Sweeps[1].Active = 2;
    m.Sweeps[2] = m.Sweeps[0];
    std::vector<RunStep> expected = {{0, 8, false}, {0, 10, false}};
    EXPECT_EQ(WalkRun(m), expected);
}

// Without Aux, the hold and stop control bytes stay at 0x05. The stage potential packet sits at
// index 4, after its control byte at index 2.
TEST(RunWalk, RunPacketsFromStartToStop) {
    TMethodRec m = SweepMethod(Technique::DCT, -1.0f, 0.2f, 100);
    m.Rep = 1;
    m.Sweeps[0].Pause = 10;
    SetStage(m, 0, "Накопление", -1.2f, 30);
    ExtraSettings x;
    PacketScript s = RunPackets({m, x, false});
    auto cmds = s.commands();
    using Bytes = std::vector<std::uint8_t>;
    ASSERT_GE(cmds.size(), 10u);
    EXPECT_EQ(cmds[0], (Bytes{0x81, 0x05}));
    EXPECT_EQ(cmds[1], Bytes{0x80});
    EXPECT_EQ(cmds[2][0], 0x81); // stage control
    EXPECT_EQ(cmds[4][0], 0x85);
    EXPECT_EQ(cmds[5], (Bytes{0x84, 20}));
    EXPECT_EQ(cmds[7][0], 0x90);
    EXPECT_EQ(cmds[8], (Bytes{0x81, 0x05}));  // hold control
    EXPECT_EQ(cmds[9][0], 0x87);              // hold
    EXPECT_EQ(cmds[10], (Bytes{0x81, 0x05})); // Stop
    EXPECT_EQ(cmds[11], Bytes{0x80});
    auto lines = s.logLines();
    EXPECT_EQ(lines.front(), "Возврат в исходное состояние");
    EXPECT_EQ(lines[1], "-- ЭТАП --");
    EXPECT_EQ(lines.back(), "Сброс прибора: cmReset[80]");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "-- РАЗВЁРТКА --"), lines.end());
}

// The SweepRefused from ComputeSweepParams reaches the caller instead of a partial script.
TEST(RunWalk, RefusedSweepStopsTheDryRun) {
    TMethodRec m = SweepMethod(Technique::DCT, -0.5f, -0.5f, 100);
    ExtraSettings x;
    EXPECT_THROW(RunPackets({m, x, false}), SweepRefused);
}
