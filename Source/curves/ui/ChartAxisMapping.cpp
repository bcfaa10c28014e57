/*
 * Converts between QCustomPlot axis values and integer pixel positions for marker placement.
 */
#include "ChartAxisMapping.h"

#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace kestro {

double ChartAxisMapping::minimum() const {
    return axis_->range().lower;
}
double ChartAxisMapping::maximum() const {
    return axis_->range().upper;
}
int ChartAxisMapping::calcPosValue(double value) const {
    // A NaN or infinite value maps to the axis rectangle's left edge.
    if (!std::isfinite(value)) return axis_->axisRect()->left();
    double px = axis_->coordToPixel(value);
    // A crop far outside the axis stays representable.
    px = std::clamp(px, -1e9, 1e9);
    return static_cast<int>(std::lround(px));
}
double ChartAxisMapping::calcPosPoint(int pixel) const {
    return axis_->pixelToCoord(pixel);
}

} // namespace kestro
