// Evaluation of a full experiment: 3 channels x 4 kinds x (9 repetitions + mean) x 399 points,
// four elements, every curve evaluated with boundary tuning from the marker windows.
#include "../tests/curves/TestExperiment.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kestro;
using namespace kestro::test;

namespace {

struct FullExperiment {
    MethodState ms;
    std::unique_ptr<ChannelSet> ch[3];
    FullExperiment() {
        ms.CurMethod = FourElementMethod(9);
        for (int c = 0; c < 3; ++c) {
            ch[c] = std::make_unique<ChannelSet>(c + 1, ms);
            ch[c]->UpdateMarkers();
            FillChannel(*ch[c], 4, 9, 399);
            for (int k = 0; k < 4; ++k)
                ch[c]->Average(k, true);
        }
    }
};

void BM_EvaluateFullExperimentTuned(benchmark::State& state) {
    FullExperiment fx;
    for (auto _ : state) {
        for (auto& set : fx.ch)
            for (int k = 0; k < 4; ++k)
                for (int r = 0; r < kRepSlots; ++r) {
                    TCurve& c = set->curve(k, r);
                    set->MarkersToPeaks(c.Peaks);
                    c.CalcCurve(true);
                }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(BM_EvaluateFullExperimentTuned)->Unit(benchmark::kMillisecond);

void BM_EvaluateOneCurveStoredWindows(benchmark::State& state) {
    FullExperiment fx;
    TCurve& c = fx.ch[0]->curve(2, 1);
    fx.ch[0]->MarkersToPeaks(c.Peaks);
    for (auto _ : state) {
        c.CalcCurve(false);
        benchmark::DoNotOptimize(c.Peaks[0].I);
    }
}
BENCHMARK(BM_EvaluateOneCurveStoredWindows)->Unit(benchmark::kMicrosecond);

} // namespace
