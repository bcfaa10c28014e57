#pragma once
// Westgard rules over a series of control results in the order they were obtained, judged
// against the chart's centre line and standard deviation. Each rule is marked on the result
// that completes the pattern, as if the results had been judged one by one as they came in:
//   1-3s  one result beyond ±3 s;
//   2-2s  two results in a row beyond 2 s on the same side;
//   R-4s  two results in a row beyond 2 s on opposite sides (a range above 4 s);
//   4-1s  four results in a row beyond 1 s on the same side;
//   10x   ten results in a row on the same side of the centre line.
#include <cstdint>
#include <string>
#include <vector>

namespace kestro {

enum WestgardRule : std::uint8_t {
    kRule13s = 1u << 0,
    kRule22s = 1u << 1,
    kRuleR4s = 1u << 2,
    kRule41s = 1u << 3,
    kRule10x = 1u << 4,
};
using WestgardMarks = std::uint8_t; // a set of rules

// The rules each result breaks, one set per result. With s not positive no rule can be judged
// and every set is empty.
std::vector<WestgardMarks> ApplyWestgard(const std::vector<double>& values, double centre, double s);

// "1-3s, 2-2s" (empty for no rule).
std::string WestgardText(WestgardMarks marks);

} // namespace kestro
