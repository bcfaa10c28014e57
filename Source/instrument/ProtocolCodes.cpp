/*
 * Converts method values into the integer codes and bytes of the instrument protocol, clamping
 * each to the range its field can carry, and formats bytes as hex for the log.
 */
#include "ProtocolCodes.h"

#include "common/Rounding.h"
#include "method/MethodConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestro {

int getE(float E) {
    // A damaged method file may hold a NaN; it is sent as 0 V rather than as an undefined code.
    if (std::isnan(E)) return 0;
    // Example: E = 1.5 V gives 4096, sent as -4096. E = 3 V clamps to 8191 and is sent as -8191.
    double c = std::clamp(static_cast<double>(E) * 8192.0 / 3.0, -8192.0, 8191.0);
    return static_cast<int>(RoundHalfEven(-c));
}

int getStepE(int dE) {
    // Example: dE = 100 mV gives 100*8192/3000 ≈ 273.07, rounded to 273.
    auto code = RoundHalfEven(dE * 8192.0 / 3000.0);
    return static_cast<int>(std::clamp<std::int64_t>(code, -999, 999));
}

std::uint8_t ShakerByte(int level) {
    // VibrLevelTable is indexed 0..8, so the level is clamped to 1..9 first.
    int l = std::clamp(level, 1, 9);
    return static_cast<std::uint8_t>(65 - VibrLevelTable[static_cast<std::size_t>(l - 1)]);
}

std::uint8_t ControlByte(const ControlFlags& f, int gasMode, bool expGas) {
    std::uint8_t b = kControlIdle;
    if (f.gasRequest && ((!expGas && gasMode == kGasOzone) || (expGas && gasMode == kGasNone))) b |= 0x02;
    if (f.highRange != 0) b |= 0x08;
    if (f.threeElectrodes) b |= 0x10;
    if (f.vibration) b |= 0x20;
    if (f.gasValve) b |= 0x40;
    if (f.uv) b |= 0x80;
    return b;
}

ControlFlags StageControlFlags(const TMethodRec& m, int k) {
    const TEtapRec& e = m.Etaps[k];
    ControlFlags f;
    f.uv = e.UV != 0;
    f.vibration = e.Vibr != 0;
    f.gasValve = e.Gas != 0;
    f.gasRequest = e.Gas != 0;
    f.threeElectrodes = m.Aux != 0;
    // highRange keeps the raw MeasScale value; ControlByte only tests whether it is non-zero.
    f.highRange = m.MeasScale;
    return f;
}

int PrepareCurrentCode(double mA) {
    // Example: 1 mA gives -8.4e-6*8192/3.3e-4 ≈ -208.52, rounded to -209.
    double code = RoundHalfEvenToDouble(-mA * 8.4e-6 * 8192.0 / 3.3e-4);
    return static_cast<int>(std::clamp(code, -32768.0, 32767.0));
}

std::string Hex2(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X", v);
    return buf;
}

std::string HexLoHi(int v) {
    // Examples: -1 gives "FF, FF"; 0x1234 gives "34, 12".
    auto u = static_cast<unsigned>(v) & 0xFFFFu;
    return Hex2(u & 0xFFu) + ", " + Hex2(u >> 8);
}

} // namespace kestro
