#pragma once
// Received raw values -> physical units.
#include "method/MethodRec.h"

#include <cstdint>

namespace kestro {

// Full-scale factor of the current range: 1.5 for MeasScale 0, 15 for MeasScale 1.
double FullScale(int measScale);

// The signed 16-bit reading of one channel after differencing (DPP: raw - base, SQW: base - raw)
// and the Invert setting, all in 16-bit arithmetic.
std::int16_t SweepReading(std::int16_t raw, std::int16_t base, Technique t, bool invert);

// Sweep current in µA: reading * FS / 8192 * 20 / Ti. Ti must be positive (a sweep with Ti 0 is
// refused before it is sent).
double SweepCurrent(std::int16_t raw, std::int16_t base, Technique t, bool invert, int measScale, int ti);

// Stage current of channel 1..3 in µA (display only): raw * (0.8 + 0.05 * (3 - n)) * 10 * 40 / 16384.
double StageCurrent(std::int16_t raw, int channel);

// Preparation current in mA (display only), the inverse of the current code.
double PrepareCurrent(std::int16_t raw);

} // namespace kestro
