#pragma once
// A method with four elements and channel sets filled with synthetic voltammograms, shared by
// the curve, archive and benchmark code.
#include "Synthetic.h"
#include "curves/ChannelSet.h"

namespace kestro::test {

struct ElementSpec {
    const char* name;
    double E;
};
inline constexpr ElementSpec kElements[4] = {{"Zn", -0.95}, {"Cd", -0.70}, {"Pb", -0.45}, {"Cu", -0.15}};

inline TMethodRec FourElementMethod(int rep = 9) {
    TMethodRec m = TMethodRec::zeroed();
    m.MethodName.set("Zn, Cd, Pb, Cu в воде");
    m.Rep = rep;
    m.MeasScale = 0;
    for (int i = 0; i < 4; ++i) {
        m.Elements[i].Name.set(kElements[i].name);
        m.Elements[i].E = static_cast<float>(kElements[i].E);
    }
    m.Sweeps[0].Active = 1;
    m.Sweeps[0].Technique = 2;
    m.Sweeps[0].Es = -1.2f;
    m.Sweeps[0].Ee = 0.0f;
    m.Sweeps[0].W = 100;
    return m;
}

// Fills kinds x repetitions with 399-point curves: peaks grow with the kind, vary a little per
// repetition and channel.
inline void FillChannel(ChannelSet& cs, int kinds = 4, int reps = 9, int points = 399) {
    for (int k = 0; k < kinds; ++k)
        for (int r = 1; r <= reps; ++r) {
            TCurve& c = cs.curve(kKinds[k], r);
            c.Clear();
            c.SetVisible(true);
            std::vector<GaussPeak> peaks;
            for (int e = 0; e < 4; ++e)
                peaks.push_back(
                    {kElements[e].E, (0.2 + 0.3 * k + 0.1 * e) * (1 + 0.01 * r + 0.02 * cs.channel()), 0.02});
            FillCurve(
                c, -1.2, 0.0, points, [&](double x) { return 0.3 + 0.4 * (x + 1.2) + 0.05 * k; }, peaks);
        }
}

// What the run does after each repetition: the markers become the curve's windows and the curve
// is evaluated with tuning. From slot 0 the mean curves are evaluated so too. Returns how many
// curves were evaluated.
inline int EvaluateRepetitions(ChannelSet& cs, int firstSlot = 1) {
    int curves = 0;
    for (Kind k : kKinds)
        for (int r = firstSlot; r < kRepSlots; ++r) {
            TCurve& c = cs.curve(k, r);
            if (c.Count() == 0) continue;
            cs.MarkersToPeaks(c.Peaks);
            c.CalcCurve(true);
            ++curves;
        }
    return curves;
}

} // namespace kestro::test
