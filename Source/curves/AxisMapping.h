#pragma once
// Maps values of the chart's bottom axis to pixels and back, so marker geometry can be computed
// (and tested) without a chart. The chart window supplies its own implementation.
#include <cmath>

namespace kestro {

class AxisMapping {
public:
    virtual ~AxisMapping() = default;
    virtual double minimum() const = 0;
    virtual double maximum() const = 0;
    virtual int calcPosValue(double value) const = 0; // pixel X of a value
    virtual double calcPosPoint(int pixel) const = 0; // value at a pixel X
    virtual int plotTop() const = 0;
    virtual int plotBottom() const = 0;
};

// A linear axis over a plot area [left, right] x [top, bottom] in pixels.
class LinearAxisMapping : public AxisMapping {
public:
    LinearAxisMapping(double min, double max, int left, int right, int top, int bottom)
        : min_(min), max_(max), left_(left), right_(right), top_(top), bottom_(bottom) {}
    void setRange(double min, double max) {
        min_ = min;
        max_ = max;
    }
    double minimum() const override { return min_; }
    double maximum() const override { return max_; }
    int calcPosValue(double v) const override {
        if (max_ == min_ || !std::isfinite(v)) return left_;
        double px = left_ + (v - min_) / (max_ - min_) * (right_ - left_);
        // Far-off values (a crop outside the axis) stay representable.
        if (px > 1e9) px = 1e9;
        if (px < -1e9) px = -1e9;
        return static_cast<int>(std::lround(px));
    }
    double calcPosPoint(int px) const override {
        if (right_ == left_) return min_;
        return min_ + (px - left_) * (max_ - min_) / (right_ - left_);
    }
    int plotTop() const override { return top_; }
    int plotBottom() const override { return bottom_; }

private:
    double min_, max_;
    int left_, right_, top_, bottom_;
};

} // namespace kestro
