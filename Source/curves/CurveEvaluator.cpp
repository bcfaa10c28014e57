#include "CurveEvaluator.h"
#include "TwoLanes.h"
#include "WindowSlopes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace kestro {

using namespace lanes;

struct EvalScratch {
    std::vector<double> px, py, pxy, pxx, slopes; // running sums
    std::vector<long> direct; // points whose slope is summed directly
};

namespace {

thread_local std::vector<std::unique_ptr<EvalScratch>> tScratchPool;

EvalScratch* TakeScratch() {
    if (tScratchPool.empty()) return new EvalScratch;
    EvalScratch* s = tScratchPool.back().release();
    tScratchPool.pop_back();
    return s;
}

} // namespace

// The smooth background line from a to b: L(x) = Ya + h*t + u*t^2 + v*t^m with t = x - Xa.
struct SmoothLine {
    double xa, ya, xb, yb, h, l, u, v;
    bool quintic;
    double at(double x) const {
        double t = x - xa;
        double t2 = t * t;
        // t^m for the two exponents in use, without the cost of pow().
        double tm = quintic ? t2 * t2 * t : t * std::sqrt(t);
        return ya + h * t + u * t2 + v * tm;
    }
    // Test mode: the line lies above the right-end tangent or above the curve at (x, y).
    bool failsAt(double x, double y) const {
        double val = at(x);
        return val > yb + l * (x - xb) || val > y;
    }
};

void EvalScratchReturn::operator()(EvalScratch* s) const {
    try {
        tScratchPool.emplace_back(s);
    } catch (const std::bad_alloc&) {
        delete s;
    }
}

CurveEvaluator::CurveEvaluator(TCurve& c)
    : c_(c), shift_(c.CurveShift()),
      // With a reverse branch the Diff series holds that branch: evaluation must not overwrite it.
      writeDiff_(!c.BackSweep()) {
    bindSeries();
}

void CurveEvaluator::bindSeries() {
    n_ = c_.Count();
    xs_ = c_.Plot.x.data();
    ys_ = c_.Plot.y.data();
    fy_ = c_.Fone.y.data();
    dy_ = c_.Diff.y.data();
    nf_ = static_cast<long>(c_.Fone.count());
    nd_ = writeDiff_ ? static_cast<long>(c_.Diff.count()) : 0;
}

void CurveEvaluator::slopeWindow(long i, long& lo, long& hi) const {
    const long w = kHalfWindow;
    lo = i - w;
    hi = i + w;
    if (lo < 1) {
        lo = 1;
        hi = w + 1;
    }
    if (hi > n_ - 1) {
        lo = n_ - 2 * w - 1;
        hi = n_ - w - 1;
    }
}

double CurveEvaluator::windowSlope(long lo, long hi) const {
    long cnt = hi - lo + 1;
    if (cnt <= 0) return 0.0;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (long k = lo; k <= hi; ++k) {
        if (k < 0 || k >= n_) continue; // a point outside the curve counts as (0, 0)
        double x = xs_[k];
        double y = ys_[k] - shift_;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    double den = cnt * sxx - sx * sx;
    if (den == 0) return 0.0;
    return (cnt * sxy - sx * sy) / den;
}

double CurveEvaluator::computeSlope(long i) const {
    long lo, hi;
    slopeWindow(i, lo, hi);
    return windowSlope(lo, hi);
}

long CurveEvaluator::indexBetween(double x, long lo, long hi) const {
    const double* xs = c_.Plot.x.data();
    // On rising X the first point at or right of x lies in lo..hi exactly when the point before lo
    // is left of x and point hi is not; past the last point (or on unordered X, or for a NaN) the
    // whole curve is searched as index() does.
    if (!c_.xAscending() || hi == n_ - 1 || x != x) {
        long k = index(x);
        return (k >= lo && k <= hi) ? k : -1;
    }
    if (xs[hi] < x || (lo > 0 && !(xs[lo - 1] < x))) return -1;
    // The first point of lo..hi that is not left of x (there is one: point hi). Start where x
    // lies between the X of lo and hi, then step to it: the points are close to evenly spaced.
    long k = lo;
    const double span = xs[hi] - xs[lo];
    if (span > 0 && x > xs[lo]) {
        const double f = (x - xs[lo]) / span * static_cast<double>(hi - lo);
        if (f >= static_cast<double>(hi - lo))
            k = hi;
        else if (f > 0)
            k = lo + static_cast<long>(f);
    }
    while (k > lo && !(xs[k - 1] < x))
        --k;
    while (xs[k] < x)
        ++k;
    return k;
}

void CurveEvaluator::copyBackground(long from, long to) {
    from = std::max<long>(from, 0);
    to = std::min<long>(to, n_ - 1);
    for (long i = from; i <= std::min(to, nf_ - 1); ++i)
        fy_[i] = ys_[i];
    for (long i = from; i <= std::min(to, nd_ - 1); ++i)
        dy_[i] = ys_[i] - ys_[i] + shift_;
}

void CurveEvaluator::straightBackground(long a, long b) {
    double xa = X(a), ya = Y(a), xb = X(b), yb = Y(b);
    if (xb == xa) return;
    double k = (yb - ya) / (xb - xa);
    const double shift = shift_;
    const long first = std::max<long>(a + 1, 0), last = std::min<long>(b, n_ - 1);
    auto value = [&](long i) {
        double v = ya + (xs_[i] - xa) * k;
        double yi = ys_[i];
        return yi < v ? yi : v;
    };
    if (last < nf_ && last < nd_ && c_.xAscending()) {
        // The usual case: the background and difference series are as long as the curve, and on
        // rising X no point right of a lies left of it. Two points at a time.
        const V2 xa2 = {xa, xa}, ya2 = {ya, ya}, k2 = {k, k}, shift2 = {shift, shift};
        long i = first;
        for (; i + 1 <= last; i += 2) {
            const V2 yi = LoadV2(ys_ + i);
            V2 v = ya2 + (LoadV2(xs_ + i) - xa2) * k2;
            v = yi < v ? yi : v;
            StoreV2(fy_ + i, v);
            StoreV2(dy_ + i, yi - v + shift2);
        }
        for (; i <= last; ++i) {
            double v = value(i);
            fy_[i] = v;
            dy_[i] = ys_[i] - v + shift;
        }
        return;
    }
    for (long i = first; i <= last; ++i) {
        if (xs_[i] < xa) continue;
        double v = value(i);
        if (i < nf_) fy_[i] = v;
        if (i < nd_) dy_[i] = ys_[i] - v + shift;
    }
}

namespace {
// False when there is no line (a window that does not run toward higher X: ln D is undefined
// below 0).
bool MakeSmoothLine(double h, double l, double xa, double ya, double xb, double yb, SmoothLine& out) {
    double D = xb - xa;
    if (!(D > 0)) return false;
    double m = (h > 0 && l > 0 && l > h) ? 5.0 : 1.5;
    double u = ((yb - ya) / D - h * (1 - 1 / m) - l / m) / (1 - 2 / m) / D;
    double v = (l - 2 * u * D - h) / m / std::exp((m - 1) * std::log(D));
    out = {xa, ya, xb, yb, h, l, u, v, m == 5.0};
    return true;
}
} // namespace

long CurveEvaluator::smoothBackground(long a, long b, bool apply, long c, long d) {
    SmoothLine line;
    if (!MakeSmoothLine(slope(a), slope(b), X(a), Y(a), X(b), Y(b), line)) return -1;
    if (apply) {
        const long nf = nf_;
        for (long i = std::min<long>(b, n_ - 1); i >= a + 1 && i >= 0; --i) {
            if (i >= nf) continue;
            double xi = xs_[i];
            if (xi - line.xa < 0) continue;
            double val = line.at(xi);
            double yi = ys_[i];
            if (yi < val) val = yi;
            setBackground(i, val);
        }
        return -1;
    }
    for (long i = c; i >= d; --i) {
        double xi = X(i);
        if (xi - line.xa < 0) continue;
        if (line.failsAt(xi, Y(i))) return i;
    }
    return -1;
}

bool CurveEvaluator::smoothLineFits(long a, long b, long c, long d, long& hint) {
    SmoothLine line;
    if (!MakeSmoothLine(slope(a), slope(b), X(a), Y(a), X(b), Y(b), line)) return true;
    return lineFits(line, c, d, hint);
}

long CurveEvaluator::firstFittingRightEnd(long a, long from, long to, long& hint) {
    // Two candidates at a time: their lines are independent, so the processor works on both at
    // once; the second one is thrown away when the first fits.
    SmoothLine l1, l2;
    const double h = slope(a), xa = X(a), ya = Y(a);
    for (long k = from; k >= to; k -= 2) {
        const bool two = k - 1 >= to;
        const bool has1 = MakeSmoothLine(h, slope(k), xa, ya, X(k), Y(k), l1);
        const bool has2 = two && MakeSmoothLine(h, slope(k - 1), xa, ya, X(k - 1), Y(k - 1), l2);
        if (!has1 || lineFits(l1, k - 6, a + 6, hint)) return k;
        if (two && (!has2 || lineFits(l2, k - 7, a + 6, hint))) return k - 1;
    }
    return -1;
}

namespace {
// Whether no point from c down to d fails, looked at outward from `hint` (updated to the point
// that failed).
template <class Fails>
bool SearchOutward(long c, long d, long& hint, Fails fails) {
    const long start = (hint >= d && hint <= c) ? hint : c;
    long up = start, down = start - 1;
    while (up <= c || down >= d) {
        if (up <= c) {
            if (fails(up)) {
                hint = up;
                return false;
            }
            ++up;
        }
        if (down >= d) {
            if (fails(down)) {
                hint = down;
                return false;
            }
            --down;
        }
    }
    return true;
}
} // namespace

bool CurveEvaluator::lineFits(const SmoothLine& line, long c, long d, long& hint) const {
    if (c < d) return true;
    // Inside the curve (the usual case) the points are read directly; X and Y take the nearest
    // end point for the rest.
    if (d >= 0 && c < n_) {
        const double* xs = xs_;
        const double* ys = ys_;
        return SearchOutward(c, d, hint, [&](long i) {
            const double xi = xs[i];
            return !(xi - line.xa < 0) && line.failsAt(xi, ys[i]);
        });
    }
    return SearchOutward(c, d, hint, [&](long i) {
        const double xi = X(i);
        return !(xi - line.xa < 0) && line.failsAt(xi, Y(i));
    });
}

long CurveEvaluator::tangentTest(long p, long f, long g) const {
    if (n_ == 0) return -1;
    p = std::clamp<long>(p, 0, n_ - 1);
    f = std::clamp<long>(f, 0, n_ - 1);
    g = std::clamp<long>(g, 0, n_ - 1);
    double yp = Y(p), xp = X(p), sp = slope(p);
    long dir = f < g ? 1 : -1;
    int counter = 2;
    for (long i = f; i != g; i += dir) {
        if (Y(i) <= yp + sp * (X(i) - xp)) {
            if (--counter == 0) return i;
        } else {
            counter = 2;
        }
    }
    return -1;
}

void CurveEvaluator::reverseIfDescending() {
    auto& xs = c_.Plot.x;
    if (xs.size() < 2) return;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        if (xs[i + 1] > xs[i]) return;
    long n = static_cast<long>(xs.size());
    bool diffMirrors = writeDiff_ && static_cast<long>(c_.Diff.count()) == n;
    for (long i = 0; i < n / 2; ++i) {
        long j = n - 1 - i;
        for (CurveSeries* s : {&c_.Plot, &c_.Fone, &c_.Diff}) {
            if (s == &c_.Diff && !diffMirrors) continue;
            if (!s->has(j)) continue;
            std::swap(s->x[i], s->x[j]);
            std::swap(s->y[i], s->y[j]);
        }
    }
    c_.markOrderChanged();
}

void CurveEvaluator::cacheSlopes() const {
    // Window sums from running sums: one pass instead of 13 points per slope. The points are
    // taken relative to the first one (the slope does not change), which keeps the sums small.
    // Where the running sums could lose more than about 1e-9 of the result (long or far-off
    // curves), the window is summed directly.
    if (!scratch_) scratch_.reset(TakeScratch());
    EvalScratch& s = *scratch_;
    const long n = n_;
    for (auto* v : {&s.px, &s.py, &s.pxy, &s.pxx})
        v->resize(static_cast<std::size_t>(n) + 1);
    s.slopes.resize(static_cast<std::size_t>(n));
    s.direct.clear();
    if (runningSumsNeverUsable()) {
        // Long curves: every window would be summed directly below, so skip the running sums.
        double* slopes = s.slopes.data();
        const long w = kHalfWindow;
        for (long i = 0; i <= w; ++i)
            slopes[i] = windowSlope(1, w + 1);
        for (long i = n - w; i < n; ++i)
            slopes[i] = windowSlope(n - 2 * w - 1, n - w - 1);
        directSlopes(w + 1, n - 1 - w, slopes);
        slopes_ = slopes;
        return;
    }
    // The running sums of the first k points in px[k], py[k], pxy[k], pxx[k], added in two lanes,
    // (x, y) and (x y, x x): each lane adds exactly as a single sum would, in the same order.
    double* px = s.px.data();
    double* py = s.py.data();
    double* pxy = s.pxy.data();
    double* pxx = s.pxx.data();
    double* slopes = s.slopes.data();
    const double* xs = c_.Plot.x.data();
    const double* ys = c_.Plot.y.data();
    const double shift = shift_;
    const double x0 = xs[0], y0 = ys[0] - shift;
    double maxX = 0, maxY = 0, minYv = 0, maxYv = 0;
    {
        V2 s1 = {0, 0}, s2 = {0, 0};
        px[0] = py[0] = pxy[0] = pxx[0] = 0.0;
        // (max |x|, max |y|), and min y, max y in the second lanes.
        V2 maxAbs = {0, 0}, low = {0, 0}, high = {0, 0};
        const V2 origin = {x0, y0}, shift2 = {0, shift};
        for (long k = 0; k < n; ++k) {
            const V2 p = V2{xs[k], ys[k]} - shift2 - origin; // x - 0 is x: the X lane is unchanged
            s1 += p;
            s2 += V2{p[0], p[0]} * V2{p[1], p[0]};
            px[k + 1] = s1[0];
            py[k + 1] = s1[1];
            pxy[k + 1] = s2[0];
            pxx[k + 1] = s2[1];
            maxAbs = MaxV2(AbsV2(p), maxAbs);
            low = MinV2(p, low);
            high = MaxV2(p, high);
        }
        maxX = maxAbs[0];
        maxY = maxAbs[1];
        minYv = low[1];
        maxYv = high[1];
    }
    const double eps = 2.3e-16;
    const double slopeScale = maxX > 0 ? (maxYv - minYv) / maxX : 0.0;
    const double epsN = eps * n, maxX2 = maxX * maxX, maxXY = maxX * maxY, scaleTerm = slopeScale + 1e-300;
    const long w = kHalfWindow;
    // The slope of point i from the running sums, or false when that would be ill-conditioned
    // (or X values are equal) and the window has to be summed directly.
    auto fromSums = [&](long i, long a, long b) {
        const double cnt = static_cast<double>(b - a + 1);
        double sx = px[b + 1] - px[a];
        double sy = py[b + 1] - py[a];
        double sxy = pxy[b + 1] - pxy[a];
        double sxx = pxx[b + 1] - pxx[a];
        double den = cnt * sxx - sx * sx;
        double denErr = epsN * cnt * maxX2 * 4;
        double numErr = epsN * cnt * maxXY * 4;
        if (!(den > 1e9 * denErr) || !(numErr < 1e-9 * den * scaleTerm)) return false;
        slopes[i] = (cnt * sxy - sx * sy) / den;
        return true;
    };
    // Points whose window is i - w .. i + w inside the curve; the rest (the ends, and every point
    // of a very short curve) take the general window rule.
    const long inFirst = w + 1, inLast = n - 1 - w;
    // The points near either end share one window: its direct sum is done once.
    long memoLo = 0, memoHi = -1;
    double memo = 0;
    auto edgeSlope = [&](long i) {
        long lo, hi;
        slopeWindow(i, lo, hi);
        if (lo != memoLo || hi != memoHi) {
            memoLo = lo;
            memoHi = hi;
            memo = windowSlope(lo, hi);
        }
        return memo;
    };
    for (long i = 0; i < n; ++i) {
        if (i == inFirst && inFirst <= inLast) {
            i = interiorSlopes(inFirst, inLast, epsN, maxX2, maxXY, scaleTerm);
            for (; i <= inLast; ++i)
                if (!fromSums(i, i - w, i + w)) s.direct.push_back(i);
            --i;
            continue;
        }
        slopes[i] = 0.0;
        long lo = i - w, hi = i + w;
        if (lo < 1) {
            lo = 1;
            hi = w + 1;
        }
        if (hi > n - 1) {
            lo = n - 2 * w - 1;
            hi = n - w - 1;
        }
        long a = std::max<long>(lo, 0), b = std::min<long>(hi, n - 1);
        if (hi - lo + 1 <= 0 || b < a) continue;
        if (a != lo || b != hi) {
            // A window reaching outside the curve (very short curves): points outside count as
            // (0, 0) in absolute terms, so sum it directly.
            slopes[i] = edgeSlope(i);
            continue;
        }
        if (!fromSums(i, a, b)) s.direct.push_back(i);
    }
    // The direct sums, a run of neighbouring points at a time where their windows lie inside the
    // curve (on long curves that is nearly every point).
    for (std::size_t k = 0; k < s.direct.size();) {
        const long first = s.direct[k];
        std::size_t e = k;
        while (e + 1 < s.direct.size() && s.direct[e + 1] == s.direct[e] + 1)
            ++e;
        const long last = s.direct[e];
        const long runFirst = std::max(first, inFirst), runLast = std::min(last, inLast);
        for (long i = first; i <= last; ++i)
            if (i < runFirst || i > runLast) slopes[i] = edgeSlope(i);
        if (runFirst <= runLast) directSlopes(runFirst, runLast, slopes);
        k = e + 1;
    }
    slopes_ = slopes;
}

bool CurveEvaluator::runningSumsNeverUsable() const {
    // cacheSlopes takes a window from the running sums only when its denominator exceeds
    // 1e9 * denErr. On rising X the denominator of a window of c points spanning r is at most
    // c^2 r^2, and the running sums of n points can be off from it by no more than about
    // c n^2 u maxX^2 (u the unit roundoff); bounded far more generously here. When even that
    // stays below the limit for every window, all of them go to the direct sums.
    const long n = n_, w = kHalfWindow;
    if (!c_.xAscending() || n < 2 * w + 3) return false;
    const double* xs = xs_;
    const double maxX = std::fabs(xs[n - 1] - xs[0]); // what the running-sum pass finds on rising X
    if (!std::isfinite(maxX)) return false;
    const double eps = 2.3e-16, u = 1.2e-16;
    const double nd = static_cast<double>(n);
    auto certain = [&](double cnt, double range) {
        const double denErr = eps * n * cnt * (maxX * maxX) * 4;
        const double spread = range + 4 * u * maxX;
        const double bound = cnt * cnt * spread * spread * (1 + 1e-9) + 16 * cnt * nd * nd * u * maxX * maxX +
                             16 * u * cnt * cnt * maxX * maxX;
        return bound < 1e9 * denErr * (1 - 1e-9);
    };
    const double edge = static_cast<double>(w + 1), full = static_cast<double>(2 * w + 1);
    if (!certain(edge, xs[w + 1] - xs[1]) || !certain(edge, xs[n - w - 1] - xs[n - 2 * w - 1])) return false;
    // The widest window, two windows at a time (a maximum does not depend on the order it is taken
    // in); a window whose width is not a number makes the answer false.
    V2 widest2 = {0, 0};
    M2 nan = {0, 0};
    long i = w + 1;
    for (; i + 1 <= n - 1 - w; i += 2) {
        const V2 r = LoadV2(xs + i + w) - LoadV2(xs + i - w);
        nan |= r != r;
        widest2 = MaxV2(r, widest2);
    }
    double widest = std::max(widest2[0], widest2[1]);
    for (; i <= n - 1 - w; ++i) {
        const double r = xs[i + w] - xs[i - w];
        if (r != r) return false;
        widest = std::max(widest, r);
    }
    if (nan[0] || nan[1]) return false;
    return certain(full, widest);
}

long CurveEvaluator::interiorSlopes(long first, long last, double epsN, double maxX2, double maxXY,
                                    double scaleTerm) const {
    // fromSums of cacheSlopes for two neighbouring points at once (one vector lane each, so each
    // rounds exactly as alone). All these windows hold 2w + 1 points, so the error bounds are the
    // same for all of them.
    EvalScratch& s = *scratch_;
    const double* px = s.px.data();
    const double* py = s.py.data();
    const double* pxy = s.pxy.data();
    const double* pxx = s.pxx.data();
    double* slopes = s.slopes.data();
    const long w = kHalfWindow;
    const double cnt1 = static_cast<double>(2 * w + 1);
    const double denErr = epsN * cnt1 * maxX2 * 4;
    const double numErr = epsN * cnt1 * maxXY * 4;
    const V2 cnt = {cnt1, cnt1}, denLimit = {1e9 * denErr, 1e9 * denErr}, numE = {numErr, numErr};
    const V2 small = {1e-9, 1e-9}, scale = {scaleTerm, scaleTerm};
    auto load = LoadV2;
    long i = first;
    for (; i + 1 <= last; i += 2) {
        const long a = i - w, b1 = i + w + 1;
        V2 sx = load(px + b1) - load(px + a);
        V2 sy = load(py + b1) - load(py + a);
        V2 sxy = load(pxy + b1) - load(pxy + a);
        V2 sxx = load(pxx + b1) - load(pxx + a);
        V2 den = cnt * sxx - sx * sx;
        M2 ok = (den > denLimit) & (numE < small * den * scale);
        V2 slope = (cnt * sxy - sx * sy) / den;
        for (long j = 0; j < 2; ++j) {
            if (ok[j])
                slopes[i + j] = slope[j];
            else
                s.direct.push_back(i + j);
        }
    }
    return i;
}

void CurveEvaluator::directSlopes(long first, long last, double* out) const {
    // The sums of computeSlope, term by term in the same order, several points at a time.
    DirectWindowSlopes(xs_, ys_, shift_, kHalfWindow, first, last, out);
}

void CurveEvaluator::evaluate(bool tuneCrops) {
    reverseIfDescending();
    bindSeries();
    if (n_ == 0) return;
    slopes_ = nullptr; // the points may have been reversed
    if (tuneCrops) tuneBoundaries();

    struct Interval {
        double l, r;
    };
    std::array<Interval, kPeakSlots> iv;
    std::size_t nIv = 0;
    bool merging = false;
    for (const auto& pk : c_.Peaks) {
        if (!pk.active()) continue;
        if (merging && nIv > 0 && pk.LCrop < iv[nIv - 1].r) {
            iv[nIv - 1].r = pk.RCrop;
            continue;
        }
        iv[nIv++] = {pk.LCrop, pk.RCrop};
        merging = true;
    }

    if (nIv == 0) {
        copyBackground(0, n_ - 1);
    } else {
        copyBackground(0, index(iv[0].l));
        for (std::size_t k = 0; k + 1 < nIv; ++k)
            copyBackground(index(iv[k].r), index(iv[k + 1].l));
        copyBackground(index(iv[nIv - 1].r), n_ - 1);
        for (std::size_t k = 0; k < nIv; ++k) {
            const Interval& w = iv[k];
            long a = index(w.l), b = index(w.r);
            if (b < a) continue;
            if (c_.CalcType() == 0)
                straightBackground(a, b);
            else
                smoothBackground(a, b, true);
        }
    }

    c_.PeakMarks.clear();
    for (auto& pk : c_.Peaks) {
        if (!pk.active()) continue;
        long a = index(pk.LCrop), b = index(pk.RCrop);
        if (b - a < 6) {
            pk.I = 0;
            pk.Q = 0;
            pk.E = X(a + (b - a) / 2);
            continue;
        }
        double delta = std::fabs(X(a) - X(a + 1));
        // The largest difference (the later of equal ones) and the area; a..b lies inside the curve.
        double best = 0, q = 0;
        long p = a;
        auto scan = [&](auto diff) {
            best = diff(a);
            q = std::fabs(best * delta);
            for (long i = a + 1; i <= b; ++i) {
                double d = diff(i);
                if (d >= best) {
                    best = d;
                    p = i;
                }
                q += std::fabs(d * delta);
            }
        };
        if (b < nf_)
            scan([&](long i) { return ys_[i] - fy_[i]; }); // the background series covers the window
        else
            scan([&](long i) { return ys_[i] - (i < nf_ ? fy_[i] : B(i)); });
        pk.I = best;
        pk.Q = q;
        pk.E = X(p);
        c_.Istart = static_cast<int>(a);
        c_.Iend = static_cast<int>(b);
        c_.Ip = static_cast<int>(p);
        c_.PeakMarks.addColored(X(p), Y(p), c_.context().PeakColor);
        c_.PeakMarks.addColored(pk.LCrop, Y(a), c_.FoneColor());
        c_.PeakMarks.addColored(pk.RCrop, Y(b), c_.FoneColor());
    }
    if (c_.OnCalcCurve) c_.OnCalcCurve(c_);
}

void CurveEvaluator::evaluateTimeScale() {
    bindSeries();
    // Only the background changes here: the difference curve, E, Q and the marks stay.
    auto setFone = [this](long i, double v) {
        if (c_.Fone.has(i)) c_.Fone.y[i] = v;
    };
    for (long i = 0; i < n_; ++i)
        setFone(i, c_.Plot.y[i]);
    if (n_ == 0) return;
    for (auto& pk : c_.Peaks) {
        if (!pk.active()) continue;
        long f = n_ - 1;
        for (long i = 1; i < n_; ++i)
            if (X(i) > pk.LCrop) {
                f = i;
                break;
            }
        long k = n_ - 1;
        for (long i = f + 1; i < n_; ++i)
            if (X(i) > pk.RCrop) {
                k = i;
                break;
            }
        double area = 0;
        double level = Y(k);
        for (long i = f; i < k; ++i) {
            double a = (level - (Y(i) + Y(i + 1)) / 2) * (X(i + 1) - X(i));
            if (a > 0) area += a;
            setFone(i, level);
        }
        pk.I = area;
    }
}

void TCurve::CalcCurve(bool tuneCrops) {
    CurveEvaluator(*this).evaluate(tuneCrops);
}
void TCurve::CalcCurveTimeScale() {
    CurveEvaluator(*this).evaluateTimeScale();
}

} // namespace kestro
