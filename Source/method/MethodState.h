#pragma once
// The current method and the state that belongs with it. One instance lives in the
// application and is handed to whoever needs it; nothing here is a global.
#include "ExtraSettings.h"
#include "MethodRec.h"

#include <string>

namespace kestro {

struct ElectrParams {
    int Canal = 0;  // channel of the electrode treatment
    float I = 1.0f; // current, mA
    int T = 100;    // time, s
};

class MethodState {
public:
    TMethodRec CurMethod = TMethodRec::zeroed();
    std::string CurMethodFile; // UTF-8 path
    ExtraSettings Extra;
    int LastEtap = 2;
    bool MethodChanged = false;
    ElectrParams Electr;

    // Takes a freshly read record: derives LastEtap and the extra settings from it.
    void takeLoaded(const TMethodRec& m);
    // Replaces stage shaker levels outside 1..9 by 1 (done for the method loaded at start).
    void normaliseVibrLevels();

    bool isChrono() const;
    bool timeScale() const { return CurMethod.TimeScale != 0; }
    std::string formatPotential(bool withUnit, double x) const;
};

} // namespace kestro
