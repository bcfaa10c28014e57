#include "common/ColourHls.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(ColourHls, KnownConversions) {
    struct Case {
        std::uint32_t rgb;
        Hls hls;
    } cases[] = {{0xFF0000, {0, 120, 240}},
                 {0x00FF00, {80, 120, 240}},
                 {0x0000FF, {160, 120, 240}},
                 {0xFFFFFF, {160, 240, 0}},
                 {0x000000, {160, 0, 0}}};
    for (auto c : cases) {
        EXPECT_EQ(RgbToHls(c.rgb), c.hls) << std::hex << c.rgb;
        EXPECT_EQ(HlsToRgb(c.hls), c.rgb) << std::hex << c.rgb;
    }
    // Greys go back without rounding, as the published algorithm does: 120 -> 127.
    EXPECT_EQ(RgbToHls(0x808080), (Hls{160, 120, 0}));
    EXPECT_EQ(HlsToRgb({160, 120, 0}), 0x7F7F7Fu);
}

TEST(ColourHls, LuminanceReplacement) {
    EXPECT_EQ(WithLuminance(0x00A600, 241), 0xFFFFFFu); // above 240: white
    EXPECT_EQ(WithLuminance(0x00A600, 250), 0xFFFFFFu);
    // A grey kind colour gives a grey of the bar's luminance.
    std::uint32_t g = WithLuminance(0x808080, 180);
    EXPECT_EQ(g, 0xBFBFBFu);
    // Hue is kept: a lighter green is still green.
    Hls light = RgbToHls(WithLuminance(0x00A600, 193));
    EXPECT_NEAR(light.h, 80, 1);
    EXPECT_EQ(light.l, 193);
}

TEST(ColourHls, DefaultsAndStoredColours) {
    KindColourSettings d = KindColourSettings::defaults();
    EXPECT_EQ(RgbToTColor(d.peak), 0x8080FFu);
    EXPECT_EQ(RgbToTColor(d.kind[3]), 0x0000BFu);
    EXPECT_EQ(RgbToTColor(d.kind[0]), 0x00A600u);
    EXPECT_EQ(RgbToTColor(d.kind[2]), 0xFF0000u);
    EXPECT_EQ(RgbToTColor(d.kind[1]), 0x00CCFFu);
    EXPECT_EQ(d.bar[0], 142);
    EXPECT_EQ(d.bar[3], 194);
    KindColourSettings start;
    EXPECT_EQ(start.bar[2], 180);
    EXPECT_EQ(start.background(0), WithLuminance(start.kind[0], 160));
}
