#pragma once
// The bottom axis of a channel chart as the markers see it: pixel X in the chart's (and the
// marker strip's) coordinates. The strip sits right above the chart with the same left edge.
#include "curves/AxisMapping.h"

class QCPAxis;

namespace kestro {

class ChartAxisMapping : public AxisMapping {
public:
    // Marker rows: the top row at 1, the staggered row (offset 14) at 11 in a 21-pixel strip.
    static constexpr int kStripPlotTop = 7;

    explicit ChartAxisMapping(QCPAxis* axis) : axis_(axis) {}
    double minimum() const override;
    double maximum() const override;
    int calcPosValue(double value) const override;
    double calcPosPoint(int pixel) const override;
    int plotTop() const override { return kStripPlotTop; }
    int plotBottom() const override { return kStripPlotTop + 14; }

private:
    QCPAxis* axis_;
};

} // namespace kestro
