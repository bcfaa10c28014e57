/*
 * Computes least-squares slopes of sliding windows. LaneSlopes handles blocks of 2 × L consecutive
 * centres, with each lane summing one window in the same term order as OneSlope. It returns where
 * the blocks stopped, and DirectWindowSlopes finishes the leftover centres with OneSlope. On
 * x86-64 with GCC or Clang, the four-lane AVX2 kernel is chosen once at the first call when the
 * processor supports it. Otherwise the two-lane kernel is used.
 */
#include "WindowSlopes.h"

#include <cstring>

namespace kestro {

namespace {

// The plain loop: the reference every lane below reproduces.
void OneSlope(const double* xs, const double* ys, double shift, long w, long i, double* out) {
    const long cnt = 2 * w + 1;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (long k = i - w; k <= i + w; ++k) {
        const double x = xs[k];
        const double y = ys[k] - shift;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    // Slope = (n·Σxy − Σx·Σy) / (n·Σxx − (Σx)²). For w = 1, xs 0,1,2 and ys 1,3,5 with shift 0: n
    // = 3, Σx = 3, Σy = 9, Σxy = 13, Σxx = 5. That gives (39 − 27) / (15 − 9) = 2.
    const double den = cnt * sxx - sx * sx;
    out[i] = den == 0 ? 0.0 : (cnt * sxy - sx * sy) / den;
}

// 2 * L neighbouring points per step, in two groups of L lanes (two independent chains of sums
// keep the processor busy while each addition waits for the one before).
using V2d = double __attribute__((vector_size(16)));
using V4d = double __attribute__((vector_size(32)));

template <class V>
[[gnu::always_inline]] inline long LaneSlopes(const double* xs, const double* ys, double shift, long w,
                                              long first, long last, double* out) {
    constexpr int L = sizeof(V) / sizeof(double);
    V sh;
    for (int j = 0; j < L; ++j)
        sh[j] = shift;
    const double cnt = static_cast<double>(2 * w + 1);
    long i = first;
    // Only full blocks run here. With L = 2, first = 5 and last = 14, the blocks cover 5..8 and
    // 9..12, and 13 is returned for the scalar tail.
    for (; i + 2 * L - 1 <= last; i += 2 * L) {
        V sx0 = {}, sy0 = {}, sxy0 = {}, sxx0 = {}, sx1 = {}, sy1 = {}, sxy1 = {}, sxx1 = {};
        // Offsets run from −w to w, the same order as k in OneSlope, so each lane's sums round in
        // the same sequence.
        for (long off = -w; off <= w; ++off) {
            V x0, x1, y0, y1;
            std::memcpy(&x0, xs + i + off, sizeof x0);
            std::memcpy(&x1, xs + i + off + L, sizeof x1);
            std::memcpy(&y0, ys + i + off, sizeof y0);
            std::memcpy(&y1, ys + i + off + L, sizeof y1);
            y0 -= sh;
            y1 -= sh;
            sx0 += x0;
            sy0 += y0;
            sxy0 += x0 * y0;
            sxx0 += x0 * x0;
            sx1 += x1;
            sy1 += y1;
            sxy1 += x1 * y1;
            sxx1 += x1 * x1;
        }
        // The final division is done lane by lane with the scalar expressions of OneSlope,
        // including the zero result for a zero denominator.
        for (int j = 0; j < L; ++j) {
            const double den0 = cnt * sxx0[j] - sx0[j] * sx0[j];
            out[i + j] = den0 == 0 ? 0.0 : (cnt * sxy0[j] - sx0[j] * sy0[j]) / den0;
            const double den1 = cnt * sxx1[j] - sx1[j] * sx1[j];
            out[i + L + j] = den1 == 0 ? 0.0 : (cnt * sxy1[j] - sx1[j] * sy1[j]) / den1;
        }
    }
    return i;
}

long BaselineSlopes(const double* xs, const double* ys, double shift, long w, long first, long last,
                    double* out) {
    return LaneSlopes<V2d>(xs, ys, shift, w, first, last, out);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// AVX2 without FMA: the compiler may not fuse the multiplications into the additions.
[[gnu::target("avx2")]] long Avx2Slopes(const double* xs, const double* ys, double shift, long w, long first,
                                        long last, double* out) {
    return LaneSlopes<V4d>(xs, ys, shift, w, first, last, out);
}

using SlopesKernel = long (*)(const double*, const double*, double, long, long, long, double*);
SlopesKernel ChooseKernel() {
    // Processor detection runs before the AVX2 query.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? Avx2Slopes : BaselineSlopes;
}
#endif

} // namespace

void DirectWindowSlopes(const double* xs, const double* ys, double shift, long w, long first, long last,
                        double* out, SlopeLanes lanes) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The kernel is picked once, on the first call, by the static initializer.
    static const SlopesKernel widest = ChooseKernel();
    // SlopeLanes::Two forces the two-lane kernel even where AVX2 is present.
    const SlopesKernel kernel = lanes == SlopeLanes::Widest ? widest : BaselineSlopes;
    long i = kernel(xs, ys, shift, w, first, last, out);
#else
    (void)lanes;
    long i = BaselineSlopes(xs, ys, shift, w, first, last, out);
#endif
    // Covers the centres past the last full block, and all of them when there are fewer than 2 ×
    // L.
    for (; i <= last; ++i)
        OneSlope(xs, ys, shift, w, i, out);
}

} // namespace kestro
