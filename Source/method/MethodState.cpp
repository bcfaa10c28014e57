/*
 * Holds the current method record with the stage index and extra settings derived from it.
 * takeLoaded derives both again on every load, and the remaining methods forward to shared method
 * helpers.
 */
#include "MethodState.h"

#include "MethodHelpers.h"

namespace kestro {

void MethodState::takeLoaded(const TMethodRec& m) {
    CurMethod = m;
    LastEtap = ComputeLastEtap(CurMethod);
    Extra = ReadExtraSettings(CurMethod, LastEtap);
}

void MethodState::normaliseVibrLevels() {
    for (auto& e : CurMethod.Etaps)
        if (e.VibrLevel < 1 || e.VibrLevel > 9) e.VibrLevel = 1;
}

bool MethodState::isChrono() const {
    return IsChronoMethod(CurMethod);
}

std::string MethodState::formatPotential(bool withUnit, double x) const {
    return FormatPotential(withUnit, x, timeScale());
}

} // namespace kestro
