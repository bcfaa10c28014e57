// Parser throughput on a long sweep stream, and what it allocates per point (nothing).
#include "instrument/FrameParser.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Counts every call of the replaced operator new below; it is atomic, and it is read just before
// and after the feed loop, so only the parser's own allocations are counted.
std::atomic<long long> gAllocations{0};

// This consumer sums the channel 0 differences, which gives the benchmark a result that depends on
// every parsed point.
struct Counter : kestro::FrameConsumer {
    long long points = 0;
    int sum = 0;
    void log(std::string_view) override {} // the log window is hidden
    bool sweepPoint(const kestro::ChannelValues& cur, const kestro::ChannelValues& base) override {
        ++points;
        sum += cur[0] - base[0];
        return false;
    }
};

// A differential-pulse stream: a base frame and a point frame per point, values that include
// the marker bytes.
std::string DppStream(int points) {
    std::string s;
    // Each point takes 14 bytes: a marker and three two-byte values, twice. So 100000 points give
    // 1400000 bytes, reserved in one allocation made before timing starts.
    s.reserve(static_cast<std::size_t>(points) * 14);
    for (int i = 0; i < points; ++i) {
        // Values wrap modulo 65536 and are written low byte first; for i = 5, v = 185 gives the
        // bytes 0xB9, 0x00.
        const auto v = static_cast<std::uint16_t>(i * 37);
        s += '\xAA';
        for (int k = 0; k < 3; ++k)
            s += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        s += '\x55';
        for (int k = 0; k < 3; ++k)
            s += {static_cast<char>(0x55), static_cast<char>(k)};
    }
    return s;
}

void BM_ParseSweepStream(benchmark::State& state) {
    const int points = 100000;
    const std::string stream = DppStream(points);
    const auto chunk = static_cast<std::size_t>(state.range(0));
    Counter c;
    kestro::FrameParser p(&c);
    long long allocations = 0;
    for (auto _ : state) {
        // Both calls run before each pass, so every pass parses the stream from the same parser
        // state.
        p.acceptInput();
        p.beginSweep(32767, false);
        const long long before = gAllocations.load();
        std::string_view rest(stream);
        while (!rest.empty()) {
            // With Arg 4096 the 1400000 bytes split into 341 full chunks and a last chunk of 3264
            // bytes; with 64 they split evenly.
            const std::size_t n = rest.size() < chunk ? rest.size() : chunk;
            p.feed(rest.substr(0, n));
            rest.remove_prefix(n);
        }
        allocations += gAllocations.load() - before;
        benchmark::DoNotOptimize(c.sum);
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(stream.size()));
    state.counters["allocs_per_point"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * points);
}
BENCHMARK(BM_ParseSweepStream)->Arg(64)->Arg(4096);

} // namespace

// Counting replacements of the global allocation functions (malloc-backed on both sides).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++gAllocations;
    // A zero-byte request asks malloc for one byte, and a null from malloc becomes bad_alloc, as
    // operator new must throw.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
