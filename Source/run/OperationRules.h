#pragma once
// Texts and small rules of the washing, the electrode preparation, the shaker buttons and the
// service run, kept free of windows and timers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestro {

// Elapsed washing time: hours + " : " + minutes + " : " + seconds, without leading zeros.
std::string WashElapsedText(long long seconds);

// What the preparation window shows for a frame: the current in mA and the seconds left.
std::string PrepareFrameText(std::int16_t rawCurrent, int secondsLeft);
// The preparation ended by time, or was interrupted after `seconds`.
std::string PrepareFinishedText();
std::string PrepareInterruptedText(int seconds);
// The current field ("" counts as 0). Empty optional for text that is no number.
std::optional<double> ParsePrepareCurrent(std::string_view text);
// The time field, digits only ("" counts as 0). Empty optional for text that is no number.
std::optional<int> ParsePrepareSeconds(std::string_view text);

// One press of a shaker button: the level moved by `delta`. A result outside 1..9 is pulled back
// into that range and then nothing is sent and nothing is remembered.
struct ShakerStep {
    int level = 1;
    bool changed = false; // the label, the instrument and the method take the new level
};
ShakerStep StepShakerLevel(int level, int delta);

// Elapsed service-run time as "hh:mm:ss"; hours go on counting past 24.
std::string ServiceClockText(long long seconds);
// The control byte of a service-run stage: UV lamp and gas valve, everything else off.
std::uint8_t ServiceStageControl(bool uv, bool valve);

} // namespace kestro
