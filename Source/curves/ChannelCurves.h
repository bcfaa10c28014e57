#pragma once
// The recorded data of one channel: 40 curves (kind x repetition slot; slot 0 is the mean curve of
// the kind), the six peak markers, the evaluation context the curves share and the bottom-axis
// mapping the markers are placed with.
#include "AxisMapping.h"
#include "Curve.h"
#include "Marker.h"
#include "method/MethodConstants.h"

#include <array>
#include <memory>

namespace kestro {

constexpr int kRepSlots = 10; // 0 = mean curve, 1..9 repetitions

class ChannelCurves {
public:
    ChannelCurves();
    ChannelCurves(const ChannelCurves&) = delete;
    ChannelCurves& operator=(const ChannelCurves&) = delete;

    TCurve& curve(Kind kind, int slot) { return *curves_[kind][slot]; }
    const TCurve& curve(Kind kind, int slot) const { return *curves_[kind][slot]; }
    // nullptr for a tag outside the 4 x 10 curves.
    TCurve* curveByTag(int tag);
    std::array<TMarker, kPeakSlots>& markers() { return markers_; }
    const std::array<TMarker, kPeakSlots>& markers() const { return markers_; }
    CurveContext& context() { return ctx_; }

    // The chart supplies its bottom-axis mapping; without one the set uses its own linear one.
    void setAxisMapping(AxisMapping* m);
    const AxisMapping& axisMapping() const { return *mapping_; }

    // Any repetition of the kind holds points (the first one may have been skipped).
    bool kindHasData(Kind kind) const;
    void Clear(bool clearMarkers);

protected:
    // Copy (or take) the points of every curve of another set.
    void assignCurves(const ChannelCurves& other);
    void takeCurves(ChannelCurves& other);
    // Copy the other set's markers; each keeps this set's axis mapping.
    void assignMarkers(const ChannelCurves& other);
    // The range of the set's own mapping (used while no chart supplies one).
    void setOwnAxisRange(double min, double max) { ownMapping_.setRange(min, max); }

    CurveContext ctx_;
    std::array<std::array<std::unique_ptr<TCurve>, kRepSlots>, kKindCount> curves_;
    std::array<TMarker, kPeakSlots> markers_;

private:
    LinearAxisMapping ownMapping_{0, 1, 0, 1000, 21, 400};
    AxisMapping* mapping_ = &ownMapping_;
};

} // namespace kestro
