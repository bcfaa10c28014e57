#pragma once
// Background lines and peak evaluation of one curve. Works directly on the curve's series.
// Points read outside the curve: the local slope counts them as (0, 0); every other read takes
// the nearest end point; writes outside the curve are dropped.
#include "Curve.h"

#include <memory>
#include <vector>

namespace kestro {

// Working arrays of one evaluation (running sums, slopes). They come from a per-thread pool and
// go back to it, so evaluating curve after curve allocates nothing once the pool has grown.
struct EvalScratch;
struct SmoothLine;
struct EvalScratchReturn {
    void operator()(EvalScratch* s) const;
};

class CurveEvaluator {
public:
    static constexpr int kHalfWindow = 6;

    explicit CurveEvaluator(TCurve& c);

    double X(long i) const { return n_ ? xs_[clampIndex(i, n_)] : 0.0; }
    // Stored value (display offset included).
    double Y(long i) const { return n_ ? ys_[clampIndex(i, n_)] : 0.0; }
    // Stored background value.
    double B(long i) const { return nf_ ? fy_[clampIndex(i, nf_)] : 0.0; }
    int N() const { return n_; }

    // Least-squares slope of (X, Y - offset) over the window around i.
    double slope(long i) const {
        if (i < 0 || i >= n_) return computeSlope(i);
        if (!slopes_) cacheSlopes();
        return slopes_[i];
    }
    double computeSlope(long i) const;
    // Straight background from a to b (b > a); point a is not written.
    void straightBackground(long a, long b);
    // Smooth background from a to b. Apply mode writes the background; test mode returns the
    // first point from c down to d where the line is above the right-end tangent or the curve,
    // -1 when none (and always -1 in apply mode).
    long smoothBackground(long a, long b, bool apply, long c = 0, long d = 0);
    // The test of smoothBackground as a yes/no answer: true when no point from c down to d lies
    // below the smooth line from a to b (or above it, see there), also when there is no line.
    // Only whether such a point exists matters, so the points are looked at outward from `hint`
    // (the point that failed last time, updated here): the candidate lines of one search are close
    // neighbours and usually fail at the same place, which keeps a search linear.
    bool smoothLineFits(long a, long b, long c, long d, long& hint);
    // The first right end k, from `from` down to `to`, whose smooth line from a fits over k - 6
    // down to a + 6 (smoothLineFits); -1 when none does.
    long firstFittingRightEnd(long a, long from, long to, long& hint);
    // Second of two consecutive points on or below the tangent at p, scanning f toward g.
    long tangentTest(long p, long f, long g) const;

    void evaluate(bool tuneCrops);
    void tuneBoundaries();
    void evaluateTimeScale();

private:
    static long clampIndex(long i, long n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }
    bool lineFits(const SmoothLine& line, long c, long d, long& hint) const;
    // Takes the point count and the series' arrays (their lengths do not change while the
    // curve is evaluated, only their values).
    void bindSeries();
    void setBackground(long i, double v) {
        if (i < 0 || i >= n_) return;
        if (i < nf_) fy_[i] = v;
        if (i < nd_) dy_[i] = ys_[i] - v + shift_;
    }
    void copyBackground(long from, long to);
    void reverseIfDescending();
    // The window of the slope at i (it may reach outside the curve) and its direct sum.
    void slopeWindow(long i, long& lo, long& hi) const;
    double windowSlope(long lo, long hi) const;
    // The points do not change during one evaluation, so the slopes are computed once.
    void cacheSlopes() const;
    // True when no window of this curve would take its slope from the running sums (see there).
    bool runningSumsNeverUsable() const;
    // Slopes from the running sums for the points first.. whose windows lie inside the curve, two
    // at a time; the points that need direct sums are noted. Returns the first point not done.
    long interiorSlopes(long first, long last, double epsN, double maxX2, double maxXY, double scaleTerm) const;
    // Direct window sums for the points first..last, whose windows lie inside the curve.
    void directSlopes(long first, long last, double* out) const;
    // The slopes of all points (a curve with points).
    const double* slopes() const {
        if (!slopes_) cacheSlopes();
        return slopes_;
    }
    int index(double x) const { return c_.GetIndex(x); }
    // index(x) when that lies in lo..hi (0 <= lo <= hi < N), otherwise -1; searches lo..hi only.
    long indexBetween(double x, long lo, long hi) const;

    TCurve& c_;
    int n_ = 0;
    double shift_;
    bool writeDiff_;
    const double* xs_ = nullptr; // Plot
    const double* ys_ = nullptr;
    double* fy_ = nullptr; // Fone values
    double* dy_ = nullptr; // Diff values
    long nf_ = 0;          // Fone points
    long nd_ = 0;          // Diff points written (none when the Diff series is a reverse branch)
    mutable std::unique_ptr<EvalScratch, EvalScratchReturn> scratch_;
    mutable const double* slopes_ = nullptr;
};

} // namespace kestro
