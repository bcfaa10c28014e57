#pragma once
// Least-squares slopes of windows of 2w + 1 neighbouring points, summed directly, several points
// at a time in vector lanes. Each lane adds and multiplies exactly as the plain loop over one
// window does (same terms, same order, no fused multiply-add), so every slope is bit for bit the
// one of that loop; wider vectors are used where the processor has them.
namespace kestro {

// Widest: the widest vectors this processor has; Two: two lanes, as on any x86-64 processor.
enum class SlopeLanes { Widest, Two };

// out[i] for i = first..last: the slope of (xs[k], ys[k] - shift) over k = i - w .. i + w (0 when
// the window's X values are all equal). Every window must lie inside the arrays.
void DirectWindowSlopes(const double* xs, const double* ys, double shift, long w, long first, long last,
                        double* out, SlopeLanes lanes = SlopeLanes::Widest);

} // namespace kestro
