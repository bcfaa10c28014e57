// Boundary tuning: phase 1 finds a window and a peak point per element slot, phase 2 moves the
// window ends to the feet of the peak (tangent touch on the left, tangent or smooth-line fit on
// the right), merging a window with the next one when their peaks overlap.
#include "CurveEvaluator.h"
#include "TwoLanes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestro {

namespace {
// One element slot's working window in point indices: a and b are its ends, p is its chosen peak
// point, and slot is the index into the peaks the window came from.
struct Window {
    int slot;
    long a, b, p;
};

using namespace lanes;

// The first i of from..to where the slope turns from rising to falling (S[i] <= 0, S[i - 1] > 0,
// S[i + 1] < 0), -1 when there is none. Two points at a time: most points are no such place.
long FirstSlopeMaximum(const double* S, long from, long to) {
    const V2 zero = {0, 0};
    long i = from;
    for (; i + 1 <= to; i += 2) {
        // Lane 0 tests point i and lane 1 tests point i + 1. The three masks are ANDed, so a lane
        // is set only when all three slope conditions hold for its own point. S[from - 1] and S[to
        // + 1] are read too.
        const M2 at = (LoadV2(S + i) <= zero) & (LoadV2(S + i - 1) > zero) & (LoadV2(S + i + 1) < zero);
        // Lane 0 is checked first, so the lower index wins when both points qualify.
        if (at[0]) return i;
        if (at[1]) return i + 1;
    }
    // An odd count leaves one point after the pairs. For example, from 10 to 14 the pairs cover
    // 10..13 and this line tests 14.
    if (i <= to && S[i] <= 0 && S[i - 1] > 0 && S[i + 1] < 0) return i;
    return -1;
}

// The first j of from..to whose point lies on or below the line through (xi, yi) of slope si,
// -1 when none does. Each lane computes the line exactly as yi + (xs[j] - xi) * si alone would.
long FirstOnOrBelowLine(const double* xs, const double* ys, double xi, double yi, double si, long from,
                        long to) {
    const V2 x0 = {xi, xi}, y0 = {yi, yi}, k = {si, si};
    long j = from;
    // Four points per pass, as two pairs.
    for (; j + 3 <= to; j += 4) {
        const M2 lo = LoadV2(ys + j) <= y0 + (LoadV2(xs + j) - x0) * k;
        const M2 hi = LoadV2(ys + j + 2) <= y0 + (LoadV2(xs + j + 2) - x0) * k;
        // A block with no point on or below the line is skipped whole. Otherwise its lanes are
        // checked in index order, so the lowest j is returned.
        if (!(lo[0] | lo[1] | hi[0] | hi[1])) continue;
        if (lo[0]) return j;
        if (lo[1]) return j + 1;
        if (hi[0]) return j + 2;
        return j + 3;
    }
    // Fewer than four points remain. For example, from 0 to 9 the blocks cover 0..7 and this loop
    // tests 8 and 9 with the same formula as the lanes.
    for (; j <= to; ++j)
        if (ys[j] <= yi + (xs[j] - xi) * si) return j;
    return -1;
}
} // namespace

// Phase 1 gives each active slot a Window, in slot order. Phase 2 tunes the windows in that order,
// and each one reads its neighbours' a, b and p. The final ends are written back to the peaks'
// LCrop and RCrop.
void CurveEvaluator::tuneBoundaries() {
    const long N = n_;
    auto& peaks = c_.Peaks;
    // Holds at most kPeakSlots windows, one per active slot that passes the checks. nW counts
    // them.
    std::array<Window, kPeakSlots> W;
    std::size_t nW = 0;
    // Every loop below stays inside the curve (its windows keep 6 points from the ends), so it
    // reads the points and slopes directly.
    const double* xs = c_.Plot.x.data();
    const double* ys = c_.Plot.y.data();
    const double* S = slopes();

    // Phase 1
    for (int s = 0; s < kPeakSlots; ++s) {
        const auto& pk = peaks[s];
        if (!pk.active()) continue;
        double xLast = X(N - 1);
        // A slot is skipped unless both of its crops lie at or before the curve's last x.
        if (!(xLast >= pk.LCrop && xLast >= pk.RCrop)) continue;
        // The indices are clamped to 6..N-7, so every later read at ±6 stays inside the curve.
        long a = std::max<long>(index(pk.LCrop), 6);
        long b = std::min<long>(index(pk.RCrop), N - 7);
        long p = -1;
        double bestY = 0;
        // Walks every slope maximum from a + 6 to b - 6, restarting one point past each one found.
        // The maximum with the highest y becomes p.
        for (long i = FirstSlopeMaximum(S, a + 6, b - 6); i >= 0; i = FirstSlopeMaximum(S, i + 1, b - 6)) {
            // A maximum within 6 points of an earlier window's peak is passed over, so two slots
            // don't take the same peak.
            bool nearEarlier =
                std::any_of(W.begin(), W.begin() + nW, [&](const Window& w) { return std::labs(i - w.p) < 6; });
            if (nearEarlier) continue;
            if (p < 0 || ys[i] > bestY) {
                p = i;
                bestY = ys[i];
            }
        }
        // With no slope maximum, p falls back to the deepest local minimum of the slope, stepped 6
        // points left but not before a. Without even that, p = a. For example, a minimum at 40
        // with a = 37 gives p = max(34, 37) = 37.
        if (p < 0) {
            double low = 0;
            for (long i = a + 6; i <= b - 6; ++i) {
                double si = S[i];
                if (si < S[i - 1] && si < S[i + 1] && (p < 0 || si < low)) {
                    p = i;
                    low = si;
                }
            }
            p = p >= 0 ? std::max(p - 6, a) : a;
        }
        W[nW++] = {s, a, b, p};
    }

    // Phase 2
    const long F = static_cast<long>(nW);
    // M is set when a window absorbed the next one, so the next iteration only sets its right end.
    bool M = false, Z = false;
    for (long n = 0; n < F; ++n) {
        Window& w = W[n];
        auto& pk = peaks[w.slot];
        const long p0 = w.p;
        long p = w.p;
        // A window of at most 12 points, or one whose peak is within 6 points of an end, collapses
        // to the 3 points around its middle. For example, a = 20 and b = 30 give c = 25 and the
        // window 24..26.
        if (!(w.b - w.a > 12 && p - w.a > 6 && w.b - p > 6)) {
            long c = w.a + (w.b - w.a) / 2;
            w.a = c - 1;
            w.b = c + 1;
            pk.LCrop = X(c - 1);
            pk.RCrop = X(c + 1);
            continue;
        }
        // The previous window took this one over. Only b is moved, to 6 past the peak; the merge
        // already wrote this slot's crops.
        if (M) {
            M = false;
            w.b = p + 6;
            continue;
        }
        // L and R start 6 points either side of the peak. Lmin keeps L from reaching into the
        // previous window.
        long L = p - 6, R = p + 6;
        long Lmin = w.a;
        if (n > 0 && W[n - 1].b > w.a) Lmin = W[n - 1].b;
        bool closed = false;

        // Left tangent: the lowest tangent left of the peak that still touches the curve right of it.
        double best = 0, minSlope = 10000;
        long c = L;
        bool found = false, touch = false;
        const long L0 = L;
        const double yp = ys[p], xp = xs[p];
        for (long i = L0; i >= Lmin; --i) {
            double si = S[i];
            double yi = ys[i], xi = xs[i];
            double d = yp - (yi + (xp - xi) * si);
            if (d < best) {
                if (i < L - 12 && si < minSlope) {
                    minSlope = si;
                    c = i;
                }
                continue;
            }
            touch = false;
            // The tangent at i counts when some point from R to the end lies on or below it. R
            // moves to that point, so later candidates are checked from there.
            if (const long j = FirstOnOrBelowLine(xs, ys, xi, yi, si, R, N - 1); j >= 0) {
                best = d;
                L = i;
                R = j;
                found = true;
                touch = true;
                closed = true;
            }
            // After a touching tangent, or at the first candidate, a tangent that touches nothing
            // ends the scan with L at that point.
            if ((found || i == L0) && !touch) {
                L = i;
                closed = true;
                break;
            }
        }
        // After a touching tangent with d other than zero, L moves 3 points further left. Without
        // a touch, L goes to the fallback c. There the end is closed once 6 consecutive points
        // between c and the peak lie above c's tangent; a point on or below resets the count.
        if (best != 0) {
            L -= 3;
        } else if (!touch) {
            if (L != c) {
                L = c;
                double sL = S[L], yL = ys[L], xL = xs[L];
                int counter = 6;
                for (long j = L + 1; j <= p - 1; ++j) {
                    if (ys[j] <= yL + (xs[j] - xL) * sL) {
                        counter = 6;
                    } else if (--counter == 0) {
                        closed = true;
                        break;
                    }
                }
            }
        } else {
            // The touching tangent stayed at d = 0, so L goes back to the leftmost allowed point.
            L = Lmin;
        }
        L = std::max(L, Lmin);
        w.a = L;

        // Right limit, merging with the next window when its peak lies inside this one.
        bool merged = false;
        long Rlim;
        // The next window's peak lies left of R, so both windows are tuned as one. The combined
        // window ends at the next window's b, p moves to the next peak, and M makes the next
        // iteration skip its own tuning.
        if (n < F - 1 && W[n + 1].p < R) {
            Rlim = W[n + 1].b;
            p = W[n + 1].p;
            M = true;
            merged = true;
        } else {
            Rlim = w.b;
            M = false;
        }
        if (n == 2 && W[n - 1].b == w.a) {
            w.a = L = W[n - 1].a;
            Z = true;
        }

        // With a closed left end, R becomes the first point from p + 6 whose tangent passes on or
        // below (xL, yL). Until then, R follows the point whose tangent, where it crosses L's
        // tangent, misses yL least.
        if (closed) {
            double sL = S[L], yL = ys[L], xL = xs[L];
            double bestDist = 10000;
            for (long j = p + 6; j <= Rlim; ++j) {
                double sj = S[j], yj = ys[j], xj = xs[j];
                double e = yL - (yj + (xL - xj) * sj);
                if (e >= 0) {
                    R = j;
                    break;
                }
                if (sL != sj) {
                    // Solves yL + (x - xL) * sL = yj + (x - xj) * sj for x; this is why equal
                    // slopes are excluded.
                    double xCross = ((yj - yL) + xL * sL - xj * sj) / (sL - sj);
                    long k = L <= j ? indexBetween(xCross, L, j) : -1;
                    if (k >= 0) {
                        double e2 = yL - (yj + (xs[k] - xj) * sj);
                        if (std::fabs(e2) < bestDist) {
                            bestDist = std::fabs(e2);
                            R = j;
                        }
                    }
                }
            }
            long hint = -1;
            // The hint carries from smoothLineFits into firstFittingRightEnd. R changes only when
            // that search finds an end (k >= 0).
            if (!smoothLineFits(L, R, R - 6, p + 6, hint)) {
                const long k = firstFittingRightEnd(L, R - 1, p + 6, hint);
                if (k >= 0) R = k;
            }
        } else {
            bool search = true;
            // A single window goes back to the phase-1 peak. Rlim becomes the point from R up to
            // Rlim whose slope exceeds the slope 6 left of the peak by the least. With none, R
            // stays where the left search put it.
            if (F == 1) {
                p = p0;
                double sRef = S[p - 6];
                double bestDiff = 0;
                long jb = -1;
                for (long j = Rlim; j >= R; --j) {
                    double dd = S[j] - sRef;
                    if (dd > 0 && (jb < 0 || dd < bestDiff)) {
                        bestDiff = dd;
                        jb = j;
                    }
                }
                if (jb < 0)
                    search = false;
                else
                    Rlim = jb;
            }
            if (search) {
                const long lcropIndex = index(pk.LCrop);
                // R is the first j from R + 6 that reaches Rlim or passes tangentTest towards the
                // curve's end. A result r >= 1 from the test towards the peak sets the left end.
                // It is r + 1 when that is within the crop-based L. Otherwise it is the highest k
                // from r down where the smooth line k..R fits.
                for (long j = R + 6; j <= Rlim; ++j) {
                    if (!(j >= Rlim || tangentTest(j, Rlim + 6, N - 6) >= 0)) continue;
                    R = j;
                    long r = tangentTest(j, p - 6, 6);
                    if (r >= 1) {
                        L = std::max<long>(lcropIndex, 6);
                        long k;
                        if (r + 1 <= L) {
                            k = r + 1;
                        } else {
                            k = r;
                            long hint = -1;
                            while (k > L && !smoothLineFits(k, R, R - 6, k + 6, hint))
                                --k;
                        }
                        L = std::max<long>(k, 6);
                    }
                    L = std::max<long>(L, lcropIndex);
                    w.a = L;
                    break;
                }
            }
        }

        // The right end steps one point in for the first of several windows, and one point out
        // otherwise. It never passes its window's b, or the next window's b after a merge.
        if (n == 0 && F > 1)
            R -= 1;
        else
            R += 1;
        R = std::min(R, merged ? W[n + 1].b : w.b);
        w.b = R;

        if (!merged) {
            if (n == 2 && Z) L = index(peaks[1].RCrop) - 1;
            pk.LCrop = X(L);
            pk.RCrop = X(R);
        } else {
            const long pq = W[n + 1].p;
            // The split v is one before the first point, from 6 past the first peak to 6 before
            // the second, whose slope is no longer negative. Without one, v is the midpoint. For
            // example, peaks at 100 and 140 with no such point give v = 120: the first window ends
            // at X(121) and the second starts at X(120).
            long v = (p0 + pq) / 2;
            for (long j = p0 + 6; j <= pq - 6; ++j)
                if (S[j] >= 0) {
                    v = j - 1;
                    break;
                }
            pk.LCrop = X(L);
            pk.RCrop = X(v + 1);
            auto& next = peaks[W[n + 1].slot];
            next.LCrop = X(v);
            next.RCrop = X(R);
        }
    }
}

} // namespace kestro
