#pragma once
// Value encodings of the instrument protocol: potential and step codes, the cell control byte,
// the shaker drive byte, the preparation current code, and hex text for the log.
#include "method/ExtraSettings.h"
#include "method/MethodRec.h"

#include <cstdint>
#include <string>

namespace kestro {

// Command bytes sent to the instrument.
enum Command : std::uint8_t {
    cmReset = 0x80,
    cmControl = 0x81,
    cmSetTi = 0x84,
    cmVTdo = 0x85,
    cmV2Tdo = 0x86,
    cmDCTdo = 0x87,
    cmDPNdo = 0x88,
    cmSQWdo = 0x89,
    cmPrepare = 0x8D, // + channel index 0..2
    cmANALdo = 0x90,
    cmInfo = 0x93,
    cmCleaner = 0x94,
    cmVConst = 0x95,
    cmSetPWM = 0x97,
    cmLidUp = 0xA0,
    cmLidDown = 0xA2,
};

// Frame markers sent by the instrument.
enum Marker : std::uint8_t {
    mkStage = 0xD2,
    mkSweepStart = 0xBE,
    mkPoint = 0x55,
    mkBase = 0xAA,
    mkSweepEnd = 0xBB,
};

// The control byte with everything off.
constexpr std::uint8_t kControlIdle = 0x05;

// Potential (V) -> code in units of 3/8192 V, sign inverted: round(-clamp(E*8192/3, -8192, 8191)).
int getE(float E);
// Step or pulse amplitude (mV) -> code in the same unit, clamped to -999..999.
int getStepE(int dE);

// Shaker drive byte for a vibration level: 65 - VibrLevelTable[L-1]. Levels below 1 send the
// level-1 byte and levels above 9 the level-9 byte: the table has no other entries.
std::uint8_t ShakerByte(int level);

// The caller's flags of the cell control byte.
struct ControlFlags {
    bool uv = false;
    bool vibration = false;
    bool gasValve = false;
    bool gasRequest = false; // bit 1 follows the gas mode rule
    bool threeElectrodes = false;
    int highRange = 0; // MeasScale: non-zero sets the high current range
};

// Bit 1 (second gas output) rule: the request is on and either ExpGas is off with ozone
// (GasMode 1), or ExpGas is on with GasMode 2.
std::uint8_t ControlByte(const ControlFlags& f, int gasMode, bool expGas);
// Stage mode of ControlDevice: the flags of stage slot k of the method.
ControlFlags StageControlFlags(const TMethodRec& m, int k);

// Electrode preparation current (mA) -> code, about -208.52 codes per mA.
int PrepareCurrentCode(double mA);

// "0A", "FF": at least two upper-case hex digits.
std::string Hex2(unsigned v);
// "Lo, Hi" of a 16-bit value, each byte as two hex digits.
std::string HexLoHi(int v);

} // namespace kestro
