#pragma once
// Frames that the instrument cannot have sent. The link has no checksums: a corrupted byte or a
// dropped one (which shifts the frame) arrives as data. What such a frame carries is mostly beyond
// the converter's full scale (±8192 codes, 1.5 µA or 15 µA at 20 ms) or lies, on the potential
// axis, outside the sweep. Such points are dropped and counted; a sweep with many of them is not
// to be trusted.
#include "instrument/FrameConsumer.h"
#include "method/MethodRec.h"

namespace kestro {

constexpr int kFullScaleCodes = 8192;

// Every value the frame's point is made of (the $55 values and, for differential pulse and square
// wave, the $AA values) lies within the converter's range.
bool FrameWithinFullScale(const ChannelValues& cur, const ChannelValues& base, Technique t);

// A potential on a sweep from Es to Ee (either direction), with a margin of one potential code.
bool PotentialWithinSweep(const TSweepRec& s, double e);

// The points of one sweep: how many were offered and how many dropped.
struct SweepPointTally {
    int offered = 0;
    int dropped = 0;
    // More than one point in twenty dropped: the curve cannot be trusted.
    bool tooMany() const { return dropped > 0 && dropped * 20 > offered; }
};

} // namespace kestro
