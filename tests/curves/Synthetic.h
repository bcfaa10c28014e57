#pragma once
// Synthetic voltammograms with known peaks for the evaluation tests and benchmarks.
#include "curves/Curve.h"

#include <cmath>
#include <functional>
#include <vector>

namespace kestro::test {

struct GaussPeak {
    double E, height, sigma;
    double area() const { return height * sigma * std::sqrt(2 * M_PI); }
};

// n points from x0 to x1 (either direction): background(x) + the peaks.
inline void FillCurve(TCurve& c, double x0, double x1, int n, const std::function<double(double)>& background,
                      const std::vector<GaussPeak>& peaks) {
    for (int i = 0; i < n; ++i) {
        double x = x0 + (x1 - x0) * i / (n - 1);
        double y = background(x);
        for (const auto& p : peaks)
            y += p.height * std::exp(-(x - p.E) * (x - p.E) / (2 * p.sigma * p.sigma));
        c.AddPoint(false, {}, x, y);
    }
}

inline void SetWindow(TCurve& c, int slot, const char* name, double l, double r) {
    c.Peaks[slot].Name.set(name);
    c.Peaks[slot].LCrop = l;
    c.Peaks[slot].RCrop = r;
}

} // namespace kestro::test
