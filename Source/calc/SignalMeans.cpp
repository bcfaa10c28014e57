/*
 * Fills the signal means and deviations of one channel's ChannelCalcData from its peaks. CalcMeans
 * handles peak techniques, per kind and element slot, from the mean curve or the repetitions.
 * CalcMeansChrono averages plateau currents of the mean-curve points into slot 0.
 */
#include "SignalMeans.h"

#include "common/Rounding.h"
#include "common/SampleStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestro {
namespace {

// With a single value both the mean and the deviation are that value.
MeanDeviation Statistics(const std::vector<double>& v) {
    if (v.size() == 1) return {v[0], v[0]};
    return SampleMeanDeviation(v);
}

} // namespace

void CalcMeans(ChannelCalcData& d, const ChannelPeaks& peaks, int markers, bool useMeanCurve) {
    // The marker count is clamped to 0..kPeakSlots, so a negative or too large count never indexes
    // past the arrays.
    const int s = std::clamp(markers, 0, kPeakSlots);
    // Resetting first leaves a kind without peaks or usable curves at zero rather than at values
    // from an earlier calculation.
    for (Kind kind : kKinds)
        for (int b = 0; b < s; ++b)
            d.Imean[kind][b] = d.Idev[kind][b] = d.Qmean[kind][b] = d.Qdev[kind][b] = 0;

    for (Kind kind : kKinds) {
        if (!peaks.hasKind(kind)) continue;
        const auto& slots = peaks.curves[kind];
        for (int b = 0; b < s; ++b) {
            std::vector<double> heights, areas;
            // Curve slot 0 is the mean curve; slots 1..kCurveSlots-1 are the repetitions.
            if (useMeanCurve) {
                if (slots[0].usable()) {
                    heights.push_back(slots[0].I[b]);
                    areas.push_back(slots[0].Q[b]);
                }
            } else {
                for (int r = 1; r < kCurveSlots; ++r) {
                    if (!slots[r].usable()) continue;
                    heights.push_back(slots[r].I[b]);
                    areas.push_back(slots[r].Q[b]);
                }
            }
            // With no usable curve, the zeros from the reset stay.
            if (heights.empty()) continue;
            const MeanDeviation i = Statistics(heights), q = Statistics(areas);
            d.Imean[kind][b] = i.mean;
            d.Idev[kind][b] = i.deviation;
            d.Qmean[kind][b] = q.mean;
            d.Qdev[kind][b] = q.deviation;
        }
    }
}

bool CalcMeansChrono(ChannelCalcData& d, const ChannelPeaks& peaks) {
    const CurvePoints& blank = peaks.meanPoints[kBlank];
    // Only the points all three mean curves share are used.
    const int m =
        std::min({blank.size(), peaks.meanPoints[kSample].size(), peaks.meanPoints[kAddition].size()});
    if (m <= 0) return false;
    // The plateau starts 5 s into the curve; the points before it are the charging current.
    const double X = blank.x[static_cast<std::size_t>(m - 1)];
    // The index of 5 s assumes points spread evenly from 0 to X. For example, m = 101 and X = 20 s
    // give y = 25, so points 25..99 (n = 75) are averaged.
    const double y = static_cast<double>(m - 1) * 5.0 / X;
    int start;
    // A NaN, or a 5 s mark at or past the last point, gives start m-1 and so n = 0, which returns
    // false. A non-positive y starts at 0.
    if (std::isnan(y) || y >= m - 1)
        start = m - 1;
    else if (y <= 0)
        start = 0;
    else
        start = static_cast<int>(std::clamp<std::int64_t>(RoundHalfEven(y), 0, m - 1));
    const int n = m - start - 1; // the last common point is left out
    if (n <= 0) return false;
    for (Kind kind : {kBlank, kSample, kAddition}) {
        // long double keeps rounding small when many points are summed.
        long double sum = 0;
        const auto& ys = peaks.meanPoints[kind].y;
        for (int p = start; p < start + n; ++p)
            sum += ys[static_cast<std::size_t>(p)];
        // Only slot 0 of each of the three kinds is written; other slots keep their values.
        d.Imean[kind][0] = static_cast<double>(sum / n);
    }
    return true;
}

} // namespace kestro
