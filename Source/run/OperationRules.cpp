/*
 * Builds the display texts and checks the input fields of the washing, preparation, shaker and
 * service-run windows as plain functions that keep no state, so each can be called and tested
 * without any window or timer.
 */
#include "OperationRules.h"

#include "common/Translate.h"

#include "instrument/Conversions.h"
#include "instrument/ProtocolCodes.h"
#include "method/MethodHelpers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kestro {

// A negative count is clamped to zero; 3725 s gives "1 : 2 : 5", with each part unpadded.
std::string WashElapsedText(long long seconds) {
    if (seconds < 0) seconds = 0;
    return std::to_string(seconds / 3600) + " : " + std::to_string(seconds / 60 % 60) + " : " +
           std::to_string(seconds % 60);
}

std::string PrepareFrameText(std::int16_t rawCurrent, int secondsLeft) {
    return "\n\r" + Tr(QT_TRANSLATE_NOOP("Kestro", "Ток =")) + FormatFixed(PrepareCurrent(rawCurrent), 7, 2) +
           Tr(QT_TRANSLATE_NOOP("Kestro", "[мА]")) + "\n\r" + Tr(QT_TRANSLATE_NOOP("Kestro", "Осталось =")) + "\n\r" +
           std::to_string(secondsLeft) + "[c]";
}

std::string PrepareFinishedText() {
    return "\n\r" + Tr(QT_TRANSLATE_NOOP("Kestro", "Подготовка закончена"));
}

std::string PrepareInterruptedText(int seconds) {
    return "\n\r" + Tr(QT_TRANSLATE_NOOP("Kestro", "Подготовка прервана\n\rчерез ")) + std::to_string(seconds) +
           Tr(QT_TRANSLATE_NOOP("Kestro", " с"));
}

std::optional<double> ParsePrepareCurrent(std::string_view text) {
    // An empty field is accepted as 0 rather than rejected.
    if (text.empty()) return 0.0;
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // The whole string must be consumed and stay in range; any of the letters e, x, n or i is
    // refused, so exponent notation, hexadecimal and the nan/inf spellings that strtod would
    // accept do not pass.
    if (end != s.c_str() + s.size() || errno == ERANGE || s.find_first_of("eExXnNiI") != std::string::npos)
        return std::nullopt;
    return v;
}

std::optional<int> ParsePrepareSeconds(std::string_view text) {
    if (text.empty()) return 0;
    // More than five characters are refused before the loop, so the value stays at most 99999 and
    // the int cannot overflow.
    if (text.size() > 5) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

ShakerStep StepShakerLevel(int level, int delta) {
    const int next = level + delta;
    // Level 9 with delta +1 gives next 10, so {9, false} comes back and the caller changes
    // nothing.
    if (next > 9) return {9, false};
    if (next < 1) return {1, false};
    return {next, true};
}

std::string ServiceClockText(long long seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    // Hours are not wrapped: 90061 s gives "25:01:01".
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

std::uint8_t ServiceStageControl(bool uv, bool valve) {
    // Starts from default flags and sets only the UV lamp and gas valve, with no gas selected.
    ControlFlags f;
    f.uv = uv;
    f.gasValve = valve;
    return ControlByte(f, kGasNone, false);
}

} // namespace kestro
