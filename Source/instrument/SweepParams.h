#pragma once
// The numbers of a sweep packet, computed from a sweep slot of the method.
#include "method/MethodRec.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kestro {

// A sweep whose parameters cannot give a valid packet (no points, a zero scan rate, ...).
class SweepRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SweepParams {
    Technique technique = Technique::DCT;
    std::uint8_t command = 0; // SweepCmd: $90, $87, $88, $89 or $95
    int StartCode = 0;
    int EndCode = 0;
    int StepCode = 0;
    int EpCode = 0;
    int Tx = 0;
    int Dly = 0;
    int NPoints = 0;
    std::uint8_t TiByte = 0;
    int Ti = 0;

    bool hasPulse() const { return command == 0x88 || command == 0x89; }
};

// Computes the packet of sweep slot `slot` (forward or reverse pass). Throws SweepRefused with the
// reason when the slot cannot be swept.
SweepParams ComputeSweepParams(const TMethodRec& m, int slot, bool reversePass);

// Points of the hold at the end potential: round(Pause * 1000 / (Ti + Dly + Tx)), kept within
// 0..32767 so that it fits the 16-bit field.
int HoldPoints(const SweepParams& p, int pauseSeconds);

} // namespace kestro
