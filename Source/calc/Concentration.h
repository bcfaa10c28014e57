#pragma once
// Concentrations of one channel from its signal means and its sample, standard and addition data.
#include "curves/ChannelCalcData.h"

#include <optional>

namespace kestro {

enum CalcMethod : int { kByStandard = 0, kByAddition = 1 };

// Cx of every element slot; slots from `markers` on get 0. A result whose denominator is not
// positive, or that would be negative, is 0. aMethod above 1 leaves Cx untouched; a negative one
// (no method chosen) gives 0 everywhere.
void CalcCx(ChannelCalcData& d, int markers, int aMethod, bool area, bool considerFone);

// The iron result (chronoamperometry, first element "Fe"): by addition, plateau currents, blank
// always subtracted. Empty when the sample and addition signals are equal or the result is not a
// finite number: such a result is not computed rather than shown as infinity.
std::optional<double> IronConcentration(const ChannelCalcData& d);

} // namespace kestro
