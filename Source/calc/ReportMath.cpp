/*
 * Prepares the three channels for the results dialog. HasCalcData decides whether there is
 * anything to calculate; RefreshMeansForCalc then re-evaluates every mean curve. It also reapplies
 * BlankAsSample when it was in force.
 */
#include "ReportMath.h"

namespace kestro {

bool HasCalcData(const ChannelTrio& ch) {
    for (const ChannelSet* set : ch) {
        if (!set || !set->kindHasData(kSample)) continue;
        if (set->kindHasData(kAddition) || set->kindHasData(kStandard)) return true;
    }
    return false;
}

bool RefreshMeansForCalc(const ChannelTrio& ch) {
    // All three sets must be non-null here, because each is dereferenced directly.
    const ChannelSet& a = *ch[0];
    const TCurve& blank = a.curve(kBlank, 0);
    const TCurve& sample = a.curve(kSample, 0);
    // This is compared before the evaluation below, because that evaluation moves the blank's peak
    // away from the sample's.
    const bool blankAsSample =
        blank.Count() > 0 && sample.Count() > 0 && blank.Peaks[0].E == sample.Peaks[0].E;
    for (ChannelSet* set : ch) {
        const bool timeAxis = set->method().CurMethod.TimeScale != 0;
        for (Kind kind : kKinds) {
            TCurve& mean = set->curve(kind, 0);
            // A mean curve with fewer than two points keeps its old evaluation.
            if (mean.Count() < 2) continue; // nothing to evaluate on an empty mean curve
            if (timeAxis)
                mean.CalcCurveTimeScale();
            else
                mean.CalcCurve(false);
        }
    }
    if (blankAsSample) BlankAsSample(ch);
    return blankAsSample;
}

} // namespace kestro
