// The kestro command line as a user runs it: whole processes, start-up included. Wall-clock time,
// since the work happens in the child; the child's own CPU time (user + system) is the counter
// "child_cpu_ms", which a busy machine disturbs far less. The tool is the one beside this program.

#include "../tests/archive/ArchiveTestSupport.h"
#include "archive/ArchiveStore.h"
#include "method/MethodFile.h"
#include "method/MethodHelpers.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path BinDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

const fs::path kArchive = fs::path(KESTRO_BENCH_DATA) / "simulator-zn-cd-pb-cu.dat";

double g_childCpuMs = 0;  // of the runs since the last Report
long g_childMaxRssKb = 0; // peak resident memory of the last child

// Runs bin/kestro (or another program beside it) with the arguments, output to /dev/null; the
// exit code.
int RunKestro(const std::vector<std::string>& args, const char* program = "kestro") {
    const std::string exe = (BinDir() / program).string();
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    g_childMaxRssKb = ru.ru_maxrss;
    g_childCpuMs +=
        (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Check(benchmark::State& state, int code) {
    if (code != 0) state.SkipWithError(("kestro exited with " + std::to_string(code)).c_str());
}

void Report(benchmark::State& state) {
    state.counters["child_cpu_ms"] = benchmark::Counter(g_childCpuMs, benchmark::Counter::kAvgIterations);
    g_childCpuMs = 0;
}

// A full experiment (3 channels x 4 kinds x 9 repetitions x 399 points, four elements) saved as
// the program saves it, and a folder of `count` hard links to it (the same bytes, the names a
// batch walks through).
struct FullArchives {
    fs::path dir = fs::temp_directory_path() / ("kestro-bench-full-" + std::to_string(getpid()));
    fs::path archive = dir / "full.dat";
    fs::path folder = dir / "batch";
    explicit FullArchives(int count) {
        fs::create_directories(folder);
        kestro::MethodState ms;
        kestro::Experiment e(ms);
        kestro::test::FillExperiment(e);
        kestro::ProgramFolder pf(dir / "program");
        pf.createWorkingFolders();
        kestro::SaveToArchive(e, pf, archive, false);
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "a%05d.dat", i);
            fs::create_hard_link(archive, folder / name);
        }
    }
    ~FullArchives() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double g_floorCpuMs = 0; // of one full archive, set by the floor benchmark that runs first

// The floor of re-evaluating an archive: its bytes read and inflated, and every curve of it
// evaluated as opening it does. Nothing else can be left out of a batch.
void BM_FullArchiveFloor(benchmark::State& state) {
    FullArchives a(0);
    kestro::MethodState ms;
    kestro::Experiment e(ms);
    kestro::LoadExperiment(e, kestro::ReadArchiveBytes(kestro::ReadArchiveFile(a.archive)),
                           a.archive.string());
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        const kestro::ArchiveContents contents = kestro::ReadArchiveBytes(kestro::ReadArchiveFile(a.archive));
        benchmark::DoNotOptimize(contents.dataStream().data());
        for (int c = 1; c <= 3; ++c)
            benchmark::DoNotOptimize(kestro::test::EvaluateRepetitions(e.channel(c), 0));
    }
    g_floorCpuMs = (ProcessCpuMs() - cpu0) / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = g_floorCpuMs;
}
BENCHMARK(BM_FullArchiveFloor)->Unit(benchmark::kMillisecond);

// "kestro evaluate" of a folder of 100 full archives on one core: the child's CPU time per
// archive, and that over the floor just measured.
void BM_KestroEvaluateFullArchives(benchmark::State& state) {
    FullArchives a(100);
    for (auto _ : state)
        Check(state, RunKestro({"evaluate", "-j", "1", a.folder.string()}));
    const double perArchive = g_childCpuMs / static_cast<double>(state.iterations()) / 100;
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["cpu_ms_per_archive"] = perArchive;
    if (g_floorCpuMs > 0) state.counters["over_floor"] = perArchive / g_floorCpuMs;
    g_childCpuMs = 0;
}
BENCHMARK(BM_KestroEvaluateFullArchives)->Unit(benchmark::kMillisecond)->UseRealTime();

double g_oneJobSeconds = 0; // 10,000 archives with -j 1, set by the first of the benchmarks below

// 10,000 full archives in one call with -j N (arg): wall time, the child's peak memory, and the
// time over -j 1's in the same run. Iterations(1): one batch is 10,000 archives already.
void BM_KestroEvaluateTenThousandArchives(benchmark::State& state) {
    FullArchives a(10000);
    const long jobs = static_cast<long>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Check(state, RunKestro({"evaluate", "-j", std::to_string(jobs), a.folder.string()}));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    seconds /= static_cast<double>(state.iterations());
    if (jobs == 1) g_oneJobSeconds = seconds;
    if (g_oneJobSeconds > 0) state.counters["over_one_job"] = seconds / g_oneJobSeconds;
    state.counters["peak_mb"] = g_childMaxRssKb / 1024.0;
    state.SetItemsProcessed(state.iterations() * 10000);
    Report(state);
}
BENCHMARK(BM_KestroEvaluateTenThousandArchives)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_KestroHelp(benchmark::State& state) {
    for (auto _ : state)
        Check(state, RunKestro({"help"}));
    Report(state);
}
BENCHMARK(BM_KestroHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KestroEvaluateOneArchive(benchmark::State& state) {
    for (auto _ : state)
        Check(state, RunKestro({"evaluate", "--json", kArchive.string()}));
    Report(state);
}
BENCHMARK(BM_KestroEvaluateOneArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same evaluation in kestro-commands, the helper that carries out the other file commands:
// what starting Qt Core and the libraries of those commands costs.
void BM_KestroCommandsEvaluateOneArchive(benchmark::State& state) {
    for (auto _ : state)
        Check(state, RunKestro({"evaluate", "--json", kArchive.string()}, "kestro-commands"));
    Report(state);
}
BENCHMARK(BM_KestroCommandsEvaluateOneArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

// One call for a folder of 100 archives; the time per archive is the reciprocal of items/s.
void BM_KestroEvaluateHundredArchivesInOneCall(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("kestro-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (int i = 0; i < 100; ++i)
        fs::copy_file(kArchive, dir / ("a" + std::to_string(i) + ".dat"),
                      fs::copy_options::overwrite_existing);
    for (auto _ : state)
        Check(state, RunKestro({"evaluate", dir.string()}));
    state.SetItemsProcessed(state.iterations() * 100);
    Report(state);
    fs::remove_all(dir);
}
BENCHMARK(BM_KestroEvaluateHundredArchivesInOneCall)->Unit(benchmark::kMillisecond)->UseRealTime();

// The instrument's own time for an analysis of a method: every stage that runs, and every sweep
// at its scan rate (a chronoamperometric record for its duration) with its hold at the end
// potential and, for a cyclic method, its way back, in each repetition of `kinds` kinds. Nothing
// can finish sooner than this over its speed-up.
double InstrumentSeconds(const fs::path& methodFile, int kinds) {
    const kestro::TMethodRec m = kestro::ReadMethodFile(methodFile, kestro::TMethodRec::zeroed());
    double perRepetition = 0;
    for (const auto& s : m.Sweeps) {
        if (!s.Active) continue;
        const bool chrono = s.Technique == static_cast<int>(kestro::Technique::LV);
        const double sweep = chrono ? s.W : s.W > 0 ? std::fabs(s.Ee - s.Es) * 1000.0 / s.W : 0.0;
        perRepetition += sweep * (m.Cyclic ? 2 : 1) + s.Pause;
    }
    double seconds = 0;
    for (int r = 0; r < m.Rep; ++r) {
        seconds += perRepetition;
        for (const auto& stage : m.Etaps)
            if (kestro::StageRunsInRepetition(stage, r)) seconds += stage.T;
    }
    return seconds * kinds;
}

// A whole analysis (blank, sample, addition; three repetitions each) of the shipped method on the
// built-in simulator at a thousand times its real speed, beside its floor: the method's
// instrument time over a thousand.
void BM_KestroAnalyseSpeed1000(benchmark::State& state) {
    const fs::path method = BinDir() / "Methods" / "Zn, Cd, Pb, Cu  в воде.mtd";
    const fs::path out = fs::temp_directory_path() / ("kestro-bench-" + std::to_string(getpid()) + ".dat");
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Check(state, RunKestro({"analyse", "--method", method.string(), "-o", out.string(), "--speed", "1000",
                                "--quiet"}));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    seconds /= static_cast<double>(state.iterations());
    const double floor = InstrumentSeconds(method, 3) / 1000;
    state.counters["floor_s"] = floor;
    state.counters["over_floor"] = seconds / floor;
    Report(state);
    fs::remove(out);
}
BENCHMARK(BM_KestroAnalyseSpeed1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

// "kestro simulate" started beside this program (at the speed given) and what it prints first:
// "tcp 127.0.0.1:PORT" or "pty /dev/pts/N". Ends the simulator when it goes.
struct SimulatorProcess {
    pid_t pid = 0;
    std::string where;
    SimulatorProcess(const std::string& transport, const std::string& speed) {
        const std::string exe = (BinDir() / "kestro").string();
        std::vector<std::string> args{exe, "simulate"};
        if (transport == "tcp") {
            args.insert(args.end(), {"--tcp", "0"});
        } else {
            args.push_back("--pty");
        }
        args.insert(args.end(), {"--speed", speed});
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        output = out[0]; // kept open: the simulator writes its status after this line
        const std::size_t space = line.find(' ');
        if (space != std::string::npos) where = line.substr(space + 1);
    }
    ~SimulatorProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0) close(output);
    }
    int output = -1;
};

// The same analysis with the simulator as a separate program at a thousand times its real speed,
// behind TCP (arg 0) or a pseudo-terminal (arg 1): the link takes the simulator's clock from its
// first line, so the dialogue runs at its pace too.
void BM_KestroAnalyseOverSimulatorLink(benchmark::State& state) {
    const bool tcp = state.range(0) == 0;
    const fs::path method = BinDir() / "Methods" / "Zn, Cd, Pb, Cu  в воде.mtd";
    const fs::path out = fs::temp_directory_path() / ("kestro-bench-" + std::to_string(getpid()) + ".dat");
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = std::make_unique<SimulatorProcess>(tcp ? "tcp" : "pty", "1000");
        const std::string instrument = (tcp ? "tcp:" : "serial:") + sim->where;
        state.ResumeTiming();
        if (sim->where.empty()) {
            state.SkipWithError("kestro simulate did not start");
            break;
        }
        Check(state, RunKestro({"analyse", "--method", method.string(), "-o", out.string(), "--instrument",
                                instrument, "--quiet"}));
        if (state.error_occurred()) break;
        state.PauseTiming();
        sim.reset();
        state.ResumeTiming();
    }
    Report(state);
    fs::remove(out);
}
BENCHMARK(BM_KestroAnalyseOverSimulatorLink)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
