/*
 * Tests the simulated analyser. Some tests feed it raw command bytes and read its output directly.
 * Others go through SimHarness, which sends the workstation's packets and parses the answer with
 * the workstation's parser. Everything runs on a virtual clock advanced by the test, so the timing
 * checks are exact. The tests cover the greeting, stage frames, DPP and DC sweeps, sweep timing,
 * chronoamperometry, preparation, washing, clipping, injected faults and seeded noise.
 */
#include "SimHarness.h"
#include "Simulator/model/Scenario.h"
#include "common/Cp1251.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;
using kestro::sim::SimInstrument;

TEST(SimInstrument, GreetsAndOtherwiseSpeaksOnlyWhenAsked) {
    SimInstrument s;
    s.connect();
    // connect() alone produces the greeting.
    EXPECT_EQ(s.takeOutput(), "^");
    s.receive("\x81\x05\x97\x28");
    s.advance(10 * SimInstrument::kSecondUs);
    EXPECT_EQ(s.takeOutput(), "");
    // After these four bytes the control and shaker bytes hold 0x05 and 0x28, and nothing is sent
    // back even after 10 s.
    EXPECT_EQ(s.controlByte(), 0x05);
    EXPECT_EQ(s.shakerByte(), 0x28);
    s.receive("\xA0");
    EXPECT_TRUE(s.lidUp());
    s.receive("\xA2");
    EXPECT_FALSE(s.lidUp());
    s.receive("\x93");
    // The answer is CP1251 text, so it is converted before the search.
    EXPECT_NE(Cp1251ToUtf8(s.takeOutput()).find("Заводской номер"), std::string::npos);
}

TEST(SimInstrument, StageFramesCountDownOncePerSecond) {
    SimHarness h;
    h.m = DppMethod();
    h.m.Etaps[0].T = 5;
    h.stage(0);
    // A 5 s stage gives one frame per second, and stage() runs T + 1 s so the last frame is
    // included.
    ASSERT_EQ(h.stages.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(h.stages[static_cast<std::size_t>(i)].t, 4 - i);
    EXPECT_EQ(h.sim.activity(), SimInstrument::Activity::Idle);
    double E, t;
    // After the stage, the accumulation potential and time are kept.
    h.sim.accumulation(E, t);
    EXPECT_NEAR(E, -1.4, 0.001);
    EXPECT_EQ(t, 5);
    EXPECT_GT(StageCurrent(h.stages[0].raw[0], 1), 0.0);
}

TEST(SimInstrument, DifferentialPulseSweepGivesPeaksAtTheElementPotentials) {
    SimHarness h;
    h.m = DppMethod();
    const sim::Solution sol = {{"Zn", 0.5}, {"Cd", 0.05}, {"Pb", 0.1}, {"Cu", 0.2}};
    h.sim.chemistry().setAllCells(sol);
    h.stage(0);
    h.sweep(0);
    // Exactly one parsed point arrives per point of the sweep packet.
    ASSERT_EQ(static_cast<int>(h.points.size()), h.current.NPoints);
    EXPECT_NEAR(h.points.front().E, -1.35, 1e-6);
    EXPECT_NEAR(h.points.back().E, 0.15, 1e-6);
    for (const auto& [name, mass] : sol) {
        sim::ElementInfo info;
        ASSERT_TRUE(h.sim.chemistry().element(name, info));
        for (int n = 0; n < 3; ++n) {
            // The local maximum lies within one step of the element potential.
            const SweepPoint* top = nullptr;
            for (const auto& p : h.points)
                if (std::abs(p.E - info.potential) < 0.06 && (!top || p.I[n] > top->I[n])) top = &p;
            ASSERT_NE(top, nullptr);
            EXPECT_NEAR(top->E, info.potential, 0.005) << name;
            // The expected height is the peak per microgram-second scaled by the element and cell
            // sensitivities, the mass and DppMethod's 60 s of accumulation.
            const double expected = sim::Chemistry::kPeakPerUgSecond * info.sensitivity *
                                    h.sim.chemistry().cellSensitivity(n) * mass * 60;
            // The residual current at that potential is subtracted before the comparison.
            const double above = top->I[n] - sim::Chemistry::ResidualDiff(top->E);
            EXPECT_NEAR(above, expected, 0.02 * expected + 0.001) << name << " channel " << n;
        }
    }
    // The three cells differ slightly.
    EXPECT_NE(h.currentAt(-0.98, 0), h.currentAt(-0.98, 1));
}

TEST(SimInstrument, DcSweepIsFramedByStartAndEndMarkers) {
    SimHarness h;
    h.m = DppMethod();
    h.m.Sweeps[0].Technique = 0;
    h.m.Sweeps[0].W = 200;
    h.stage(0);
    h.sim.takeOutput();
    h.send(SweepPackets({h.m, h.extra, false}, 0, false, &h.current));
    std::string first = h.sim.takeOutput();
    // A DC sweep answers 0xBE at once.
    EXPECT_EQ(first, "\xBE");
    h.sim.advance(60 * SimInstrument::kSecondUs);
    std::string all = h.sim.takeOutput();
    // Each point is one 7-byte frame, and a single 7-byte end frame starting 0xBB follows them.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(h.current.NPoints) * 7 + 7);
    EXPECT_EQ(static_cast<std::uint8_t>(all[all.size() - 7]), 0xBB);
    // Through the parser: every point, then $BB.
    SimHarness p;
    p.m = h.m;
    p.sweep(0);
    EXPECT_EQ(static_cast<int>(p.points.size()), p.current.NPoints);
    EXPECT_EQ(p.bbCount, 1);
}

TEST(SimInstrument, SweepTimingFollowsThePacket) {
    SimHarness h;
    h.m = DppMethod();
    h.send(SweepPackets({h.m, h.extra, false}, 0, false, &h.current));
    // DPP: Tx + Dly + 2 Ti per point.
    const long long period = (h.current.Tx + h.current.Dly + 2 * h.m.Ti) * 1000LL;
    EXPECT_EQ(h.sim.nextEventUs() - h.sim.nowUs(), period);
    h.sim.advance(period * 10);
    std::string out = h.sim.takeOutput();
    // Ten periods give ten points, each a 0xAA frame and a 0x55 frame of 7 bytes, so 140 bytes.
    EXPECT_EQ(out.size(), 10u * 14);
    EXPECT_EQ(static_cast<std::uint8_t>(out[0]), 0xAA);
    EXPECT_EQ(static_cast<std::uint8_t>(out[7]), 0x55);
    // $80 stops whatever runs.
    h.sim.receive("\x80");
    h.sim.advance(period * 10);
    EXPECT_EQ(h.sim.takeOutput(), "");
}

TEST(SimInstrument, ChronoamperometryStreamsUntilStopped) {
    SimInstrument s;
    s.receive(std::string("\x95\x11\x01", 3));
    s.advance(SimInstrument::kSecondUs);
    // One frame is sent every 0.0319149 s. One second holds 31.3 periods, so 31 frames arrive.
    EXPECT_EQ(s.takeOutput().size(), 31u * 7); // 1 s / 0.0319149 s
    s.advance(9 * SimInstrument::kSecondUs);
    // After 10 s, 313 frames in all have been sent; the 31 already taken are subtracted.
    EXPECT_EQ(s.takeOutput().size(), (313u - 31u) * 7);
    s.receive("\x80");
    s.advance(SimInstrument::kSecondUs);
    EXPECT_EQ(s.takeOutput(), "");
}

TEST(SimInstrument, ElectrodePreparationAndWashing) {
    SimHarness h;
    h.parser.beginPreparation();
    h.send(PreparePackets({1, 5.0, 3, 2, true, true}, kGasNone, false));
    // Three preparation frames arrive in 4 s, and the last one counts down to 0, which ends the
    // parser's preparation.
    h.parser.awaitPreparationFrame();
    h.run(4 * SimInstrument::kSecondUs);
    ASSERT_EQ(h.prepares.size(), 3u);
    EXPECT_EQ(h.prepares[0], (std::pair<int, int>{-1043, 2}));
    EXPECT_EQ(h.prepares[2].second, 0);
    EXPECT_FALSE(h.parser.preparing());

    SimInstrument s;
    s.receive(std::string("\x94\x77\xFF\x1E\x00", 5));
    EXPECT_EQ(s.activity(), SimInstrument::Activity::Wash);
    s.advance(29 * SimInstrument::kSecondUs);
    // Washing is still running at 29 s and has ended by 30 s, and it sends nothing.
    EXPECT_EQ(s.activity(), SimInstrument::Activity::Wash);
    s.advance(SimInstrument::kSecondUs);
    EXPECT_EQ(s.activity(), SimInstrument::Activity::Idle);
    EXPECT_EQ(s.takeOutput(), "");
}

TEST(SimInstrument, ReadingsClipAtFullScale) {
    SimHarness h;
    h.m = DppMethod();
    h.sim.chemistry().setAllCells({{"Zn", 50.0}});
    h.stage(0);
    h.sweep(0);
    double top = 0;
    for (const auto& p : h.points)
        top = std::max(top, p.I[0]);
    // The point and the base are each clipped at 1.5, so their combination stays within 3.
    EXPECT_LE(top, 2 * 1.5 + 1e-9); // point and base both within the range
    EXPECT_GT(top, 1.0);
}

TEST(SimInstrument, Faults) {
    SimHarness h;
    h.m = DppMethod();
    h.sim.faults().silentAfterFrames = 10;
    h.sweep(0);
    // Silence after 10 frames leaves 5 points, because each point takes two frames.
    EXPECT_EQ(h.points.size(), 5u); // $AA + $55 per point

    SimHarness d;
    d.m = DppMethod();
    d.m.Sweeps[0].Technique = 0;
    d.sim.faults().dropEndFrame = true;
    d.sweep(0);
    EXPECT_EQ(d.bbCount, 0);
    // Without the end frame every point still arrives, but bbCount stays 0.
    EXPECT_EQ(static_cast<int>(d.points.size()), d.current.NPoints);

    SimInstrument c;
    c.faults().closeAfterFrames = 2;
    c.receive(std::string("\x85\x00\x00\x05\x00", 5));
    c.advance(SimInstrument::kSecondUs);
    // A stage sends one frame per second, so the close is requested only after the second frame.
    EXPECT_FALSE(c.closeRequested());
    c.advance(SimInstrument::kSecondUs);
    EXPECT_TRUE(c.closeRequested());

    // A fixed seed makes the dropped bytes the same on every run.
    SimInstrument n(3);
    n.faults().dropByteRate = 0.5;
    n.receive(std::string("\x85\x00\x00\x0A\x00", 5));
    n.advance(10 * SimInstrument::kSecondUs);
    EXPECT_LT(n.takeOutput().size(), 90u);
}

TEST(SimInstrument, NoiseIsSeeded) {
    auto sweepWith = [](std::uint64_t seed, double noise) {
        SimHarness h;
        h.sim.reseed(seed);
        h.sim.setNoise(noise);
        h.m = DppMethod();
        h.sweep(0);
        std::vector<double> v;
        for (const auto& p : h.points)
            v.push_back(p.I[0]);
        return v;
    };
    EXPECT_EQ(sweepWith(5, 0.01), sweepWith(5, 0.01));
    EXPECT_NE(sweepWith(5, 0.01), sweepWith(6, 0.01));
    // With zero noise, the seed has no effect on the readings.
    EXPECT_EQ(sweepWith(5, 0), sweepWith(6, 0));
}

TEST(SimInstrument, UnknownBytesAreIgnored) {
    SimInstrument s;
    // The leading bytes are skipped, and the 0x85 command that follows still starts a stage.
    s.receive(std::string("\x00\x12\x55\x85\x00\x00\x02\x00", 8));
    EXPECT_EQ(s.activity(), SimInstrument::Activity::Stage);
}
