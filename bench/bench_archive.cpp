// Saving and reading back the full experiment (3 channels x 4 kinds x 9 repetitions x 399
// points, 4 elements): the data stream alone and the container, against zlib level 9 and inflate
// alone on the same member bytes.
#include "../tests/curves/TestExperiment.h"
#include "archive/ArchiveStore.h"

#include "common/FileIO.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include <zlib.h>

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
        for (Kind k : kKinds)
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

// The yardstick: compress2 level 9 and uncompress of the same members, nothing else.
void BM_Zlib9AndInflateOnly(benchmark::State& state) {
    MethodState ms;
    Experiment e(ms);
    Fill(e);
    const std::vector<ArchiveMember> members = Members(e);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& m : members) {
            uLongf cap = compressBound(static_cast<uLong>(m.data.size()));
            std::string z(cap, '\0');
            compress2(reinterpret_cast<Bytef*>(z.data()), &cap, reinterpret_cast<const Bytef*>(m.data.data()),
                      static_cast<uLong>(m.data.size()), 9);
            bytes += cap;
            std::string back(m.data.size(), '\0');
            uLongf len = static_cast<uLongf>(back.size());
            uncompress(reinterpret_cast<Bytef*>(back.data()), &len, reinterpret_cast<const Bytef*>(z.data()), cap);
            benchmark::DoNotOptimize(back.data());
        }
    }
    state.counters["zlib9_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Zlib9AndInflateOnly)->Unit(benchmark::kMillisecond);

} // namespace

// Opening an archive that carries many extra members (files a user left in "Temp"): every member
// is written back into "Temp" once, without a scan of the folder for each.
void BM_OpenArchiveWithExtraMembers(benchmark::State& state) {
    const auto extra = static_cast<int>(state.range(0));
    MethodState ms;
    Experiment e(ms);
    Fill(e);
    std::vector<ArchiveMember> members = Members(e);
    for (int i = 0; i < extra; ++i)
        members.push_back({"", "note" + std::to_string(i) + ".txt", "note " + std::to_string(i)});
    const auto root = std::filesystem::temp_directory_path() / ("bench_archive_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Temp");
    const ProgramFolder pf(root);
    WriteFileAtomically(root / "many.dat", PackContainer(members));
    MethodState ms2;
    Experiment back(ms2);
    for (auto _ : state)
        LoadFromArchive(back, pf, root / "many.dat");
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_OpenArchiveWithExtraMembers)->Arg(0)->Arg(3000)->Unit(benchmark::kMillisecond);

// A file of zeros as an archive: millions of empty members, refused at the member limit.
void BM_ZerosAsAnArchive(benchmark::State& state) {
    const std::string zeros(std::size_t{64} << 20, '\0');
    for (auto _ : state) {
        try {
            (void)ReadArchiveBytes(zeros);
        } catch (const ArchiveError&) {
        }
    }
}
BENCHMARK(BM_ZerosAsAnArchive)->Unit(benchmark::kMillisecond);
