#include "ChannelAdapter.h"

namespace kestro {

ChannelPeaks PeaksOf(const ChannelSet& set) {
    ChannelPeaks p;
    for (int kind = 0; kind < 4; ++kind) {
        for (int slot = 0; slot < kCurveSlots; ++slot) {
            const TCurve& c = set.curve(kind, slot);
            CurvePeaks& out = p.curves[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
            out.pointCount = c.Count();
            out.grayed = c.Grayed();
            for (int j = 0; j < kPeakSlots; ++j) {
                out.I[static_cast<std::size_t>(j)] = c.Peaks[static_cast<std::size_t>(j)].I;
                out.Q[static_cast<std::size_t>(j)] = c.Peaks[static_cast<std::size_t>(j)].Q;
            }
        }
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
