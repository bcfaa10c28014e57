// Evaluation of a full experiment: 3 channels x 4 kinds x (9 repetitions + mean) x N points,
// four elements, every curve evaluated with boundary tuning from the marker windows; the same on
// an archive recorded from the simulator.
#include "../tests/curves/TestExperiment.h"
#include "archive/ArchiveStore.h"
#include "common/FileIO.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kestro;
using namespace kestro::test;

namespace {

struct FullExperiment {
    MethodState ms;
    std::unique_ptr<ChannelSet> ch[3];
    explicit FullExperiment(int points) {
        ms.CurMethod = FourElementMethod(9);
        for (int c = 0; c < 3; ++c) {
            ch[c] = std::make_unique<ChannelSet>(c + 1, ms);
            ch[c]->UpdateMarkers();
            FillChannel(*ch[c], 4, 9, points);
            for (Kind k : kKinds)
                ch[c]->Average(k, true);
        }
    }
};

// Every curve of a channel, the mean curves included, as the program evaluates a repetition.
[[gnu::noinline]] int EvaluateAllTuned(ChannelSet& set) {
    return EvaluateRepetitions(set, 0);
}

// Arg: points per curve (399 is what a sweep plots; 6400 shows how the cost grows).
void BM_EvaluateFullExperimentTuned(benchmark::State& state) {
    FullExperiment fx(static_cast<int>(state.range(0)));
    int curves = 0;
    for (auto _ : state) {
        curves = 0;
        for (auto& set : fx.ch)
            curves += EvaluateAllTuned(*set);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * curves);
}
BENCHMARK(BM_EvaluateFullExperimentTuned)->Arg(399)->Arg(6400)->Unit(benchmark::kMillisecond);

// An analysis recorded by "kestro analyse" on the simulator (the shipped Zn, Cd, Pb, Cu method,
// noise on): real peak shapes, noise and residual current.
void BM_EvaluateSimulatorArchiveTuned(benchmark::State& state) {
    MethodState ms;
    Experiment e(ms);
    const auto path = std::filesystem::path(KESTRO_BENCH_DATA) / "simulator-zn-cd-pb-cu.dat";
    LoadExperiment(e, ReadArchiveBytes(ReadFileBytes(path)), path.string());
    int curves = 0;
    for (auto _ : state) {
        curves = 0;
        for (int c = 1; c <= 3; ++c)
            curves += EvaluateAllTuned(e.channel(c));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * curves);
    state.counters["curves"] = curves;
}
BENCHMARK(BM_EvaluateSimulatorArchiveTuned)->Unit(benchmark::kMillisecond);

void BM_EvaluateOneCurveStoredWindows(benchmark::State& state) {
    FullExperiment fx(399);
    TCurve& c = fx.ch[0]->curve(kSample, 1);
    fx.ch[0]->MarkersToPeaks(c.Peaks);
    for (auto _ : state) {
        c.CalcCurve(false);
        benchmark::DoNotOptimize(c.Peaks[0].I);
    }
}
BENCHMARK(BM_EvaluateOneCurveStoredWindows)->Unit(benchmark::kMicrosecond);

} // namespace
