#pragma once
// The ranges of the method's fields as the method editor keeps them: the limits of its controls,
// what a method source may hold, and what a record read from a file may hold. One table, so the
// editor, `kestro method build` and the readers agree.
namespace kestro {

struct IntRange {
    int lo, hi;
    constexpr bool contains(long long v) const { return v >= lo && v <= hi; }
};

namespace ranges {

inline constexpr IntRange Rep{0, 9};          // "Повторов в серии"
inline constexpr IntRange Ti{1, 100};         // "Интегрирование [мс]"
inline constexpr IntRange MeasScale{0, 1};    // the two current ranges
inline constexpr IntRange FilterOrder{0, 4};  // "Степень фильтрации"
inline constexpr IntRange WashTime{10, 9999}; // "Время отмывки, сек"
inline constexpr int kWashTimeStep = 10;
inline constexpr IntRange WashVibr{0, 9};       // "Вибрация (0-9)"
inline constexpr IntRange SweepVibrLevel{0, 9}; // "Вибрация (0..9)" of the sweep
inline constexpr IntRange GasMode{0, 2};        // " Азот", " Озон", " Нет"
inline constexpr IntRange StageMode{0, 2}; // "Не выполнять", "Выполнять всегда", "Выполнить перед серией"
inline constexpr IntRange VibrLevel{1, 9};     // stage shaker level, column "<->"
inline constexpr IntRange StageTime{0, 32767}; // stage duration, s (16-bit field)
inline constexpr IntRange Pause{0, 999};       // "Пауза после развертки [с]"
inline constexpr IntRange Technique{0, 4};
inline constexpr IntRange ScanRate{1, 32767};  // W, mV/s (for chronoamperometry the duration, s)
inline constexpr IntRange SqwFrequency{1, 75}; // "Частота F [Гц]"
// Delay (TAST) and pulse width (DPP) travel in one byte.
inline constexpr IntRange TimeFreq{0, 255};
// A step or pulse amplitude in mV whose code still fits the packet (999 codes of 3/8192 V).
inline constexpr IntRange StepMv{1, 366};
inline constexpr IntRange PulseMv{0, 366};

inline constexpr double kPotentialLimit = 3.0; // V, |E| of every potential of the instrument

inline constexpr int kElementNameChars = 10;
inline constexpr int kStageNameChars = 15;
inline constexpr int kMethodNameChars = 50;

} // namespace ranges
} // namespace kestro
