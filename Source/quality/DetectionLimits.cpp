/*
 * Turns a noise estimate into detection and quantification limits. BlankSpread and BaselineNoise
 * each supply an s from different data, and LimitsFromNoise scales that s by the concentration one
 * unit of signal stands for.
 */
#include "DetectionLimits.h"

#include "common/SampleStatistics.h"

#include <algorithm>
#include <cmath>

namespace kestro {

std::optional<DetectionLimits> LimitsFromNoise(double s, double concentrationPerSignal, bool fromBlank) {
    if (!std::isfinite(s) || !(s > 0) || !std::isfinite(concentrationPerSignal) ||
        !(concentrationPerSignal > 0))
        return std::nullopt;
    DetectionLimits l;
    l.s = s;
    // For example, s = 0.2 with 0.5 per unit of signal gives a lod of 0.3 and a loq of 1.
    l.lod = 3 * s * concentrationPerSignal;
    l.loq = 10 * s * concentrationPerSignal;
    l.fromBlank = fromBlank;
    // Only loq is checked: with the same positive inputs it is the larger of the two and overflows
    // first.
    if (!std::isfinite(l.loq)) return std::nullopt;
    return l;
}

std::optional<double> BlankSpread(const std::vector<double>& v) {
    if (v.size() < 2) return std::nullopt;
    const double s = SampleMeanDeviation(v).deviation;
    if (!std::isfinite(s) || !(s > 0)) return std::nullopt;
    return s;
}

double BaselineNoise(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<std::pair<double, double>>& windows) {
    const std::size_t n = std::min(x.size(), y.size());
    // A point counts only if both its coordinates are finite and its x lies in no window. A window
    // given as (right, left) works the same way.
    auto outside = [&](std::size_t i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
        for (const auto& [l, r] : windows)
            if (x[i] >= std::min(l, r) && x[i] <= std::max(l, r)) return false;
        return true;
    };
    std::vector<double> d;
    double step = 0;
    // Each second difference needs three consecutive points all outside the windows, so a window
    // also removes the differences that straddle its edges.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (!outside(i - 1) || !outside(i) || !outside(i + 1)) continue;
        d.push_back(std::fabs(y[i - 1] - 2 * y[i] + y[i + 1]));
        const double diff = std::fabs(y[i + 1] - y[i]);
        // step ends up as the smallest nonzero difference between neighbouring readings used,
        // taken as the converter's resolution.
        if (diff > 0 && (step == 0 || diff < step)) step = diff;
    }
    if (d.size() < 6) return 0;
    // nth_element puts the median at mid without a full sort; for an even count this is the upper
    // of the two middle values.
    auto mid = d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2);
    std::nth_element(d.begin(), mid, d.end());
    // For independent noise σ the second difference has the deviation σ√6; the median of its
    // absolute value is 0.6745 of that.
    const double sigma = *mid / 0.6744897501960817 / std::sqrt(6.0);
    // For example, a median of 0.5 gives σ ≈ 0.5 / 0.6745 / 2.449 ≈ 0.30. With a step of 2, the
    // floor 2 / √12 ≈ 0.58 wins.
    return std::max(sigma, step / std::sqrt(12.0));
}

} // namespace kestro
