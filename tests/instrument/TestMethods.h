/*
 * Builders for test method records. SweepMethod returns a zeroed record with only sweep slot 0
 * active. SetStage then fills stage k of that record in place.
 */
#pragma once
// Small methods for the protocol tests.
#include "method/MethodRec.h"

namespace kestro::test {

// Only Sweeps[0] is written, so every other sweep slot keeps its zeroed() contents.
inline TMethodRec SweepMethod(Technique t, float es, float ee, int w, int ti = 20) {
    TMethodRec m = TMethodRec::zeroed();
    m.Rep = 1;
    m.Ti = ti;
    m.Sweeps[0].Active = 1;
    m.Sweeps[0].Technique = static_cast<std::uint8_t>(t);
    m.Sweeps[0].Es = es;
    m.Sweeps[0].Ee = ee;
    m.Sweeps[0].W = static_cast<std::int16_t>(w);
    return m;
}

inline void SetStage(TMethodRec& m, int k, const char* name, float e1, int t, int mode = 1) {
    TEtapRec& e = m.Etaps[k];
    e.Mode = static_cast<std::uint8_t>(mode);
    e.Name.set(name);
    e.E1 = e1;
    e.E2 = kNoPotential;
    e.T = static_cast<std::int16_t>(t);
    e.VibrLevel = 1;
}

} // namespace kestro::test
