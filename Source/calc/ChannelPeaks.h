#pragma once
// What the calculation needs from the curves of one channel, independent of how curves are kept:
// per kind and slot (0 = mean curve, 1..9 = repetitions) the point count, the excluded flag and
// the peak heights and areas of the element slots. Chronoamperometry also needs the points of the
// mean curves.
#include "curves/PeakData.h"
#include "method/MethodConstants.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kestro {

constexpr int kCurveSlots = 10; // slot 0 is the mean curve of the kind

struct CurvePeaks {
    int pointCount = 0;
    bool grayed = false; // excluded by the analyst
    std::array<double, kPeakSlots> I{};
    std::array<double, kPeakSlots> Q{};
    // Noise of the curve's single points where it holds no peak, µA (0: not estimated), and per
    // element slot the factor that turns it into the noise of the peak area (point spacing ×
    // √points of the window).
    double noise = 0;
    std::array<double, kPeakSlots> areaNoiseScale{};

    bool usable() const { return pointCount > 0 && !grayed; }
};

struct CurvePoints {
    std::vector<double> x; // time, s
    std::vector<double> y; // current, µA
    int size() const { return static_cast<int>(std::min(x.size(), y.size())); }
};

struct ChannelPeaks {
    std::array<std::array<CurvePeaks, kCurveSlots>, 4> curves{}; // [kind][slot]
    std::array<CurvePoints, 4> meanPoints{};                     // [kind], mean curves (chronoamperometry)

    // A kind counts as recorded when any of its repetitions holds points (the first one may
    // have been skipped).
    bool hasKind(Kind kind) const {
        return std::any_of(curves[kind].begin() + 1, curves[kind].end(),
                           [](const CurvePeaks& c) { return c.pointCount > 0; });
    }
    // A recorded kind that still gives a signal: its mean curve has points and is not excluded
    // (meanCurve), or some repetition has points and is not excluded. A kind whose repetitions
    // are all excluded gives none.
    bool kindGivesSignal(Kind kind, bool meanCurve) const {
        if (!hasKind(kind)) return false;
        if (meanCurve) return curves[kind][0].usable();
        return std::any_of(curves[kind].begin() + 1, curves[kind].end(),
                           [](const CurvePeaks& c) { return c.usable(); });
    }
};

} // namespace kestro
