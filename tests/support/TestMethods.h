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

// Zn, Cd, Pb, Cu: a short accumulation and a differential-pulse sweep over all four peaks.
inline TMethodRec ShortMethod(int rep) {
    TMethodRec m = BaseMethod(rep);
    m.Aux = 1;
    const char* names[] = {"Zn", "Cd", "Pb", "Cu"};
    const float potentials[] = {-0.98f, -0.64f, -0.45f, -0.08f};
    for (int i = 0; i < 4; ++i) {
        m.Elements[i].Name.set(names[i]);
        m.Elements[i].E = potentials[i];
    }
    SetStage(m, 0, "Очистка", 0.15f, 1);
    // Long enough for peaks well above the converter's resolution.
    SetStage(m, 1, "Накопление", -1.4f, 30, 5, true);
    SetDppSweep(m, 0, -1.3f, 0.15f, 200, 20, 6);
    return m;
}

} // namespace kestro::test
