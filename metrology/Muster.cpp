#include "KestroMet.h"

#include <cmath>

namespace {

// Halves to the even neighbour, in extended precision.
long double RoundHalfEven(long double x) {
    long double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5L) r = 2.0L * std::round(x / 2.0L);
    return r;
}

int32_t ToPercent(long double x) {
    long double r = RoundHalfEven(x);
    if (!(r > -2147483648.0L)) return INT32_MIN; // also NaN
    if (r > 2147483647.0L) return INT32_MAX;
    return static_cast<int32_t>(r);
}

} // namespace

// Intermediate values are long double (64-bit mantissa on x86); each output is stored as a
// double and later steps read the stored value, so the printed digits match the reference.
extern "C" void Muster(double x1, double x2, double x3, double c, double* xsr, double* sx, double* epsilon,
                       double* theta, double* ssum, double* k, double* delta, int32_t* er1, int32_t* er2) {
    using LD = long double;
    const LD kStudent = 4.3L;

    *xsr = static_cast<double>((static_cast<LD>(x1) + x2 + x3) / 3.0L);
    const LD m = *xsr;
    *sx = static_cast<double>(
        std::sqrt(((m - x1) * (m - x1) + (m - x2) * (m - x2) + (m - x3) * (m - x3)) / 6.0L));
    *theta = static_cast<double>(std::fabs(static_cast<LD>(c) - m));
    const LD th = *theta;
    const LD s = *sx;
    *ssum = static_cast<double>(std::sqrt(th * th / 3.0L + s * s));
    *epsilon = static_cast<double>(kStudent * s);
    const LD denom = std::sqrt(th * th / 3.0L) + s;
    // Three identical results equal to C have no spread and no bias: the coverage coefficient is
    // then 0/0. It is defined as 0, so the total error is 0 and every output stays finite.
    *k = denom == 0.0L ? 0.0 : static_cast<double>((static_cast<LD>(*epsilon) + th) / denom);
    *delta = static_cast<double>(static_cast<LD>(*k) * static_cast<LD>(*ssum));
    *er1 = ToPercent(static_cast<LD>(*delta) / c * 100.0L);
    *er2 = ToPercent(std::fabs(m - static_cast<LD>(c)) / c * 100.0L);
}
