#pragma once
// The one rounding rule of the program: to the nearest integer, halves to the even neighbour.
#include <cmath>
#include <cstdint>

namespace kestro {

inline double RoundHalfEvenToDouble(double x) {
    double r = std::round(x); // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

inline std::int64_t RoundHalfEven(double x) {
    return static_cast<std::int64_t>(RoundHalfEvenToDouble(x));
}

// Rounding of an extended-precision value (the statistics library works in long double).
inline long double RoundHalfEvenToLongDouble(long double x) {
    long double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5L) r = 2.0L * std::round(x / 2.0L);
    return r;
}

} // namespace kestro
