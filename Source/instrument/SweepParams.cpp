/*
 * Turns one sweep slot of a method into the codes and timings of its sweep command, throwing
 * SweepRefused when the slot's values cannot give a command. In the reverse pass the start and end
 * potentials swap. The step and pulse codes take the sign of the code direction, and the point
 * count, delay and per-point time follow from these. HoldPoints sizes the hold after a sweep from
 * the same timings.
 */
#include "SweepParams.h"

#include "ProtocolCodes.h"
#include "common/Rounding.h"
#include "common/Translate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestro {
namespace {

[[noreturn]] void Refuse(int slot, const std::string& why) {
    throw SweepRefused(Tr(QT_TRANSLATE_NOOP("Kestro", "Развёртка ")) + std::to_string(slot + 1) + ": " + why);
}

// Potentials come from files: a NaN or a huge value must not reach an integer conversion.
int Round(double x) {
    if (std::isnan(x)) return 0;
    return static_cast<int>(RoundHalfEven(std::clamp(x, -1e9, 1e9)));
}

} // namespace

SweepParams ComputeSweepParams(const TMethodRec& m, int slot, bool reversePass) {
    const TSweepRec& s = m.Sweeps[slot];
    SweepParams p;
    // Only values up to 4 are cast to Technique.
    if (s.Technique > 4) Refuse(slot, Tr(QT_TRANSLATE_NOOP("Kestro", "неизвестный вид развёртки ")) + std::to_string(s.Technique));
    p.technique = static_cast<Technique>(s.Technique);
    p.Ti = m.Ti;
    p.TiByte = static_cast<std::uint8_t>(m.Ti & 0xFF);
    // An LV record holds one potential, so the start and end codes are equal and no step, delay or
    // timing is computed.
    if (p.technique == Technique::LV) {
        p.command = cmVConst;
        p.StartCode = getE(s.Es);
        p.EndCode = p.StartCode;
        return p;
    }
    const int Ti = m.Ti;
    // The current of every point is divided by Ti.
    if (Ti <= 0) Refuse(slot, Tr(QT_TRANSLATE_NOOP("Kestro", "время интегрирования равно 0")));

    p.StartCode = getE(reversePass ? s.Ee : s.Es);
    p.EndCode = getE(reversePass ? s.Es : s.Ee);
    const double range = std::fabs(static_cast<double>(s.Ee) - static_cast<double>(s.Es));

    int stepMv = 0;
    switch (p.technique) {
    case Technique::DCT:
        // DCT spreads the range over 300 steps: a range of 0.6 gives 600/300 = 2 mV.
        stepMv = Round(range * 1000.0 / 300.0);
        break;
    case Technique::TAST:
        stepMv = Round((((s.TimeFreq + Ti) / 20) + 1) * static_cast<double>(s.W) * 20.0 / 1000.0);
        break;
    case Technique::DPP:
        stepMv = s.StepAmp;
        break;
    case Technique::SQW:
        if (s.TimeFreq == 0) Refuse(slot, Tr(QT_TRANSLATE_NOOP("Kestro", "частота равна 0")));
        // Example: TimeFreq 50 and W 10 give 500/50*2*10/1000 = 0.2, rounded to 0; the zero step
        // then becomes 1 below.
        stepMv = Round(500.0 / s.TimeFreq * 2.0 * s.W / 1000.0);
        break;
    default:
        break;
    }
    // The step is a 16-bit value on the editor's side.
    p.StepCode = getStepE(std::clamp(stepMv, -32768, 32767));
    // A zero step would give no points and a division by zero below, so it becomes 1, the smallest
    // code.
    if (p.StepCode == 0) p.StepCode = 1;
    // The sign follows the codes, not the potentials. getE inverts the sign, so Es 0 V and Ee 0.3
    // V give codes 0 and -819, and the step turns negative.
    if (p.StartCode > p.EndCode) p.StepCode = -p.StepCode;

    int ep = 0;
    switch (p.technique) {
    case Technique::DCT:
        p.Dly = Ti;
        break;
    case Technique::TAST:
        p.Dly = s.TimeFreq;
        break;
    case Technique::DPP:
        p.Dly = s.TimeFreq - Ti;
        ep = s.PulseAmp;
        break;
    case Technique::SQW:
        // Half the period minus Ti: 50 gives 500/50 - Ti = 10 - Ti.
        p.Dly = Round(500.0 / s.TimeFreq) - Ti;
        ep = s.StepAmp;
        break;
    default:
        break;
    }
    p.Dly = std::clamp(p.Dly, 0, 255);
    p.EpCode = getStepE(std::abs(ep));
    if (p.StartCode > p.EndCode) p.EpCode = -p.EpCode;

    // Integer division truncates: codes 0 to -819 with step -273 give 3 points.
    p.NPoints = std::abs((p.EndCode - p.StartCode) / p.StepCode);

    // SQW skips the per-point time and its zero-point and zero-rate checks.
    if (p.technique != Technique::SQW) {
        // Tx is the sweep time shared out over the points.
        if (p.NPoints == 0) Refuse(slot, Tr(QT_TRANSLATE_NOOP("Kestro", "начальный и конечный потенциалы дают 0 точек")));
        if (s.W == 0) Refuse(slot, Tr(QT_TRANSLATE_NOOP("Kestro", "скорость развёртки равна 0")));
        const double D = range * 1000.0 / s.W;
        // Example: a range of 0.3 at W 100 gives D = 3, and 3 points give perPoint = 1000.
        const int perPoint = Round(D * 1000.0 / p.NPoints);
        switch (p.technique) {
        case Technique::DCT:
            p.Tx = perPoint - p.Dly;
            break;
        case Technique::TAST:
            p.Tx = perPoint - p.Dly - Ti;
            break;
        case Technique::DPP:
            p.Tx = perPoint - p.Dly - 2 * Ti;
            if (p.Tx < 1) p.Tx = 1;
            break;
        default:
            break;
        }
    }
    p.Tx = std::clamp(p.Tx, 0, 255);

    switch (p.technique) {
    case Technique::DCT:
        p.command = cmANALdo;
        break;
    case Technique::TAST:
        p.command = cmDCTdo;
        break;
    case Technique::DPP:
        p.command = cmDPNdo;
        break;
    case Technique::SQW:
        p.command = cmSQWdo;
        break;
    default:
        break;
    }
    return p;
}

// Counts how many points of Ti + Dly + Tx fill the pause. Example: 10 s with Ti 20, Dly 20 and Tx
// 60 gives 10000/100 = 100 points, clamped to 0..32767.
int HoldPoints(const SweepParams& p, int pauseSeconds) {
    double n = RoundHalfEvenToDouble(pauseSeconds * 1000.0 / (p.Ti + p.Dly + p.Tx));
    return static_cast<int>(std::clamp(n, 0.0, 32767.0));
}

} // namespace kestro
