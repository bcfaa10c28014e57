/*
 * Picks, from curves sampled on one grid, the pair that agree best over a window set by the
 * potentials, optionally after shifting one of them by up to four points. AlignmentShift finds
 * that shift with Misfit, a weighted mismatch of two curves offset by t points. SelCurve then
 * scores each pair by the mean percent deviation from their midpoint and keeps the lowest, giving
 * pair numbers from 1.
 */
#include "CurveSelection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestro {

namespace {

// Values outside a curve take its nearest end point.
double At(const std::vector<double>& c, long i) {
    if (c.empty()) return 0.0;
    return c[std::clamp<long>(i, 0, static_cast<long>(c.size()) - 1)];
}

double Misfit(const std::vector<double>& u, const std::vector<double>& v, long i0, long s, long t) {
    long count = s - t + 1;
    // When t exceeds s there are no points to compare, so infinity keeps that shift from winning.
    if (count <= 0) return std::numeric_limits<double>::infinity();
    double sum = 0;
    for (long k = 0; k <= s - t; ++k) {
        double a = At(u, i0 + t + k), b = At(v, i0 + k);
        double m = (a + b) / 2;
        sum += m * m * std::fabs(a - b);
    }
    return 1000 * sum / count;
}

} // namespace

int AlignmentShift(const std::vector<double>& p, const std::vector<double>& q, long i0, long s) {
    // m[0..4] hold q ahead of p by 5 down to 1 and m[5..10] hold p ahead of q by 0 to 5, so a = 5
    // - pos: a minimum at m[2] gives a = 3.
    double m[11];
    for (int t = 5; t >= 1; --t)
        m[5 - t] = Misfit(q, p, i0, s, t);
    for (int t = 0; t <= 5; ++t)
        m[5 + t] = Misfit(p, q, i0, s, t);
    int pos = static_cast<int>(std::min_element(m, m + 11) - m);
    int a = 5 - pos;
    // A best shift at the ±5 limit counts as none; min_element keeps the first of equal minima.
    return (a == 5 || a == -5) ? 0 : a;
}

CurvePair SelCurve(const std::vector<double>& grid, const std::vector<std::vector<double>>& curves,
                   const std::vector<double>& potentials, bool align) {
    CurvePair r;
    const int n = static_cast<int>(curves.size());
    if (n == 0) return r;
    r.chosen = true;
    if (n <= 2) {
        r.first = r.second = n;
        return r;
    }
    const long N = static_cast<long>(grid.size());
    long i0 = 0, i1 = N > 0 ? N - 1 : 0;
    double span = N > 0 ? grid.back() - grid.front() : 0.0;
    if (!potentials.empty() && span != 0 && std::isfinite(span)) {
        auto [mn, mx] = std::minmax_element(potentials.begin(), potentials.end());
        double lo = *mn - 0.2, hi = *mx + 0.2;
        // The index is the potential's fraction of the span times N: on a grid 0..10 with N = 101,
        // 2.5 gives trunc(25.25) = 25.
        auto idx = [&](double v) {
            double f = std::trunc((v - grid.front()) / span * N);
            return static_cast<long>(std::clamp(f, -1e9, 1e9));
        };
        i0 = idx(lo);
        i1 = idx(hi);
        if (i1 < i0) std::swap(i0, i1);
    }
    const long s = i1 - i0;

    double total = 0, best = 0;
    int pairs = 0;
    // Pairs start at curve 2, so with n >= 3 there is at least the pair (2, 3) and pairs is never
    // zero at the division.
    for (int p = 2; p <= n; ++p)
        for (int q = p + 1; q <= n; ++q) {
            const auto& P = curves[p - 1];
            const auto& Q = curves[q - 1];
            int a = align ? AlignmentShift(P, Q, i0, s) : 0;
            std::vector<double> A(s + 1), M(s + 1);
            double maxM = -std::numeric_limits<double>::infinity();
            for (long k = 0; k <= s; ++k) {
                A[k] = At(P, i0 - a + k);
                M[k] = (A[k] + At(Q, i0 + k)) / 2;
                maxM = std::max(maxM, M[k]);
            }
            double sum = 0;
            if (maxM != 0)
                for (long k = 0; k <= s; ++k)
                    sum += M[k] <= 0 ? 100.0 : std::fabs((M[k] - A[k]) / M[k]) * 100;
            double dep = std::fabs(sum / (s + 1));
            total += dep;
            if (pairs == 0 || dep < best) {
                best = dep;
                r.first = p;
                r.second = q;
            }
            ++pairs;
        }
    r.error = total / pairs;
    return r;
}

} // namespace kestro
