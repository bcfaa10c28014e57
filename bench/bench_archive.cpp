// Saving and reading back the full experiment (3 channels x 4 kinds x 9 repetitions x 399
// points, 4 elements): the data stream alone and the zlib container (level 9).
#include "../tests/curves/TestExperiment.h"
#include "archive/ArchiveStore.h"

#include <benchmark/benchmark.h>

using namespace kestro;
using namespace kestro::test;

namespace {

void Fill(Experiment& e) {
    e.method().CurMethod = FourElementMethod(9);
    for (int c = 1; c <= 3; ++c) {
        ChannelSet& ch = e.channel(c);
        ch.UpdateScale();
        ch.UpdateMarkers();
        FillChannel(ch, 4, 9, 399);
        EvaluateRepetitions(ch);
        for (int k = 0; k < 4; ++k)
            ch.Average(k, true);
    }
    e.SetComment("benchmark");
}

std::vector<ArchiveMember> Members(const Experiment& e) {
    return {{"", kData1, WriteExperimentStream(e)},
            {"", kData2, WritePeakWindows(e)},
            {"", kData3, WriteBlankAsSampleFlag(e)},
            {"", kIfParam, WriteConditions(e.conditions)}};
}

void BM_StreamSaveAndLoad(benchmark::State& state) {
    MethodState ms;
    Experiment e(ms);
    Fill(e);
    MethodState ms2;
    Experiment back(ms2);
    for (auto _ : state) {
        std::string s = WriteExperimentStream(e);
        LoadExperiment(back, ReadArchiveBytes(std::move(s)), "bench.dat");
    }
}
BENCHMARK(BM_StreamSaveAndLoad)->Unit(benchmark::kMillisecond);

void BM_ContainerSaveAndLoad(benchmark::State& state) {
    MethodState ms;
    Experiment e(ms);
    Fill(e);
    MethodState ms2;
    Experiment back(ms2);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string packed = PackContainer(Members(e));
        bytes = packed.size();
        LoadExperiment(back, ReadArchiveBytes(std::move(packed)), "bench.dat");
    }
    state.counters["archive_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ContainerSaveAndLoad)->Unit(benchmark::kMillisecond);

void BM_ContainerPackOnly(benchmark::State& state) {
    MethodState ms;
    Experiment e(ms);
    Fill(e);
    for (auto _ : state)
        benchmark::DoNotOptimize(PackContainer(Members(e)));
}
BENCHMARK(BM_ContainerPackOnly)->Unit(benchmark::kMillisecond);

} // namespace
