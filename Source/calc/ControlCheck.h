#pragma once
// The control check of the results dialog: the three channel results of the first element against
// the reference concentration of channel A's addition, through the verification statistics.
#include "curves/ChannelCalcData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestro {

struct ControlCheckResult {
    double Ck = 0;     // reference concentration
    bool done = false; // false: Ck not positive or a result cell is not a number
    double x1 = 0, x2 = 0, x3 = 0;
    std::array<double, 3> XX{};
    double Xsr = 0, Sx = 0, Epsilon = 0, Theta = 0, Ssum = 0, k = 0, Delta = 0;
    std::int32_t Er1 = 0, Er2 = 0;
    std::vector<std::string> memo; // the thirteen lines, empty when not done
    bool satisfactory() const { return done && Er1 <= 20; }
};

// Ck = Cadd[0] × Vadd[0] / (Vmnt × Valc × Mas) of channel A; resultTexts are the displayed results
// of the first element in channels A, B, C.
ControlCheckResult RunControlCheck(const ChannelCalcData& channelA,
                                   const std::array<std::string, 3>& resultTexts);

// The verdict line for a total error P in percent.
std::string ControlVerdict(std::int32_t er1);

} // namespace kestro
