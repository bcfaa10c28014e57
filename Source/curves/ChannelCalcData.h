#pragma once
// The calculation data of one channel: the sample, standard and addition data entered by the
// analyst and the peak statistics and concentrations computed from the curves. The channel set
// owns one instance; it travels in the chart stream, the configuration file and the archive.
#include "PeakData.h"
#include "common/ShortString.h"

#include <array>

namespace kestro {

struct ChannelCalcData {
    using PerSlot = std::array<double, kPeakSlots>;
    using PerKindSlot = std::array<PerSlot, 4>; // [kind 0..3][slot 0..5]

    // Sample data
    double Valc = 0;      // aliquot volume, ml
    double Vmnt = 0;      // mineralisate volume, ml
    double Mas = 0;       // sample volume (ml) or mass (g)
    ShortString<8> Dim{}; // result unit, "мг/л" or "мг/кг"
    // Standard data
    double Vstd = 0; // ml
    PerSlot Cstd{};  // mg/l per element slot
    // Addition data
    PerSlot Vadd{}; // ml per element slot
    PerSlot Cadd{}; // mg/l per element slot
    // Peak statistics and concentrations
    PerKindSlot Imean{};
    PerKindSlot Idev{};
    PerKindSlot Qmean{};
    PerKindSlot Qdev{};
    PerSlot Cx{};
};

} // namespace kestro
