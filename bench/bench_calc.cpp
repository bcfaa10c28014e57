// The results dialog recalculates on every option change and click: means, concentrations and
// both grid passes for three channels must stay far below a frame.
#include "calc/CalcDlgModel.h"
#include "calc/MethodsDatabase.h"
#include "calc/SignalMeans.h"

#include <benchmark/benchmark.h>

using namespace kestro;

namespace {

// Member order matters: prompts is declared before model, so it exists when model is constructed
// with it. The channels handed to bind point into this object's data and peaks arrays.
struct Setup {
    TMethodRec method = TMethodRec::zeroed();
    std::array<ChannelCalcData, 3> data{};
    std::array<ChannelPeaks, 3> peaks{};
    ScriptedPrompts prompts;
    CalcDlgModel model{prompts};

    Setup() {
        const char* names[] = {"Zn", "Cd", "Pb", "Cu", "Hg", "As"};
        std::vector<RepeatabilityRow> rows;
        for (int j = 0; j < 6; ++j) {
            method.Elements[j].Name.set(names[j]);
            RepeatabilityRow r;
            r.Element = names[j];
            r.Object = "Питьевая вода";
            // Each element gets five c values and four each of d and delta, the same for all six
            // elements.
            r.c = {0.0001, 0.001, 0.01, 0.1, 1};
            r.d = {40, 30, 20, 10};
            r.delta = {50, 35, 25, 15};
            rows.push_back(r);
        }
        model.setTable(RepeatabilityTable(rows));
        std::array<CalcChannel, 3> ch;
        for (std::size_t c = 0; c < 3; ++c) {
            // In each channel Valc, Vmnt and Mas are 10, every Cadd slot is 1 and every Vadd slot
            // is 0.1.
            data[c].Valc = data[c].Vmnt = data[c].Mas = 10;
            data[c].Cadd.fill(1);
            data[c].Vadd.fill(0.1);
            for (Kind kind : kKinds)
                for (int slot = 0; slot < kCurveSlots; ++slot) {
                    CurvePeaks& p =
                        peaks[c].curves[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
                    p.pointCount = 400;
                    // Each slot of each kind gets six equal intensities built from kind, slot and
                    // channel; for a kind value of 1, slot 2 and channel index 1 that is 0.1 + 0.5
                    // + 0.002 + 0.01 = 0.612.
                    for (int j = 0; j < 6; ++j)
                        p.I[static_cast<std::size_t>(j)] =
                            0.1 + int(kind) * 0.5 + slot * 0.001 + static_cast<double>(c) * 0.01;
                }
            ch[c] = {&data[c], &peaks[c], 6, false};
        }
        model.bind(&method, ch, 0);
        model.formShow();
        model.cbObjectsChange(1);
    }
};

void BM_RecalcSixElementsWithObject(benchmark::State& state) {
    Setup s;
    s.model.cbAverage.checked = false; // means from the nine repetitions
    for (auto _ : state) {
        s.model.recalc();
        // Using the cells keeps recalc's work from being optimized away.
        benchmark::DoNotOptimize(s.model.cells());
    }
}
BENCHMARK(BM_RecalcSixElementsWithObject);

void BM_CalcMeansNineRepetitions(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        // Only channel 0's means are timed.
        CalcMeans(s.data[0], s.peaks[0], 6, false);
        benchmark::DoNotOptimize(s.data[0].Imean);
    }
}
BENCHMARK(BM_CalcMeansNineRepetitions);

void BM_ParseShippedSizedTable(benchmark::State& state) {
    // The header and 200 rows are built once, outside the timed loop, so only parsing is measured.
    std::string csv = "Element,Object,c1,c2,c3,c4,c5,d1,d2,d3,d4,delta1,delta2,delta3,delta4\n";
    for (int i = 0; i < 200; ++i)
        csv += "E" + std::to_string(i) + ",Питьевая вода,0.0005,0.005,0.05,0.5,5,39,28,22,17,45,32,25,20\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseMethodsCsv(csv));
}
BENCHMARK(BM_ParseShippedSizedTable);

} // namespace
