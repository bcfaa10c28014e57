// The workstation's start against its yardstick, a bare Qt window with three QCustomPlot charts of
// 40 curves (bare_chart_window, built beside this program): the wall time from starting the
// process to its first painted frame, and its peak memory until it has settled a second later.
// The two programs alternate in one run and the medians are compared, so that a machine busy
// with other work slows both alike. Under X (xvfb-run) the real window system draws; without a
// DISPLAY the offscreen platform does. KestroPro starts with a program folder of its own, set up
// by a first session before the timed starts.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettleMs = "1000";

fs::path BinDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

struct Start {
    double ms = 0;     // process start to the first painted frame
    double peakMb = 0; // peak resident memory until it ended
    bool painted = false;
};

Start RunToFirstPaint(const std::string& program, const std::vector<std::string>& args,
                      const std::string& probe = kSettleMs) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("KESTRO_STARTUP_PROBE=", 0) != 0) env.emplace_back(*e);
    env.push_back("KESTRO_STARTUP_PROBE=" + probe);
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string exe = (BinDir() / program).string();
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Start s;
    int out[2];
    if (pipe(out) != 0) return s;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return s;
    }
    std::string text;
    char buf[64];
    for (ssize_t n; text.find('\n') == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    s.painted = text.rfind("first-paint\n", 0) == 0;
    close(out[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    s.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    s.painted = s.painted && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_StartToFirstPaint(benchmark::State& state) {
    if (!fs::exists(BinDir() / "KestroPro") || !fs::exists(BinDir() / "bare_chart_window")) {
        state.SkipWithError("KestroPro or bare_chart_window is not built beside this program");
        return;
    }
    const fs::path progDir = fs::temp_directory_path() / ("kestro-bench-start-" + std::to_string(getpid()));
    const std::vector<std::string> proArgs{"--prog-dir", progDir.string()};
    // The first start sets up the program folder and ends as closing the window does, so that the
    // measured starts are those of a returning user (settings and channel configurations saved);
    // one start of each fills the file cache.
    if (!RunToFirstPaint("KestroPro", proArgs, "quit").painted ||
        !RunToFirstPaint("KestroPro", proArgs).painted || !RunToFirstPaint("bare_chart_window", {}).painted) {
        state.SkipWithError("a program did not report its first painted frame");
        fs::remove_all(progDir);
        return;
    }
    std::vector<double> refMs, proMs, refMb, proMb;
    for (auto _ : state) {
        for (bool pro : {false, true}) {
            const Start s =
                pro ? RunToFirstPaint("KestroPro", proArgs) : RunToFirstPaint("bare_chart_window", {});
            if (!s.painted) state.SkipWithError("a program did not report its first painted frame");
            (pro ? proMs : refMs).push_back(s.ms);
            (pro ? proMb : refMb).push_back(s.peakMb);
        }
    }
    fs::remove_all(progDir);
    state.counters["bare_ms"] = Median(refMs);
    state.counters["kestro_ms"] = Median(proMs);
    state.counters["time_ratio"] = Median(proMs) / Median(refMs);
    state.counters["bare_peak_mb"] = Median(refMb);
    state.counters["kestro_peak_mb"] = Median(proMb);
    state.counters["memory_ratio"] = Median(proMb) / Median(refMb);
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace
