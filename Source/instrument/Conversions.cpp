/*
 * Converts raw 16-bit readings into currents. Sweep readings are first differenced and optionally
 * inverted in wrapping 16-bit arithmetic, then scaled.
 */
#include "Conversions.h"

namespace kestro {

double FullScale(int measScale) {
    return measScale == 0 ? 1.5 : 15.0;
}

std::int16_t SweepReading(std::int16_t raw, std::int16_t base, Technique t, bool invert) {
    // Working unsigned makes the subtraction and negation wrap instead of overflow: DPP with raw
    // -32768 and base 1 gives 32767 after the cast back.
    std::uint16_t r = static_cast<std::uint16_t>(raw);
    if (t == Technique::DPP) r = static_cast<std::uint16_t>(r - static_cast<std::uint16_t>(base));
    if (t == Technique::SQW) r = static_cast<std::uint16_t>(static_cast<std::uint16_t>(base) - r);
    if (invert) r = static_cast<std::uint16_t>(0u - r);
    return static_cast<std::int16_t>(r);
}

double SweepCurrent(std::int16_t raw, std::int16_t base, Technique t, bool invert, int measScale, int ti) {
    // Example: reading 8192, MeasScale 0 and Ti 20 give 1.5.
    return SweepReading(raw, base, t, invert) * FullScale(measScale) / 8192.0 * 20.0 / ti;
}

double StageCurrent(std::int16_t raw, int channel) {
    return raw * (0.8 + 0.05 * (3 - channel)) * 10.0 * 40.0 / 16384.0;
}

double PrepareCurrent(std::int16_t raw) {
    return -raw * 3.0 / 8192.0 * 1.1e-7 / 8.4e-6 * 1000.0;
}

} // namespace kestro
