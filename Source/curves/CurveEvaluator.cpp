#include "CurveEvaluator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestro {

CurveEvaluator::CurveEvaluator(TCurve& c)
    : c_(c), n_(c.Count()), shift_(c.CurveShift()),
      // With a reverse branch the Diff series holds that branch: evaluation must not overwrite it.
      writeDiff_(!c.BackSweep()) {}

double CurveEvaluator::computeSlope(long i) const {
    const long w = kHalfWindow;
    long lo = i - w, hi = i + w;
    if (lo < 1) {
        lo = 1;
        hi = w + 1;
    }
    if (hi > n_ - 1) {
        lo = n_ - 2 * w - 1;
        hi = n_ - w - 1;
    }
    long cnt = hi - lo + 1;
    if (cnt <= 0) return 0.0;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (long k = lo; k <= hi; ++k) {
        if (k < 0 || k >= n_) continue; // a point outside the curve counts as (0, 0)
        double x = c_.Plot.x[k];
        double y = c_.Plot.y[k] - shift_;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    double den = cnt * sxx - sx * sx;
    if (den == 0) return 0.0;
    return (cnt * sxy - sx * sy) / den;
}

void CurveEvaluator::setBackground(long i, double v) {
    if (i < 0 || i >= n_) return;
    if (c_.Fone.has(i)) c_.Fone.y[i] = v;
    if (writeDiff_ && c_.Diff.has(i)) c_.Diff.y[i] = c_.Plot.y[i] - v + shift_;
}

void CurveEvaluator::copyBackground(long from, long to) {
    from = std::max<long>(from, 0);
    to = std::min<long>(to, n_ - 1);
    for (long i = from; i <= to; ++i)
        setBackground(i, c_.Plot.y[i]);
}

void CurveEvaluator::straightBackground(long a, long b) {
    double xa = X(a), ya = Y(a), xb = X(b), yb = Y(b);
    if (xb == xa) return;
    double k = (yb - ya) / (xb - xa);
    for (long i = std::max<long>(a + 1, 0); i <= std::min<long>(b, n_ - 1); ++i) {
        double xi = c_.Plot.x[i];
        if (xi < xa) continue;
        double v = ya + (xi - xa) * k;
        double yi = c_.Plot.y[i];
        if (yi < v) v = yi;
        setBackground(i, v);
    }
}

long CurveEvaluator::smoothBackground(long a, long b, bool apply, long c, long d) {
    double h = slope(a), l = slope(b);
    double xa = X(a), ya = Y(a), xb = X(b), yb = Y(b);
    double D = xb - xa;
    // A window that does not run toward higher X has no line (ln D is undefined below 0).
    if (!(D > 0)) return -1;
    double m = (h > 0 && l > 0 && l > h) ? 5.0 : 1.5;
    double u = ((yb - ya) / D - h * (1 - 1 / m) - l / m) / (1 - 2 / m) / D;
    double v = (l - 2 * u * D - h) / m / std::exp((m - 1) * std::log(D));
    // t^m for the two exponents in use, without the cost of pow().
    const bool quintic = m == 5.0;
    auto line = [&](double x) {
        double t = x - xa;
        double t2 = t * t;
        double tm = quintic ? t2 * t2 * t : t * std::sqrt(t);
        return ya + h * t + u * t2 + v * tm;
    };
    if (apply) {
        for (long i = std::min<long>(b, n_ - 1); i >= a + 1 && i >= 0; --i) {
            if (!c_.Fone.has(i)) continue;
            double xi = c_.Plot.x[i];
            if (xi - xa < 0) continue;
            double val = line(xi);
            double yi = c_.Plot.y[i];
            if (yi < val) val = yi;
            setBackground(i, val);
        }
        return -1;
    }
    for (long i = c; i >= d; --i) {
        double xi = X(i);
        if (xi - xa < 0) continue;
        double val = line(xi);
        if (val > yb + l * (xi - xb) || val > Y(i)) return i;
    }
    return -1;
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
    const long n = n_;
    const double x0 = c_.Plot.x[0], y0 = c_.Plot.y[0] - shift_;
    std::vector<double> px(n + 1, 0.0), py(n + 1, 0.0), pxy(n + 1, 0.0), pxx(n + 1, 0.0);
    double maxX = 0, maxY = 0, minYv = 0, maxYv = 0;
    for (long k = 0; k < n; ++k) {
        double x = c_.Plot.x[k] - x0;
        double y = c_.Plot.y[k] - shift_ - y0;
        px[k + 1] = px[k] + x;
        py[k + 1] = py[k] + y;
        pxy[k + 1] = pxy[k] + x * y;
        pxx[k + 1] = pxx[k] + x * x;
        maxX = std::max(maxX, std::fabs(x));
        maxY = std::max(maxY, std::fabs(y));
        minYv = std::min(minYv, y);
        maxYv = std::max(maxYv, y);
    }
    const double eps = 2.3e-16;
    const double slopeScale = maxX > 0 ? (maxYv - minYv) / maxX : 0.0;
    slopes_.assign(n, 0.0);
    const long w = kHalfWindow;
    for (long i = 0; i < n; ++i) {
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
            slopes_[i] = computeSlope(i);
            continue;
        }
        const double cnt = static_cast<double>(b - a + 1);
        double sx = px[b + 1] - px[a];
        double sy = py[b + 1] - py[a];
        double sxy = pxy[b + 1] - pxy[a];
        double sxx = pxx[b + 1] - pxx[a];
        double den = cnt * sxx - sx * sx;
        double denErr = eps * n * cnt * (maxX * maxX) * 4;
        double numErr = eps * n * cnt * (maxX * maxY) * 4;
        if (!(den > 1e9 * denErr) || !(numErr < 1e-9 * den * (slopeScale + 1e-300))) {
            slopes_[i] = computeSlope(i); // ill-conditioned here (or equal X values): sum directly
            continue;
        }
        slopes_[i] = (cnt * sxy - sx * sy) / den;
    }
}

void CurveEvaluator::evaluate(bool tuneCrops) {
    reverseIfDescending();
    n_ = c_.Count();
    if (n_ == 0) return;
    slopes_.clear(); // the points may have been reversed
    if (tuneCrops) tuneBoundaries();

    struct Interval {
        double l, r;
    };
    std::vector<Interval> iv;
    bool merging = false;
    for (const auto& pk : c_.Peaks) {
        if (!pk.active()) continue;
        if (merging && !iv.empty() && pk.LCrop < iv.back().r) {
            iv.back().r = pk.RCrop;
            continue;
        }
        iv.push_back({pk.LCrop, pk.RCrop});
        merging = true;
    }

    if (iv.empty()) {
        copyBackground(0, n_ - 1);
    } else {
        copyBackground(0, index(iv.front().l));
        for (std::size_t k = 0; k + 1 < iv.size(); ++k)
            copyBackground(index(iv[k].r), index(iv[k + 1].l));
        copyBackground(index(iv.back().r), n_ - 1);
        for (const auto& w : iv) {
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
        double best = 0, q = 0;
        long p = a;
        bool first = true;
        for (long i = a; i <= b; ++i) {
            double d = Y(i) - B(i);
            if (first || d >= best) {
                best = d;
                p = i;
                first = false;
            }
            q += std::fabs(d * delta);
        }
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
    n_ = c_.Count();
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
