#pragma once
// Detection and quantification limits: 3 s and 10 s of the signal noise, turned into the
// result's unit by the concentration one unit of net signal stands for (the sensitivity that
// the standard or the addition gives). s is the spread of the blank's repetitions, or, when
// there is no blank to take it from, the baseline noise of the sample's curves.
#include <optional>
#include <utility>
#include <vector>

namespace kestro {

struct DetectionLimits {
    double s = 0;   // signal noise used
    double lod = 0; // 3 s, in the result's unit
    double loq = 0; // 10 s
    bool fromBlank = false;
};

// Empty when s or the factor is not a positive finite number.
std::optional<DetectionLimits> LimitsFromNoise(double s, double concentrationPerSignal, bool fromBlank);

// The standard deviation of the blank's repetition signals; empty with fewer than two or when
// they do not differ at all (an exact simulation: there is no spread to take).
std::optional<double> BlankSpread(const std::vector<double>& repetitions);

// The noise of single points of a curve, estimated where it holds no peak: the second
// differences of the points outside every window [left, right], whose median absolute value is
// turned into a standard deviation (robust against the curvature of the residual current and the
// feet of peaks). Readings come in steps of the converter's resolution, so the noise is never
// taken below that of rounding to the smallest step seen (step / √12). 0 when fewer than six
// second differences lie outside the windows.
double BaselineNoise(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<std::pair<double, double>>& windows);

} // namespace kestro
