#pragma once
// A prepared experiment for the calculation windows: four elements, three repetitions of blank,
// sample and addition in every channel, synthetic peaks of known heights, the sample and addition
// data entered. Cx = 0.01 × (sample − blank) / addition rise in every channel.
#include "archive/Experiment.h"
#include "curves/TestExperiment.h"

namespace kestro::test {

inline constexpr double kBlankHeight = 0.02, kAdditionRise = 0.5;
inline double SampleHeight(int element, int channel) {
    return (0.3 + 0.1 * element) * (1 + 0.01 * (channel - 2));
}
inline double ExpectedCx(int element, int channel) {
    return 0.01 * (SampleHeight(element, channel) - kBlankHeight) / kAdditionRise;
}

inline void FillCalcKinds(Experiment& e, std::initializer_list<Kind> kinds = {kBlank, kSample, kAddition}) {
    e.method().CurMethod = FourElementMethod(3);
    for (int c = 1; c <= 3; ++c) {
        ChannelSet& ch = e.channel(c);
        ch.UpdateScale();
        ch.UpdateMarkers();
        for (Kind kind : kinds)
            for (int r = 1; r <= 3; ++r) {
                TCurve& curve = ch.curve(kind, r);
                curve.SetVisible(true);
                std::vector<GaussPeak> peaks;
                for (int el = 0; el < 4; ++el) {
                    double h = kind == kBlank    ? kBlankHeight
                               : kind == kSample ? SampleHeight(el, c)
                                                 : SampleHeight(el, c) + kAdditionRise;
                    peaks.push_back({kElements[el].E, h * (1 + 0.002 * (r - 2)), 0.02});
                }
                FillCurve(
                    curve, -1.2, 0.0, 399, [](double x) { return 0.3 + 0.2 * (x + 1.2); }, peaks);
            }
        ch.data.Valc = ch.data.Vmnt = ch.data.Mas = 10;
        ch.data.Dim.set("мг/л");
        for (int i = 0; i < 4; ++i) {
            ch.data.Vadd[i] = 0.1;
            ch.data.Cadd[i] = 1.0;
        }
        ch.menuRaz(kRazAllOn);
        for (Kind k : kinds) {
            ch.curve(k, 0).SetVisible(true);
            ch.Average(k, true);
        }
        ch.AjustMarkers();
    }
}

} // namespace kestro::test
