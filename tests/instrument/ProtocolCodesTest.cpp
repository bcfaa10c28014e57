/*
 * Pins the conversions between physical values and device codes. Potentials and steps become
 * clamped integer codes, and vibration levels become shaker bytes. Flags become the control byte,
 * preparation current becomes a 16-bit code, and values become hex text. Raw readings are
 * converted back to currents.
 */
#include "instrument/ProtocolCodes.h"
#include "instrument/Conversions.h"

#include <gtest/gtest.h>

using namespace kestro;

// The cases fit code = round(-E × 4096 / 1.5), clamped to -8191..8192. For example, -1.0 V gives
// 2730.7, which rounds to 2731.
TEST(ProtocolCodes, PotentialCodesClampAndInvertTheSign) {
    struct Case {
        float e;
        int code;
    } cases[] = {{0.0f, 0},     {1.5f, -4096}, {-1.5f, 4096}, {3.0f, -8191}, {-3.0f, 8192},
                 {-5.0f, 8192}, {5.0f, -8191}, {-1.0f, 2731}, {0.2f, -546}};
    for (auto c : cases)
        EXPECT_EQ(getE(c.e), c.code) << c.e;
}

// Steps fit round(mV × 4096 / 1500), clamped to ±999, so 4 mV gives 10.92, which rounds to 11.
// Unlike potentials, steps keep their sign.
TEST(ProtocolCodes, StepCodesRoundAndClamp) {
    struct Case {
        int mv, code;
    } cases[] = {{2, 5}, {4, 11}, {500, 999}, {-500, -999}, {0, 0}, {25, 68}};
    for (auto c : cases)
        EXPECT_EQ(getStepE(c.mv), c.code) << c.mv;
}

// Levels below 1 use the first table entry and levels above 9 use the last.
TEST(ProtocolCodes, ShakerBytesFollowTheTableAndClampOutsideIt) {
    const int expected[] = {55, 52, 49, 45, 40, 33, 25, 15, 1};
    for (int l = 1; l <= 9; ++l)
        EXPECT_EQ(ShakerByte(l), expected[l - 1]) << l;
    EXPECT_EQ(ShakerByte(0), 55);
    EXPECT_EQ(ShakerByte(-3), 55);
    EXPECT_EQ(ShakerByte(10), 1);
}

// With no flags the byte is 0x05. The gas bit 0x02 depends on GasMode and ExpGas together.
TEST(ProtocolCodes, ControlByteBits) {
    EXPECT_EQ(ControlByte({}, kGasNone, false), 0x05);
    ControlFlags all{true, true, true, false, true, 1};
    EXPECT_EQ(ControlByte(all, kGasNone, false), 0xFD);
    ControlFlags gas;
    gas.gasRequest = true;
    // Bit 1: ozone without ExpGas, or GasMode 2 with ExpGas; never without the request.
    EXPECT_EQ(ControlByte(gas, kGasOzone, false), 0x07);
    EXPECT_EQ(ControlByte(gas, kGasNone, false), 0x05);
    EXPECT_EQ(ControlByte(gas, kGasNitrogen, false), 0x05);
    EXPECT_EQ(ControlByte(gas, kGasNone, true), 0x07);
    EXPECT_EQ(ControlByte(gas, kGasOzone, true), 0x05);
    EXPECT_EQ(ControlByte({}, kGasOzone, false), 0x05);
}

TEST(ProtocolCodes, PreparationCurrentCode) {
    EXPECT_EQ(PrepareCurrentCode(5.0), -1043);
    EXPECT_EQ(PrepareCurrentCode(0.0), 0);
    EXPECT_EQ(PrepareCurrentCode(1e9), -32768); // kept within 16 bits
}

TEST(ProtocolCodes, HexHasTwoUpperCaseDigits) {
    EXPECT_EQ(Hex2(5), "05");
    EXPECT_EQ(Hex2(0xAB), "AB");
    EXPECT_EQ(HexLoHi(-1043), "ED, FB");
    EXPECT_EQ(HexLoHi(2731), "AB, 0A");
}

// Full scale shrinks as the last argument grows: code 4096 reads 0.75 at 20 and 0.375 at 40. Range
// 1 scales to 15 instead of 1.5.
TEST(Conversions, SweepCurrentFullScaleAndDifferencing) {
    EXPECT_DOUBLE_EQ(SweepCurrent(8192 / 2, 0, Technique::DCT, false, 0, 20), 0.75);
    EXPECT_DOUBLE_EQ(SweepCurrent(8191, 0, Technique::DCT, false, 1, 20), 8191 * 15.0 / 8192);
    EXPECT_DOUBLE_EQ(SweepCurrent(4096, 0, Technique::TAST, false, 0, 40), 0.375);
    // DPP: raw - base; SQW: base - raw; Invert negates.
    EXPECT_EQ(SweepReading(1000, 400, Technique::DPP, false), 600);
    EXPECT_EQ(SweepReading(1000, 400, Technique::SQW, false), -600);
    EXPECT_EQ(SweepReading(1000, 400, Technique::DPP, true), -600);
    EXPECT_EQ(SweepReading(1000, 400, Technique::DCT, false), 1000); // base unused
    // 16-bit arithmetic wraps.
    EXPECT_EQ(SweepReading(32767, -1, Technique::DPP, false), -32768);
    EXPECT_EQ(SweepReading(-32768, 0, Technique::DCT, true), -32768);
}

TEST(Conversions, StageAndPreparationCurrents) {
    EXPECT_DOUBLE_EQ(StageCurrent(16384, 1), 0.9 * 400);
    EXPECT_DOUBLE_EQ(StageCurrent(16384, 2), 0.85 * 400);
    EXPECT_DOUBLE_EQ(StageCurrent(-16384, 3), -0.8 * 400);
    // PrepareCurrent inverts PrepareCurrentCode up to rounding.
    EXPECT_NEAR(PrepareCurrent(-1043), 5.0018, 1e-4); // shown as 5.00 mA
    EXPECT_NEAR(PrepareCurrent(1), -0.0047956, 1e-7);
}
