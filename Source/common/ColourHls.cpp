/*
 * Converts between 0xRRGGBB and integer HLS on a 0..240 scale with rounding integer arithmetic, so
 * a round trip gives the values the Windows colour dialog shows. WithLuminance chains both
 * directions to recolour a kind's background line. The TColor helpers swap the red and blue bytes
 * of stored values.
 */
#include "ColourHls.h"

#include <algorithm>

namespace kestro {
namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

int R(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int G(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
int B(std::uint32_t c) {
    return static_cast<int>(c & 0xFF);
}

// The published integer algorithm, step for step.
int HueToRgb(int n1, int n2, int hue) {
    // Brings a hue shifted by plus or minus 80 back into 0..240; HlsToRgb never shifts it by more
    // than that.
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2) return n2;
    if (hue < kHlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

int Channel(int v) {
    return std::clamp((v * kRgbMax + kHlsMax / 2) / kHlsMax, 0, 255);
}

} // namespace

Hls RgbToHls(std::uint32_t rgb) {
    const int r = R(rgb), g = G(rgb), b = B(rgb);
    const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
    Hls out;
    // Example: pure red 0xFF0000 gives l = (255*240 + 255) / 510 = 120, s = 240 and h = 0, since
    // bDelta and gDelta are both 40.
    out.l = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    // Greys have no hue: s is 0 and h takes the fixed undefined hue 160.
    if (cMax == cMin) {
        out.s = 0;
        out.h = kUndefinedHue;
        return out;
    }
    const int sum = cMax + cMin, diff = cMax - cMin;
    if (out.l <= kHlsMax / 2)
        out.s = (diff * kHlsMax + sum / 2) / sum;
    else
        out.s = (diff * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    const int rDelta = ((cMax - r) * (kHlsMax / 6) + diff / 2) / diff;
    const int gDelta = ((cMax - g) * (kHlsMax / 6) + diff / 2) / diff;
    const int bDelta = ((cMax - b) * (kHlsMax / 6) + diff / 2) / diff;
    if (r == cMax)
        out.h = bDelta - gDelta;
    else if (g == cMax)
        out.h = kHlsMax / 3 + rDelta - bDelta;
    else
        out.h = 2 * kHlsMax / 3 + gDelta - rDelta;
    if (out.h < 0) out.h += kHlsMax;
    if (out.h > kHlsMax) out.h -= kHlsMax;
    return out;
}

std::uint32_t HlsToRgb(Hls hls) {
    int r, g, b;
    if (hls.s == 0) {
        // Truncates rather than rounds: l 120 gives grey 127.
        r = g = b = std::clamp(hls.l * kRgbMax / kHlsMax, 0, 255);
    } else {
        // At l 240 both magic values come out 240, so every channel is 255; this is why any
        // luminance of 240 or above ends white.
        int magic2 = hls.l <= kHlsMax / 2 ? (hls.l * (kHlsMax + hls.s) + kHlsMax / 2) / kHlsMax
                                          : hls.l + hls.s - (hls.l * hls.s + kHlsMax / 2) / kHlsMax;
        int magic1 = 2 * hls.l - magic2;
        r = Channel(HueToRgb(magic1, magic2, hls.h + kHlsMax / 3));
        g = Channel(HueToRgb(magic1, magic2, hls.h));
        b = Channel(HueToRgb(magic1, magic2, hls.h - kHlsMax / 3));
    }
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

std::uint32_t WithLuminance(std::uint32_t rgb, int luminance) {
    Hls h = RgbToHls(rgb);
    h.l = std::clamp(luminance, 0, kHlsMax);
    return HlsToRgb(h);
}

} // namespace kestro

namespace kestro {

// Keeps the kind and peak colours of a default instance; only the bar luminances differ.
KindColourSettings KindColourSettings::defaults() {
    KindColourSettings s;
    s.bar[0] = 142;
    s.bar[1] = 160;
    s.bar[2] = 193;
    s.bar[3] = 194;
    return s;
}

std::uint32_t TColorToRgb(std::uint32_t t) {
    // Swaps the lowest and third bytes and drops the top one. The swap is its own inverse, so
    // RgbToTColor reuses it. Example: TColor 0x0000FF becomes 0xFF0000.
    return ((t & 0xFF) << 16) | (t & 0xFF00) | ((t >> 16) & 0xFF);
}
std::uint32_t RgbToTColor(std::uint32_t rgb) {
    return TColorToRgb(rgb);
}

} // namespace kestro
