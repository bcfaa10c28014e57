#pragma once
// Choice of the two best repetitions of a curve set: the pair whose mean curve departs least
// from its members around the element potentials, optionally after aligning the pair by a few
// points.
#include <vector>

namespace kestro {

struct CurvePair {
    bool chosen = false;       // false when there are no curves
    int first = 0, second = 0; // repetition numbers (1-based)
    double error = 0;          // mean departure of all candidate pairs, %
};

// grid: the X values shared by the curves; curves: the Y values of repetitions 1..n.
CurvePair SelCurve(const std::vector<double>& grid, const std::vector<std::vector<double>>& curves,
                   const std::vector<double>& potentials, bool align);

// The shift (-4..4 points) that best aligns curve p to curve q over the window.
int AlignmentShift(const std::vector<double>& p, const std::vector<double>& q, long i0, long s);

} // namespace kestro
