/*
 * Fills an experiment with a four-element, nine-repetition method and, on each of three channels,
 * synthetic curves of every kind, evaluated and averaged, plus volumes, concentrations, a comment
 * and conditions, for archive tests to save, pack and compare.
 */
#pragma once
#include "../curves/TestExperiment.h"
#include "archive/Experiment.h"

namespace kestro::test {

// The full experiment: 3 channels x 4 kinds x 9 repetitions x 399 points, 4 elements, evaluated.
inline void FillExperiment(Experiment& e, int points = 399) {
    e.method().CurMethod = FourElementMethod(9);
    e.method().Extra.WashTime = 90;
    for (int c = 1; c <= 3; ++c) {
        ChannelSet& ch = e.channel(c);
        ch.UpdateScale();
        ch.UpdateMarkers();
        FillChannel(ch, 4, 9, points);
        EvaluateRepetitions(ch);
        // Valc comes out 11, 12, 13 for channels 1 to 3.
        ch.data.Valc = 10 + c;
        ch.data.Vmnt = 25;
        ch.data.Mas = 0.5;
        ch.data.Dim.set("мг/кг");
        ch.data.Vstd = 0.1;
        for (int i = 0; i < 4; ++i) {
            // Cstd runs 0.5, 1.5, 2.5, 3.5 and Vadd 0.02, 0.04, 0.06, 0.08 over the four elements.
            ch.data.Cstd[i] = 0.5 + i;
            ch.data.Vadd[i] = 0.02 * (i + 1);
            ch.data.Cadd[i] = 1.0;
        }
        ch.menuRaz(kRazAllOn);
        for (Kind k : kKinds) {
            ch.curve(k, 0).SetVisible(true);
            ch.Average(k, true);
        }
        ch.AjustMarkers();
    }
    e.SetComment("Вода водопроводная, проба №7");
    e.conditions = {21, 745, 55};
}

} // namespace kestro::test
