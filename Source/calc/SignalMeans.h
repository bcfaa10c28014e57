#pragma once
// Signal means of one channel (peak heights and areas per kind and element slot).
#include "ChannelPeaks.h"
#include "curves/ChannelCalcData.h"

namespace kestro {

// Usual techniques. Slots 0..markers-1 of every kind are reset and then filled from the kinds
// with a repetition that holds points: from the mean curve only when useMeanCurve, else from every
// usable repetition. Slots from `markers` on keep their values.
void CalcMeans(ChannelCalcData& d, const ChannelPeaks& peaks, int markers, bool useMeanCurve);

// Chronoamperometry: plateau currents of the blank, sample and addition mean curves into
// Imean[0|2|3][0]. Returns false (and changes nothing) when the curves are too short for a
// plateau or the blank curve has no positive time span.
bool CalcMeansChrono(ChannelCalcData& d, const ChannelPeaks& peaks);

} // namespace kestro
