/*
 * Two pure checks decide whether a point is dropped: one tests the frame's values against the
 * converter range, the other tests a potential against the sweep bounds.
 */
#include "SweepPointCheck.h"

#include <algorithm>
#include <cmath>

namespace kestro {
namespace {

bool WithinRange(const ChannelValues& v) {
    return std::all_of(v.begin(), v.end(), [](std::int16_t x) { return std::abs(x) <= kFullScaleCodes; });
}

} // namespace

bool FrameWithinFullScale(const ChannelValues& cur, const ChannelValues& base, Technique t) {
    // Only these two techniques build their point from the base values as well, so only for them
    // must the base values also lie in range.
    const bool differential = t == Technique::DPP || t == Technique::SQW;
    return WithinRange(cur) && (!differential || WithinRange(base));
}

bool PotentialWithinSweep(const TSweepRec& s, double e) {
    constexpr double kCode = 3.0 / 8192.0; // V
    // The margin is one code on each side, whichever end is lower: with Es 0.5 and Ee -1 the
    // bounds are -1 - 3/8192 and 0.5 + 3/8192.
    const double lo = std::min<double>(s.Es, s.Ee) - kCode;
    const double hi = std::max<double>(s.Es, s.Ee) + kCode;
    return e >= lo && e <= hi;
}

} // namespace kestro
