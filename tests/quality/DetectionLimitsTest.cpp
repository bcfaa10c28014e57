#include "quality/DetectionLimits.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace kestro;

TEST(DetectionLimits, ThreeAndTenTimesTheNoiseInResultUnits) {
    auto l = LimitsFromNoise(0.002, 0.5, true);
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->lod, 0.003);
    EXPECT_DOUBLE_EQ(l->loq, 0.01);
    EXPECT_TRUE(l->fromBlank);
    for (auto [s, f] : {std::pair{0.0, 0.5}, {-1.0, 0.5}, {0.002, 0.0}, {NAN, 0.5}, {0.002, INFINITY}, {1e308, 1e10}})
        EXPECT_FALSE(LimitsFromNoise(s, f, true)) << s << " " << f;
}

TEST(DetectionLimits, BlankSpreadNeedsTwoDifferentRepetitions) {
    EXPECT_NEAR(*BlankSpread({0.10, 0.12, 0.11}), 0.01, 1e-15);
    EXPECT_FALSE(BlankSpread({0.1}));
    EXPECT_FALSE(BlankSpread({}));
    EXPECT_FALSE(BlankSpread({0.1, 0.1, 0.1})); // an exact simulation: no spread to take
}

// A curved residual current with two peaks and known noise: the estimate outside the windows
// finds the noise, not the peaks or the curvature; rounding to a converter step is its floor.
TEST(DetectionLimits, BaselineNoiseOfACurve) {
    std::mt19937_64 rng(3);
    std::normal_distribution<double> normal(0, 1);
    std::vector<double> x, clean, noisy;
    for (int i = 0; i < 400; ++i) {
        const double e = -1.3 + i * 0.004;
        const double base = 0.05 + 0.02 * e + 0.3 * std::exp((e - 0.35) / 0.1);
        const double peaks = 2 * std::exp(-0.5 * std::pow((e + 0.98) / 0.02, 2)) +
                             std::exp(-0.5 * std::pow((e + 0.45) / 0.02, 2));
        x.push_back(e);
        clean.push_back(base + peaks);
        noisy.push_back(base + peaks + 0.003 * normal(rng));
    }
    const std::vector<std::pair<double, double>> windows = {{-1.06, -0.90}, {-0.53, -0.37}};
    EXPECT_NEAR(BaselineNoise(x, noisy, windows), 0.003, 0.0006);
    // Without the windows the peaks' flanks leak in, but the median keeps them out of the estimate.
    EXPECT_NEAR(BaselineNoise(x, noisy, {}), 0.003, 0.001);

    std::vector<double> rounded;
    for (double v : clean)
        rounded.push_back(std::round(v / 1e-4) * 1e-4);
    const double floor = BaselineNoise(x, rounded, windows);
    EXPECT_GT(floor, 0);
    EXPECT_LE(floor, 1e-4 / std::sqrt(12.0) * 1.0001);
    EXPECT_LT(BaselineNoise(x, clean, windows), 1e-5);

    // Too few points outside the windows, and points that are not numbers.
    EXPECT_EQ(BaselineNoise(x, noisy, {{-2, 2}}), 0);
    EXPECT_EQ(BaselineNoise({0, 1, 2}, {1, 2, 3}, {}), 0);
    std::vector<double> holes = noisy;
    for (std::size_t i = 0; i < holes.size(); i += 2)
        holes[i] = NAN;
    EXPECT_EQ(BaselineNoise(x, holes, {}), 0);
}
