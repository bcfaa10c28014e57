#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestro {

// Measurement kinds, indexed by the kind number used by curves, actions, calculation and archive.
enum Kind : int { kBlank = 0, kStandard = 1, kSample = 2, kAddition = 3 };
constexpr int kKindCount = 4;
inline constexpr std::array<Kind, kKindCount> kKinds = {kBlank, kStandard, kSample, kAddition};
inline constexpr std::array<std::string_view, kKindCount> KindNames = {"ФОН", "СТАНДАРТ", "ПРОБА",
                                                                       "ПРОБА С ДОБАВКОЙ"};

// A kind number that came from outside (a file, a stream, a command): none when out of range.
constexpr std::optional<Kind> KindFromNumber(int n) {
    if (n < 0 || n >= kKindCount) return std::nullopt;
    return static_cast<Kind>(n);
}

// Shaker levels 1..9 (index = level - 1); the drive byte sent is 65 minus the entry.
inline constexpr std::array<std::int16_t, 9> VibrLevelTable = {10, 13, 16, 20, 25, 32, 40, 50, 64};

constexpr int kChannelCount = 3;
inline constexpr std::array<std::string_view, kChannelCount> ChannelLetters = {"A", "B", "C"};

} // namespace kestro
