/*
 * Computes the concentration of each element slot of one channel, by standard or by addition, and
 * the single iron result from plateau currents. Results that cannot be formed come out as 0 or as
 * empty.
 */
#include "Concentration.h"

#include <algorithm>
#include <cmath>

namespace kestro {

void CalcCx(ChannelCalcData& d, int markers, int aMethod, bool area, bool considerFone) {
    if (aMethod > 1) return;
    if (aMethod < 0) { // neither standard nor addition chosen: nothing can be computed
        d.Cx.fill(0);
        return;
    }
    // Row 0 gives the blank and row 2 the sample. Index 2·aMethod+1 picks row 1 for method 0 and
    // row 3 for method 1.
    const auto& S = area ? d.Qmean : d.Imean;
    const double M = aMethod;
    const double F = considerFone ? 1.0 : 0.0;
    for (int i = 0; i < kPeakSlots; ++i) {
        if (i >= markers) {
            d.Cx[i] = 0;
            continue;
        }
        const double B = S[0][i] * F;
        const double R = S[2 * aMethod + 1][i]; // standard, or sample with addition
        const double X = S[2][i];
        // Because M is 0 or 1, K and W pick the standard's values (M=0: Cstd, Vstd) or the
        // addition's (M=1: Cadd, Vadd). D uses R − X for addition and R alone for standard.
        const double K = M * d.Cadd[i] - (M - 1) * d.Cstd[i];
        const double W = M * d.Vadd[i] - (M - 1) * d.Vstd;
        // Example with M=1, R=5, X=3, Valc=1, Mas=2: D = (5 − 3)·1·2 = 4.
        const double D = (R - M * X) * d.Valc * d.Mas;
        if (!(D > 0)) {
            d.Cx[i] = 0;
            continue;
        }
        const double cx = K * W * d.Vmnt * (X - B) / D;
        // NaN and infinity are also stored as 0.
        d.Cx[i] = std::isfinite(cx) && cx > 0 ? cx : 0;
    }
}

std::optional<double> IronConcentration(const ChannelCalcData& d) {
    const double sample = d.Imean[2][0], blank = d.Imean[0][0], addition = d.Imean[3][0];
    const double rise = addition - sample;
    // Equal sample and addition currents would divide by zero.
    if (rise == 0) return std::nullopt;
    const double c = (sample - blank) * (d.Cadd[0] * d.Vadd[0] * d.Vmnt / (d.Mas * d.Valc)) / rise;
    if (!std::isfinite(c)) return std::nullopt;
    return c;
}

} // namespace kestro
