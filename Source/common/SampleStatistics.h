#pragma once
// The mean and the sample standard deviation (divisor n − 1) of a list of values, summed in
// extended precision.
#include <cmath>
#include <vector>

namespace kestro {

struct MeanDeviation {
    double mean = 0;
    double deviation = 0; // 0 for fewer than two values
};

inline MeanDeviation SampleMeanDeviation(const std::vector<double>& v) {
    if (v.empty()) return {};
    long double sum = 0;
    for (double x : v)
        sum += x;
    const long double mean = sum / static_cast<long double>(v.size());
    if (v.size() < 2) return {static_cast<double>(mean), 0};
    long double sq = 0;
    for (double x : v)
        sq += (mean - x) * (mean - x);
    return {static_cast<double>(mean), static_cast<double>(std::sqrt(sq / static_cast<long double>(v.size() - 1)))};
}

} // namespace kestro
