#pragma once
// Background lines and peak evaluation of one curve. Works directly on the curve's series.
// Points read outside the curve: the local slope counts them as (0, 0); every other read takes
// the nearest end point; writes outside the curve are dropped.
#include "Curve.h"

#include <vector>

namespace kestro {

class CurveEvaluator {
public:
    static constexpr int kHalfWindow = 6;

    explicit CurveEvaluator(TCurve& c);

    double X(long i) const { return n_ ? c_.Plot.x[clampIndex(i, n_)] : 0.0; }
    // Stored value (display offset included).
    double Y(long i) const { return n_ ? c_.Plot.y[clampIndex(i, n_)] : 0.0; }
    // Stored background value.
    double B(long i) const {
        long nb = static_cast<long>(c_.Fone.count());
        return nb ? c_.Fone.y[clampIndex(i, nb)] : 0.0;
    }
    int N() const { return n_; }

    // Least-squares slope of (X, Y - offset) over the window around i.
    double slope(long i) const {
        if (i < 0 || i >= n_) return computeSlope(i);
        if (slopes_.empty()) cacheSlopes();
        return slopes_[i];
    }
    double computeSlope(long i) const;
    // Straight background from a to b (b > a); point a is not written.
    void straightBackground(long a, long b);
    // Smooth background from a to b. Apply mode writes the background; test mode returns the
    // first point from c down to d where the line is above the right-end tangent or the curve,
    // -1 when none (and always -1 in apply mode).
    long smoothBackground(long a, long b, bool apply, long c = 0, long d = 0);
    // Second of two consecutive points on or below the tangent at p, scanning f toward g.
    long tangentTest(long p, long f, long g) const;

    void evaluate(bool tuneCrops);
    void tuneBoundaries();
    void evaluateTimeScale();

private:
    static long clampIndex(long i, long n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }
    void setBackground(long i, double v);
    void copyBackground(long from, long to);
    void reverseIfDescending();
    // The points do not change during one evaluation, so the slopes are computed once.
    void cacheSlopes() const;
    int index(double x) const { return c_.GetIndex(x); }

    TCurve& c_;
    int n_;
    double shift_;
    bool writeDiff_;
    mutable std::vector<double> slopes_;
};

} // namespace kestro
