#pragma once
// The analysis method record: a 672-byte little-endian image that is also the method file.
// Offsets are part of the file format and checked at compile time.
#include "common/ShortString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestro {

enum class Technique : std::uint8_t { DCT = 0, TAST = 1, DPP = 2, SQW = 3, LV = 4 };

struct TElementRec {
    ShortString<10> Name; // empty = slot unused
    std::uint8_t pad0;
    float E; // peak potential, V
    std::uint8_t reserved[8];
};

struct TEtapRec {
    std::uint8_t Mode; // 0 not run, 1 every repetition, 2 before the series only
    ShortString<15> Name;
    std::uint8_t pad0[3];
    float E1;       // V; <= -1000 means none
    float E2;       // V; <= -1000 means none (one-potential stage)
    std::int16_t T; // s; below 1 never run
    std::uint8_t UV;
    std::uint8_t Vibr;
    std::uint8_t Gas;
    std::uint8_t pad1;
    std::int16_t VibrLevel; // 1..9
};

struct TSweepRec {
    std::uint8_t Active; // 1 = in use
    std::uint8_t Technique;
    std::uint8_t pad0[2];
    float Es;
    float Ee;
    std::int16_t W; // mV/s; for chronoamperometry the duration in s
    std::int16_t Pause;
    std::uint8_t TimeFreq;
    std::uint8_t pad1;
    std::int16_t StepAmp;
    std::int16_t PulseAmp;
    std::uint8_t reserved[2];
};

constexpr int kElementSlots = 6;
constexpr int kEtapSlots = 8;
constexpr int kSweepSlots = 4;
constexpr float kNoPotential = -1000.0f;

struct TMethodRec {
    ShortString<50> MethodName;
    ShortString<50> ManualFile; // carries the extra settings text
    std::uint8_t pad0[2];
    std::int32_t Rep;
    std::uint8_t Aux;
    std::uint8_t pad1[3];
    std::int32_t Ti;
    std::int32_t MeasScale;
    TElementRec Elements[kElementSlots];
    TEtapRec Etaps[kEtapSlots];
    TSweepRec Sweeps[kSweepSlots];
    std::uint8_t Cyclic;
    std::uint8_t TimeScale;
    std::uint8_t pad2[2];
    float WashE;
    std::int32_t FilterOrder;
    std::int32_t Derivative;
    std::int32_t Invert;
    std::int32_t doLSM;

    static constexpr std::size_t kSize = 672;

    // Every byte zero: the state of the current method before a file is loaded.
    static TMethodRec zeroed();
    // Reads the first min(size, 672) bytes over `base`, as loading a short file does.
    static TMethodRec fromBytes(std::string_view bytes, const TMethodRec& base);
    static TMethodRec fromBytes(std::string_view bytes) { return fromBytes(bytes, zeroed()); }
    std::string_view bytes() const { return {reinterpret_cast<const char*>(this), kSize}; }

    // Element slots in use: the list ends at the first empty name.
    int elementCount() const;
};

static_assert(sizeof(TElementRec) == 24);
static_assert(sizeof(TEtapRec) == 36);
static_assert(sizeof(TSweepRec) == 24);
static_assert(sizeof(TMethodRec) == TMethodRec::kSize);
static_assert(offsetof(TElementRec, E) == 12);
static_assert(offsetof(TEtapRec, Name) == 1 && offsetof(TEtapRec, E1) == 20 && offsetof(TEtapRec, E2) == 24);
static_assert(offsetof(TEtapRec, T) == 28 && offsetof(TEtapRec, UV) == 30 && offsetof(TEtapRec, Gas) == 32);
static_assert(offsetof(TEtapRec, VibrLevel) == 34);
static_assert(offsetof(TSweepRec, Es) == 4 && offsetof(TSweepRec, Ee) == 8 && offsetof(TSweepRec, W) == 12);
static_assert(offsetof(TSweepRec, Pause) == 14 && offsetof(TSweepRec, TimeFreq) == 16);
static_assert(offsetof(TSweepRec, StepAmp) == 18 && offsetof(TSweepRec, PulseAmp) == 20);
static_assert(offsetof(TMethodRec, ManualFile) == 51 && offsetof(TMethodRec, Rep) == 104);
static_assert(offsetof(TMethodRec, Aux) == 108 && offsetof(TMethodRec, Ti) == 112);
static_assert(offsetof(TMethodRec, MeasScale) == 116 && offsetof(TMethodRec, Elements) == 120);
static_assert(offsetof(TMethodRec, Etaps) == 264 && offsetof(TMethodRec, Sweeps) == 552);
static_assert(offsetof(TMethodRec, Cyclic) == 648 && offsetof(TMethodRec, TimeScale) == 649);
static_assert(offsetof(TMethodRec, WashE) == 652 && offsetof(TMethodRec, FilterOrder) == 656);
static_assert(offsetof(TMethodRec, Derivative) == 660 && offsetof(TMethodRec, Invert) == 664);
static_assert(offsetof(TMethodRec, doLSM) == 668);
static_assert(std::is_trivially_copyable_v<TMethodRec> && std::is_standard_layout_v<TMethodRec>);

} // namespace kestro
