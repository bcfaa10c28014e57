/*
 * Checks how one method's sweep, stage, preparation, wash and reset settings become device command
 * bytes, log lines and a paced duration. ComputeSweepParams turns a sweep slot into potential
 * codes, step, point count and timing bytes, and throws SweepRefused for sweeps that cannot be
 * sent. SweepPackets fills a SweepParams through its last argument, and HoldPackets then reuses it
 * with a HoldPoints count to hold the end potential. Each PacketScript is read back as commands,
 * flat bytes, hex text, log lines and durationMs. Multi-byte values go low byte first, and each
 * paced byte adds one kBytePauseMs, 50 ms in the expected totals.
 */
#include "instrument/PacketBuilders.h"
#include "TestMethods.h"
#include "instrument/RunWalk.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestro;
using namespace kestro::test;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Start -1.0 V and end 0.2 V give codes 2731 and -546, and the step is negative because codes
// invert the potential's sign. 297 points fits (2731 + 546) / 11 = 297.9 truncated.
TEST(SweepParams, DctExample) {
    TMethodRec m = SweepMethod(Technique::DCT, -1.0f, 0.2f, 100);
    SweepParams p = ComputeSweepParams(m, 0, false);
    EXPECT_EQ(p.command, 0x90);
    EXPECT_EQ(p.StartCode, 2731);
    EXPECT_EQ(p.EndCode, -546);
    EXPECT_EQ(p.StepCode, -11);
    EXPECT_EQ(p.NPoints, 297);
    EXPECT_EQ(p.Dly, 20);
    EXPECT_EQ(p.Tx, 20);
    // The reverse pass swaps the potentials and so the sign of the step.
    SweepParams r = ComputeSweepParams(m, 0, true);
    EXPECT_EQ(r.StartCode, -546);
    EXPECT_EQ(r.EndCode, 2731);
    EXPECT_EQ(r.StepCode, 11);
    EXPECT_EQ(r.NPoints, 297);
}

// Square wave takes its step from scan rate over frequency, so 100 mV/s at 25 Hz gives 4 mV, code
// 11. StepAmp 20 mV becomes code 55. Dly and Tx are 0 at 25 Hz, but Dly rises to 30 at 10 Hz.
TEST(SweepParams, SquareWaveDelayAndTx) {
    TMethodRec m = SweepMethod(Technique::SQW, -1.2f, 0.0f, 100);
    m.Sweeps[0].TimeFreq = 25;
    m.Sweeps[0].StepAmp = 20;
    SweepParams p = ComputeSweepParams(m, 0, false);
    EXPECT_EQ(p.Dly, 0);
    EXPECT_EQ(p.Tx, 0);
    EXPECT_EQ(p.command, 0x89);
    EXPECT_EQ(p.EpCode, -55);   // 20 mV, negated with the step
    EXPECT_EQ(p.StepCode, -11); // W / F = 4 mV
    m.Sweeps[0].TimeFreq = 10;
    EXPECT_EQ(ComputeSweepParams(m, 0, false).Dly, 30);
}

// Dly stays 0 and Tx is raised to 1 when the computed value falls below it. StepAmp 2 mV gives
// code 5 and PulseAmp 25 mV gives 68, both negated for this rising sweep.
TEST(SweepParams, DifferentialPulseClampsDelayAndTx) {
    TMethodRec m = SweepMethod(Technique::DPP, -1.35f, 0.15f, 200);
    m.Sweeps[0].TimeFreq = 10; // pulse shorter than the integration time
    m.Sweeps[0].StepAmp = 2;
    m.Sweeps[0].PulseAmp = 25;
    SweepParams p = ComputeSweepParams(m, 0, false);
    EXPECT_EQ(p.Dly, 0);
    EXPECT_EQ(p.Tx, 1); // round(7500 / 819) - 0 - 2 * 20 < 1
    EXPECT_EQ(p.command, 0x88);
    EXPECT_EQ(p.StepCode, -5);
    EXPECT_EQ(p.EpCode, -68);
}

TEST(SweepParams, TastStepFromRateAndPeriod) {
    TMethodRec m = SweepMethod(Technique::TAST, -1.0f, 0.0f, 50);
    m.Sweeps[0].TimeFreq = 30;
    SweepParams p = ComputeSweepParams(m, 0, false);
    // period ((30 + 20) div 20 + 1) * 20 = 60 ms; step = round(3 * 50 * 20 / 1000) = 3 mV
    EXPECT_EQ(p.StepCode, -8);
    EXPECT_EQ(p.Dly, 30);
    // 341 points fits 2731 / 8 truncated, from -1.0 V down to code 0.
    EXPECT_EQ(p.NPoints, 341);
    EXPECT_EQ(p.Tx, 9); // round(20000 / 341) - 30 - 20
    EXPECT_EQ(p.command, 0x87);
}

// Every case must throw SweepRefused. Equal start and end potentials leave no points for each of
// DCT, TAST and DPP. A zero scan rate, zero integration time or zero square-wave frequency is
// refused as well.
TEST(SweepParams, RefusesSweepsThatCannotBeSent) {
    struct Case {
        Technique t;
        float es, ee;
        int w, ti, freq;
    } cases[] = {
        {Technique::DCT, -0.5f, -0.5f, 100, 20, 0}, // no points
        {Technique::TAST, 0.1f, 0.1f, 100, 20, 10}, // no points
        {Technique::DPP, 0.1f, 0.1f, 100, 20, 40},  // no points
        {Technique::DCT, -1.0f, 0.0f, 0, 20, 0},    // zero scan rate
        {Technique::DCT, -1.0f, 0.0f, 100, 0, 0},   // zero integration time
        {Technique::SQW, -1.0f, 0.0f, 100, 20, 0},  // zero frequency
    };
    for (const auto& c : cases) {
        TMethodRec m = SweepMethod(c.t, c.es, c.ee, c.w, c.ti);
        m.Sweeps[0].TimeFreq = static_cast<std::uint8_t>(c.freq);
        m.Sweeps[0].StepAmp = 4;
        EXPECT_THROW(ComputeSweepParams(m, 0, false), SweepRefused) << static_cast<int>(c.t);
    }
    // The message is checked only if the call throws; it numbers the slot from 1, so index 0
    // appears as 1.
    try {
        ComputeSweepParams(SweepMethod(Technique::DCT, 0.3f, 0.3f, 100), 0, false);
    } catch (const SweepRefused& e) {
        EXPECT_EQ(std::string(e.what()), "Развёртка 1: начальный и конечный потенциалы дают 0 точек");
    }
}

// Potentials of ±1e38 must clamp to the ends of the code range, 8192 and -8191, and Tx must stay
// within one byte for every technique. A NaN start gives code 0, the same as getE(NaN).
TEST(SweepParams, DamagedPotentialsGiveClampedCodes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e38f;
    for (auto t : {Technique::DCT, Technique::TAST, Technique::DPP, Technique::SQW}) {
        TMethodRec m = SweepMethod(t, -huge, huge, 100);
        m.Sweeps[0].TimeFreq = 40;
        m.Sweeps[0].StepAmp = 4;
        SweepParams p = ComputeSweepParams(m, 0, false);
        EXPECT_EQ(p.StartCode, 8192);
        EXPECT_EQ(p.EndCode, -8191);
        EXPECT_GE(p.Tx, 0);
        EXPECT_LE(p.Tx, 255);
        m.Sweeps[0].Es = nan;
        m.Sweeps[0].Ee = 0.5f;
        EXPECT_EQ(ComputeSweepParams(m, 0, false).StartCode, 0);
    }
    EXPECT_EQ(getE(nan), 0);
}

// The count grows with the pause and shrinks with Ti + Dly + Tx. A long pause over a 1-unit period
// is held at 32767, the largest 16-bit value. The 167 here reappears as A7 00 in the hold packet
// below.
TEST(SweepParams, HoldPoints) {
    SweepParams p;
    p.Ti = 20;
    p.Dly = 20;
    p.Tx = 20;
    EXPECT_EQ(HoldPoints(p, 10), 167);
    p.Ti = 1;
    p.Dly = p.Tx = 0;
    EXPECT_EQ(HoldPoints(p, 999), 32767);
}

// Level 5 vibration maps to byte 40 through the shaker table. -1.4 V is code 3823 (0x0EEF), sent
// as EF 0E, followed by 60 as the duration. The 9 command bytes are each paced, giving 9 × 50 ms.
TEST(PacketBuilders, OnePotentialStageBytesAndLog) {
    TMethodRec m = TMethodRec::zeroed();
    m.Aux = 1;
    SetStage(m, 0, "Накопление", -1.4f, 60);
    m.Etaps[0].Vibr = 1;
    m.Etaps[0].VibrLevel = 5;
    ExtraSettings x;
    PacketScript s = StagePackets({m, x, false}, 0);
    EXPECT_EQ(s.commands(), (std::vector<Bytes>{{0x81, 0x35}, {0x97, 40}, {0x85, 0xEF, 0x0E, 0x3C, 0x00}}));
    EXPECT_EQ(s.logLines(), (Lines{"Пакет ячейки (1 байт): cmControl[$81]", "  Данные ячейки (1 байт): $35",
                                   "Пакет значения вибрации (1 байт): cmSetPWM[$97]", "  Данные пакета: $28",
                                   "Пакет 1-го потенциала (2 байта[Lo,Hi]): cmVTdo[$85]",
                                   "Данные потенциала 1: $EF, 0E", "Данные длительности: $3C, 00"}));
    EXPECT_EQ(s.durationMs(), 9 * 50);
}

// With a second potential the packet becomes $86, carrying both codes before the duration 20: -410
// for 0.15 V and 1365 for -0.5 V.
TEST(PacketBuilders, TwoPotentialStageWithGasAndUv) {
    TMethodRec m = TMethodRec::zeroed();
    SetStage(m, 0, "Очистка", 0.15f, 20);
    m.Etaps[0].E2 = -0.5f;
    m.Etaps[0].Gas = 1;
    m.Etaps[0].UV = 1;
    m.MeasScale = 1;
    ExtraSettings x;
    x.GasMode = kGasOzone;
    PacketScript s = StagePackets({m, x, false}, 0);
    auto cmds = s.commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0], (Bytes{0x81, 0xCF})); // UV, gas valve, high range, second gas output
    EXPECT_EQ(cmds[2], (Bytes{0x86, 0x66, 0xFE, 0x55, 0x05, 0x14, 0x00}));
    EXPECT_EQ(s.logLines()[4], "Пакет 2-х потенциалов (4 байта[2xLo,Hi]): cmV2Tdo[$86]");
    EXPECT_EQ(s.logLines()[6], "Данные потенциала 2: $55, 05");
}

// With vibration on, the preamble sends Ti, the shaker byte for level 9 (1) and the control byte.
// The $90 packet then carries start 2731, step -11, Tx, Dly and 297 points, 15 bytes in all.
TEST(PacketBuilders, DctSweepWithPreambleAndHold) {
    TMethodRec m = SweepMethod(Technique::DCT, -1.0f, 0.2f, 100);
    m.Aux = 1;
    m.Sweeps[0].Pause = 10;
    ExtraSettings x;
    x.SweepVibrOn = true;
    x.SweepVibrLevel = 9;
    SweepParams p;
    PacketScript s = SweepPackets({m, x, false}, 0, false, &p);
    EXPECT_EQ(s.commands(),
              (std::vector<Bytes>{
                  {0x84, 20}, {0x97, 1}, {0x81, 0x35}, {0x90, 0xAB, 0x0A, 0xF5, 0xFF, 20, 20, 0x29, 0x01}}));
    EXPECT_EQ(
        s.logLines(),
        (Lines{"-->Пакеты развёртки", "Пакет времени интегрирования (1 байт): cmSetTi[$84]",
               "  Данные времени интегрирования (1 байт): $14",
               "Пакет значения вибрации (1 байт): cmSetPWM[$97]", "  Данные пакета: $01",
               "Пакет ячейки (1 байт): cmControl[$81]", "  Данные ячейки (1 байт): $35",
               "Пакет развёртки (8 байт): cmANALdo[$90]", "  Данные развёртки: $AB, 0A",
               "Данные шага dE: $F5, FF", "Данные Tx: $14", "Данные Dly: $14", "Данные NPoints: $29, 01"}));
    // 500 + 100 ms of pauses and 15 paced bytes.
    EXPECT_EQ(s.durationMs(), 600 + 15 * 50);

    // The hold takes its timing and end code from the SweepParams that SweepPackets filled through
    // its last argument.
    PacketScript h = HoldPackets(m, p, HoldPoints(p, m.Sweeps[0].Pause));
    EXPECT_EQ(h.logLines(), Lines{"Останов потенциала"});
    // $90 holds with $87 at the end code, step 0, 167 points.
    EXPECT_EQ(h.commands(), (std::vector<Bytes>{{0x81, 0x15}, {0x87, 0xDE, 0xFD, 0, 0, 20, 20, 0xA7, 0x00}}));
}

// A pulse technique appends the pulse amplitude code -68 (BC FF) to the sweep packet and logs an
// extra line for it. The hold packet keeps the same $88 command and 11-byte length.
TEST(PacketBuilders, PulseSweepsCarryTheAmplitude) {
    TMethodRec m = SweepMethod(Technique::DPP, -1.35f, 0.15f, 40);
    m.Sweeps[0].TimeFreq = 40;
    m.Sweeps[0].StepAmp = 4;
    m.Sweeps[0].PulseAmp = 25;
    ExtraSettings x;
    SweepParams p;
    PacketScript s = SweepPackets({m, x, false}, 0, false, &p);
    auto cmds = s.commands();
    ASSERT_EQ(cmds.back().size(), 11u);
    EXPECT_EQ(cmds.back()[0], 0x88);
    EXPECT_EQ(cmds.back()[9], 0xBC); // -68
    EXPECT_EQ(cmds.back()[10], 0xFF);
    EXPECT_EQ(s.logLines().back(), "Дополнительные данные развёртки");
    PacketScript h = HoldPackets(m, p, 7);
    EXPECT_EQ(h.commands().back().size(), 11u);
    EXPECT_EQ(h.commands().back()[0], 0x88);
}

// LV sends a single constant-potential packet $95 with code 273 (0x0111) for -0.1 V. Its log line
// shows the potential in volts before the bytes.
TEST(PacketBuilders, Chronoamperometry) {
    TMethodRec m = SweepMethod(Technique::LV, -0.1f, 0.0f, 30);
    ExtraSettings x;
    PacketScript s = SweepPackets({m, x, false}, 0, false);
    EXPECT_EQ(s.commands(), (std::vector<Bytes>{{0x81, 0x05}, {0x95, 0x11, 0x01}}));
    EXPECT_EQ(s.logLines().back(), "  Данные развёртки: (-0.1), $11, 01");
    EXPECT_EQ(s.logLines()[3], "Пакет развертки (2 байта): cmVConst[$95]");
}

// 5.00 mA becomes the current code -1043 (ED FB), level 2 becomes shaker byte 0x34, and 120 is
// sent as 78 00. hexText writes each command on its own line.
TEST(PacketBuilders, PreparationPacket) {
    PrepareSettings p{1, 5.00, 120, 2, true, true};
    PacketScript s = PreparePackets(p, kGasNone, false);
    EXPECT_EQ(s.bytes(), (Bytes{0x81, 0x35, 0x97, 0x34, 0x8E, 0xED, 0xFB, 0x78, 0x00}));
    EXPECT_EQ(s.hexText(), "81 35\n97 34\n8E ED FB 78 00\n");
}

// WashE 0.05 V is code -137 (77 FF), and ozone sets the gas bit of the control byte (0x07). A
// non-zero WashVibr first sends the shaker byte, 49 for level 3, and sets the vibration bit
// (0x25). WashEndPackets turns vibration off and resets the device.
TEST(PacketBuilders, WashingWithAndWithoutVibration) {
    TMethodRec m = TMethodRec::zeroed();
    m.WashE = 0.05f;
    ExtraSettings x;
    x.WashTime = 30;
    x.WashVibr = 0;
    x.GasMode = kGasOzone;
    PacketScript s = WashPackets({m, x, false});
    EXPECT_EQ(s.commands(), (std::vector<Bytes>{{0x81, 0x07}, {0x94, 0x77, 0xFF, 30, 0}}));
    EXPECT_EQ(s.logLines().back(), "  Данные пакета ($): 77, FF, 1E, 00");
    EXPECT_EQ(s.logLines()[2], "Пакет отмывки (4 байта): cmCleaner[94]");
    x.WashVibr = 3;
    x.GasMode = kGasNone;
    PacketScript v = WashPackets({m, x, false});
    EXPECT_EQ(v.logLines()[0], "-- ВКЛЮЧЕНИЕ ВИБРАЦИИ --");
    EXPECT_EQ(v.commands()[0], (Bytes{0x97, 49}));
    EXPECT_EQ(v.commands()[1], (Bytes{0x81, 0x25}));
    PacketScript e = WashEndPackets({m, x, false});
    EXPECT_EQ(e.bytes(), (Bytes{0x81, 0x05, 0x80}));
    EXPECT_EQ(e.logLines()[0], "-- ВЫКЛЮЧЕНИЕ ВИБРАЦИИ --");
    EXPECT_EQ(e.logLines()[1], "Сброс прибора: cmReset[80]");
}

// Lid commands go out as Direct items with no log line and no pacing. The information request is
// logged and costs one byte pause.
TEST(PacketBuilders, ResetsAndDirectCommands) {
    EXPECT_EQ(StopPackets().bytes(), (Bytes{0x81, 0x05, 0x80}));
    EXPECT_EQ(StopPackets().logLines(), Lines{"Сброс прибора: cmReset[80]"});
    EXPECT_EQ(ReturnPackets().bytes(), (Bytes{0x81, 0x05}));
    EXPECT_EQ(ReturnPackets().logLines(), Lines{"Возврат в исходное состояние"});
    EXPECT_EQ(RunStartPackets().bytes(), (Bytes{0x81, 0x05, 0x80}));
    for (const auto& s : {LidUpPacket(), LidDownPacket()}) {
        EXPECT_TRUE(s.logLines().empty());
        EXPECT_EQ(s.durationMs(), 0);
        EXPECT_EQ(s.items().front().kind, TxItem::Kind::Direct);
    }
    EXPECT_EQ(LidUpPacket().bytes(), Bytes{0xA0});
    EXPECT_EQ(LidDownPacket().bytes(), Bytes{0xA2});
    // The information request is a command like the others: logged and paced.
    EXPECT_EQ(InfoPackets().bytes(), Bytes{0x93});
    EXPECT_EQ(InfoPackets().logLines(), Lines{"Запрос сведений о приборе: cmInfo[$93]"});
    EXPECT_EQ(InfoPackets().durationMs(), PacketScript::kBytePauseMs);
}
