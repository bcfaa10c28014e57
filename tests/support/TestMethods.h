#pragma once
// Building blocks of the short methods that the instrument, run and operations tests measure with.
#include "method/MethodRec.h"

namespace kestro::test {

inline TMethodRec BaseMethod(int rep = 1, int ti = 20) {
    TMethodRec m = TMethodRec::zeroed();
    m.Rep = static_cast<std::uint8_t>(rep);
    m.Ti = static_cast<decltype(m.Ti)>(ti);
    return m;
}

// A stage at one potential, run in every repetition; the shaker is on when `vibr` is set.
inline TEtapRec& SetStage(TMethodRec& m, int slot, const char* name, float e1, int seconds, int vibrLevel = 1,
                          bool vibr = false) {
    TEtapRec& e = m.Etaps[static_cast<std::size_t>(slot)];
    e.Mode = 1;
    e.Name.set(name);
    e.E1 = e1;
    e.E2 = kNoPotential;
    e.T = static_cast<decltype(e.T)>(seconds);
    e.Vibr = vibr ? 1 : 0;
    e.VibrLevel = static_cast<decltype(e.VibrLevel)>(vibrLevel);
    return e;
}

// An active differential-pulse sweep with 25 mV pulses.
inline TSweepRec& SetDppSweep(TMethodRec& m, int slot, float es, float ee, int scanRate, int pulseMs = 20,
                              int stepMv = 4) {
    TSweepRec& s = m.Sweeps[static_cast<std::size_t>(slot)];
    s.Active = 1;
    s.Technique = static_cast<std::uint8_t>(Technique::DPP);
    s.Es = es;
    s.Ee = ee;
    s.W = static_cast<decltype(s.W)>(scanRate);
    s.TimeFreq = static_cast<decltype(s.TimeFreq)>(pulseMs);
    s.StepAmp = static_cast<decltype(s.StepAmp)>(stepMv);
    s.PulseAmp = 25;
    return s;
}

} // namespace kestro::test
