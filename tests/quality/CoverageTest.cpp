// The uncertainty against the simulator's hidden truth: forty seeded noisy analyses of the same
// sample, each with its own reading noise; the interval Cx ± U of every channel must hold the
// truth in at least 85 % of them, and the noise-free simulator quantifies every element it holds.
#include "VirtualAnalysis.h"
#include "calc/Concentration.h"
#include "calc/HeadlessResults.h"
#include "support/TestMethods.h"

#include <gtest/gtest.h>

using namespace kestro;
using namespace kestro::test;

namespace {

constexpr double kReadingNoiseUa = 0.003; // what the simulator host reads with by default
const char* const kElements[] = {"Zn", "Cd", "Pb", "Cu"};

struct Analysis {
    VirtualAnalysis run;
    std::unique_ptr<HeadlessResults> results;

    Analysis(std::uint64_t seed, double noise) : run(ShortMethod(3), seed, noise) {
        for (Kind kind : {kBlank, kSample, kAddition})
            run.measure(kind);
        ResultsOptions o;
        o.by = kByAddition;
        Experiment& e = run.experiment();
        results = std::make_unique<HeadlessResults>(run.method().CurMethod,
                                                    std::array<ChannelSet*, 3>{&e.channel(1), &e.channel(2),
                                                                               &e.channel(3)},
                                                    MethodsDbLoad{}, o);
    }
    double truth(int j) { return run.control().scenario().truth.at(kElements[j]); }
    const CalcDlgModel& model() const { return results->model(); }
};

} // namespace

TEST(Coverage, ExpandedUncertaintyHoldsTheTruth) {
    constexpr int kRuns = 40;
    std::array<std::array<int, 4>, 4> held{}; // [element][channel A, B, C, final]
    for (int seed = 1; seed <= kRuns; ++seed) {
        Analysis a(static_cast<std::uint64_t>(seed), kReadingNoiseUa);
        for (int j = 0; j < 4; ++j) {
            const double t = a.truth(j);
            for (int c = 0; c < 3; ++c) {
                const auto& u = a.model().quality.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)].u;
                if (u && std::fabs(u->cx - t) <= u->U) ++held[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
            }
            const auto& r = a.model().quality.elements[static_cast<std::size_t>(j)].result;
            if (r && std::fabs(r->value - t) <= r->U) ++held[static_cast<std::size_t>(j)][3];
        }
    }
    for (int j = 0; j < 4; ++j)
        for (int c = 0; c < 4; ++c) {
            const int n = held[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
            EXPECT_GE(n, 34) << kElements[j] << (c < 3 ? std::string(" channel ") + "ABC"[c] : " final") << ": " << n
                             << " of " << kRuns;
        }
}

TEST(Coverage, NoiseFreeSimulatorQuantifiesItsLowestTruth) {
    Analysis a(1, 0.0);
    double lowest = 1e9;
    for (int j = 0; j < 4; ++j)
        lowest = std::min(lowest, a.truth(j));
    for (int j = 0; j < 4; ++j) {
        for (int c = 0; c < 3; ++c) {
            const ChannelQuality& q = a.model().quality.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)];
            ASSERT_TRUE(q.limits) << kElements[j] << " channel " << c;
            EXPECT_FALSE(q.limits->fromBlank); // identical blanks: the baseline gives the noise
            EXPECT_LT(q.limits->loq, lowest) << kElements[j] << " channel " << c;
            EXPECT_LT(q.limits->lod, q.limits->loq);
            EXPECT_FALSE(q.belowLoq);
            // Without noise what remains is the preparation's share and the evaluation's small bias.
            ASSERT_TRUE(q.u);
            EXPECT_LE(std::fabs(q.u->cx - a.truth(j)), q.u->U) << kElements[j] << " channel " << c;
        }
        const ElementQuality& e = a.model().quality.elements[static_cast<std::size_t>(j)];
        ASSERT_TRUE(e.result && e.loq);
        EXPECT_EQ(e.used, "ABC");
        EXPECT_FALSE(e.belowLoq);
    }
}
