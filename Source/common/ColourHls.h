#pragma once
// Hue, luminance and saturation on the 0..240 scale of the Windows colour dialog (the published
// RGB/HLS conversion with HLSMAX 240, RGBMAX 255, undefined hue 160). Colours are 0xRRGGBB.
#include <cstdint>

namespace kestro {

struct Hls {
    int h = 0, l = 0, s = 0;
    bool operator==(const Hls&) const = default;
};

Hls RgbToHls(std::uint32_t rgb);
std::uint32_t HlsToRgb(Hls hls);
// The colour with its luminance replaced (a luminance above 240 gives white).
std::uint32_t WithLuminance(std::uint32_t rgb, int luminance);

} // namespace kestro

namespace kestro {

// The colours of the curve kinds (0 blank, 1 standard, 2 sample, 3 addition), the peak colour and
// the luminance of each kind's background line. One instance for the program.
struct KindColourSettings {
    std::uint32_t kind[4] = {0x00A600, 0xFFCC00, 0x0000FF, 0xBF0000};
    std::uint32_t peak = 0xFF8080;
    int bar[4] = {160, 160, 180, 190}; // before anything is stored

    static KindColourSettings defaults(); // "По умолчанию": bars 142, 160, 193, 194
    std::uint32_t background(int k) const { return WithLuminance(kind[k], bar[k]); }
    bool operator==(const KindColourSettings&) const = default;
};

// Stored colours are Windows TColor values (0x00BBGGRR).
std::uint32_t TColorToRgb(std::uint32_t tcolor);
std::uint32_t RgbToTColor(std::uint32_t rgb);

} // namespace kestro
