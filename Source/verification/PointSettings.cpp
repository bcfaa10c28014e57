/*
 * Maps a point number 1..3 to its fixed accumulation time and cadmium addition, and derives the
 * reference concentration from them. It also writes into the method and the channels the fields
 * that each registration kind needs.
 */
#include "PointSettings.h"

#include <array>
#include <stdexcept>

namespace kestro {
namespace {

// Each row is accumulation in s, addition volume in ml and addition concentration in mg/l. Point 1
// gives 10 × 0.01 / (1 × 10 × 1) = 0.01 mg/l, point 2 gives 0.001 and point 3 gives 0.00001.
constexpr std::array<PointSetting, kVerificationPoints> kSettings = {{
    {60, 0.01, 10},
    {30, 0.01, 1},
    {10, 0.01, 0.01},
}};

} // namespace

const PointSetting& SettingOf(int point) {
    if (point < 1 || point > kVerificationPoints) throw std::out_of_range("verification point 1..3");
    return kSettings[static_cast<std::size_t>(point - 1)];
}

double ReferenceConcentration(int point) {
    const PointSetting& s = SettingOf(point);
    return s.additionConc * s.additionVolume / (kVerificationVmnt * kVerificationValc * kVerificationMas);
}

void ApplyPointSettings(Experiment& e, int point, Kind kind) {
    const PointSetting& s = SettingOf(point);
    TMethodRec& m = e.method().CurMethod;
    auto setT = [&m](int slot, int seconds) {
        // Casts the seconds to the stage's own duration type.
        m.Etaps[static_cast<std::size_t>(slot)].T = static_cast<decltype(TEtapRec::T)>(seconds);
    };
    switch (kind) {
    case kBlank:
        setT(kPreparationStage, kPreparationBeforeBlank);
        setT(kAccumulationStage, s.accumulation);
        return;
    case kSample:
        setT(kPreparationStage, kPreparationOtherwise);
        for (int n = 1; n <= kChannelCount; ++n) {
            ChannelCalcData& d = e.channel(n).data;
            d.Dim.set(kVerificationDim);
            d.Valc = kVerificationValc;
            d.Vmnt = kVerificationVmnt;
            d.Mas = kVerificationMas;
        }
        return;
    case kAddition:
        setT(kPreparationStage, kPreparationOtherwise);
        for (int n = 1; n <= kChannelCount; ++n) {
            ChannelCalcData& d = e.channel(n).data;
            d.Vadd[0] = s.additionVolume;
            d.Cadd[0] = s.additionConc;
            // The second addition is zeroed so only the point's own addition counts.
            d.Vadd[1] = 0;
            d.Cadd[1] = 0;
        }
        return;
    case kStandard:
        // A standard, or any other kind, reaches the throw below.
        break;
    }
    throw std::invalid_argument("a verification point registers no standard");
}

} // namespace kestro
