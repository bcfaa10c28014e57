#pragma once
// The peak table of a curve: one 56-byte record per element slot of the method. The layout is
// part of the curve stream, so it is checked at compile time.
#include "common/ShortString.h"

#include <array>
#include <cstddef>
#include <type_traits>

namespace kestro {

struct TPeakDataRec {
    ShortString<15> Name; // element name; empty = the slot holds no peak
    double E = 0;         // X of the peak maximum (V, or s on a time axis)
    double I = 0;         // peak height, µA
    double Q = 0;         // peak area, µA·V
    double LCrop = 0;     // left window bound (X)
    double RCrop = 0;     // right window bound (X)

    TPeakDataRec() : Name{} {}
    bool active() const { return !Name.empty(); }
};

constexpr int kPeakSlots = 6;
using TPeaks = std::array<TPeakDataRec, kPeakSlots>;

static_assert(sizeof(TPeakDataRec) == 56);
static_assert(offsetof(TPeakDataRec, E) == 16 && offsetof(TPeakDataRec, I) == 24);
static_assert(offsetof(TPeakDataRec, Q) == 32 && offsetof(TPeakDataRec, LCrop) == 40);
static_assert(offsetof(TPeakDataRec, RCrop) == 48);
static_assert(sizeof(TPeaks) == 336);
static_assert(std::is_trivially_copyable_v<TPeakDataRec> && std::is_standard_layout_v<TPeakDataRec>);

} // namespace kestro
