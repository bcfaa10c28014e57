/*
 * Turns a channel's curve set into the plain per-kind, per-slot peak data that the calculation
 * reads, and counts the channel's visible markers. PeaksOf copies each curve's point count,
 * excluded flag and the peak heights and areas of every element slot. It estimates the noise only
 * for usable curves and keeps the mean curve's points of each kind. The noise comes from the
 * points outside the active peak windows, with an area factor for each active peak.
 */
#include "ChannelAdapter.h"

#include "quality/DetectionLimits.h"

#include <cmath>

namespace kestro {
namespace {

// The baseline noise of a curve and the area factor of each of its peak windows.
void EstimateNoise(const TCurve& c, CurvePeaks& out) {
    // The crop bounds of the active peaks mark the windows that BaselineNoise leaves out.
    std::vector<std::pair<double, double>> windows;
    for (const auto& p : c.Peaks)
        if (p.active()) windows.emplace_back(p.LCrop, p.RCrop);
    out.noise = BaselineNoise(c.Plot.x, c.Plot.y, windows);
    // x and y may differ in length, so only paired points are counted.
    const std::size_t n = std::min(c.Plot.x.size(), c.Plot.y.size());
    for (int j = 0; j < kPeakSlots; ++j) {
        const TPeakDataRec& p = c.Peaks[static_cast<std::size_t>(j)];
        if (!p.active()) continue;
        // The crop bounds may come in either order.
        const double lo = std::min(p.LCrop, p.RCrop), hi = std::max(p.LCrop, p.RCrop);
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (c.Plot.x[i] >= lo && c.Plot.x[i] <= hi) ++m;
        // With fewer than two points there is no spacing, so the factor stays 0. Example: a window
        // of 1.0..2.0 s holding 5 points gives 0.25 × √5 ≈ 0.559.
        if (m >= 2)
            out.areaNoiseScale[static_cast<std::size_t>(j)] =
                (hi - lo) / static_cast<double>(m - 1) * std::sqrt(static_cast<double>(m));
    }
}

} // namespace

ChannelPeaks PeaksOf(const ChannelSet& set) {
    ChannelPeaks p;
    for (Kind kind : kKinds) {
        for (int slot = 0; slot < kCurveSlots; ++slot) {
            const TCurve& c = set.curve(kind, slot);
            CurvePeaks& out = p.curves[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
            out.pointCount = c.Count();
            out.grayed = c.Grayed();
            for (int j = 0; j < kPeakSlots; ++j) {
                out.I[static_cast<std::size_t>(j)] = c.Peaks[static_cast<std::size_t>(j)].I;
                out.Q[static_cast<std::size_t>(j)] = c.Peaks[static_cast<std::size_t>(j)].Q;
            }
            if (out.usable()) EstimateNoise(c, out);
        }
        // The points of slot 0 are copied for each kind whether or not that curve is usable.
        const TCurve& mean = set.curve(kind, 0);
        p.meanPoints[static_cast<std::size_t>(kind)].x = mean.Plot.x;
        p.meanPoints[static_cast<std::size_t>(kind)].y = mean.Plot.y;
    }
    return p;
}

int VisibleMarkers(const ChannelSet& set) {
    int n = 0;
    for (const auto& m : set.markers())
        if (m.Visible) ++n;
    return n;
}

} // namespace kestro
