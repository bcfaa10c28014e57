#include "ResultsQuality.h"

#include <cmath>
#include <vector>

namespace kestro {
namespace {

double CurveNoise(const CurvePeaks& c, std::size_t slot, bool area) {
    return area ? c.noise * c.areaNoiseScale[slot] : c.noise;
}

// The signal of a kind as the calculation used it. Its uncertainty has two parts: the spread of
// its repetitions, and the reading of a peak from a noisy curve. A height is the largest distance
// of one point above a line through two others, so the curve's point noise enters it one-sidedly
// (a noisy blank reads high) and does not average out over repetitions; it is counted once, at
// the noise of the curve the value was read from (the mean curve, or the repetitions).
Estimate Signal(const ChannelCalcData& d, const ChannelPeaks& peaks, Kind kind, int slot, const QualityOptions& o,
                bool meanCurve, double singleRsd) {
    const auto k = static_cast<std::size_t>(kind), j = static_cast<std::size_t>(slot);
    const double value = o.area && !o.iron ? d.Qmean[k][j] : d.Imean[k][j];
    std::vector<double> reps;
    double reading = 0;
    if (!o.iron && peaks.hasKind(kind)) {
        double sq = 0;
        for (int r = 1; r < kCurveSlots; ++r) {
            const CurvePeaks& c = peaks.curves[k][static_cast<std::size_t>(r)];
            if (!c.usable()) continue;
            reps.push_back(o.area ? c.Q[j] : c.I[j]);
            sq += CurveNoise(c, j, o.area) * CurveNoise(c, j, o.area);
        }
        if (meanCurve)
            reading = CurveNoise(peaks.curves[k][0], j, o.area);
        else if (!reps.empty())
            reading = std::sqrt(sq / static_cast<double>(reps.size()));
    }
    Estimate e = SignalEstimate(value, reps, singleRsd);
    e.u = std::hypot(e.u, reading);
    return e;
}

// The noise of one signal: the blank's spread, else the sample's baseline noise.
std::optional<std::pair<double, bool>> SignalNoise(const ChannelPeaks& peaks, int slot, bool area) {
    const auto j = static_cast<std::size_t>(slot);
    if (peaks.hasKind(kBlank)) {
        std::vector<double> blank;
        for (int r = 1; r < kCurveSlots; ++r) {
            const CurvePeaks& c = peaks.curves[kBlank][static_cast<std::size_t>(r)];
            if (c.usable()) blank.push_back(area ? c.Q[j] : c.I[j]);
        }
        if (auto s = BlankSpread(blank)) return std::pair{*s, true};
    }
    double sq = 0;
    int n = 0;
    for (int r = 1; r < kCurveSlots; ++r) {
        const CurvePeaks& c = peaks.curves[kSample][static_cast<std::size_t>(r)];
        if (!c.usable() || !(c.noise > 0)) continue;
        const double s = area ? c.noise * c.areaNoiseScale[j] : c.noise;
        sq += s * s;
        ++n;
    }
    if (n == 0 || !(sq > 0)) return std::nullopt;
    return std::pair{std::sqrt(sq / n), false};
}

} // namespace

double SingleSignalRsd(const RepeatabilityRow* row, double result, const UncertaintySettings& s) {
    if (row && result > 0) {
        const double r = RepeatabilityTable::limitsFor(*row, result).rPercent;
        if (r > 0 && std::isfinite(r)) return r / kRepeatabilityLimitFactor / 100;
    }
    return s.singleSignalPercent / 100;
}

ChannelQuality ChannelElementQuality(const ChannelCalcData& d, const ChannelPeaks& peaks, int slot,
                                     const QualityOptions& o, const UncertaintySettings& s, double singleRsd) {
    const auto j = static_cast<std::size_t>(slot);
    const int M = o.iron ? 1 : o.method;
    ConcentrationInputs in;
    in.method = M;
    in.blank = o.iron || o.blank;
    in.sample = Signal(d, peaks, kSample, slot, o, o.meanCurves, singleRsd);
    in.blankSignal = Signal(d, peaks, kBlank, slot, o, o.meanCurves, singleRsd);
    in.reference = Signal(d, peaks, M == 1 ? kAddition : kStandard, slot, o, o.meanCurves, singleRsd);
    const double c = M == 1 ? d.Cadd[j] : d.Cstd[j];
    const double v = M == 1 ? d.Vadd[j] : d.Vstd;
    in.concentration = {c, FromExpanded(c, M == 1 ? s.additionConcPercent : s.standardConcPercent)};
    in.volume = {v, FromTolerance(v, M == 1 ? s.additionVolumePercent : s.standardVolumePercent)};
    in.mineralisate = {d.Vmnt, FromTolerance(d.Vmnt, s.mineralisatePercent)};
    in.aliquot = {d.Valc, FromTolerance(d.Valc, s.aliquotPercent)};
    in.mass = {d.Mas, FromTolerance(d.Mas, s.massPercent)};

    ChannelQuality q;
    q.u = PropagateConcentration(in);
    if (!o.iron)
        if (auto f = ConcentrationPerSignal(in))
            if (auto noise = SignalNoise(peaks, slot, o.area))
                q.limits = LimitsFromNoise(noise->first, *f, noise->second);
    q.belowLoq = q.u && q.limits && q.u->cx < q.limits->loq;
    return q;
}

} // namespace kestro
