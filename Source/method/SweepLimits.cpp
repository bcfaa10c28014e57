/*
 * Decides whether one sweep slot can run and explains why not. CheckSweep tests the rules in a
 * fixed order and stops at the first failure, recording the rule, the grid row to focus and, for
 * range failures, the field, value and bounds. For techniques 0..2 it also computes the allowed
 * scan-rate window and moves W to its nearer limit. SweepInputOf and CheckMethodSweeps feed record
 * slots through it. The message, rule-line and name functions turn a verdict into the editor's
 * translatable text, the command line's English line or a JSON name, and the caption lists give
 * the grid rows in SweepRow order.
 */
#include "SweepLimits.h"

#include "MethodRanges.h"
#include "common/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kestro {
namespace {

// TechniqueCaption indexes this by technique number 0..4, so the order must follow the technique
// numbering.
constexpr const char* kCaptions[] = {
    KESTRO_TR_NOOP("SweepLimits", "Постоянно-токовая"),
    KESTRO_TR_NOOP("SweepLimits", "Ступенчатая"),
    KESTRO_TR_NOOP("SweepLimits", "Дифференциально-импульсная"),
    KESTRO_TR_NOOP("SweepLimits", "Квадратно-волновая"),
    KESTRO_TR_NOOP("SweepLimits", "Хроноамперометрия"),
};

// SweepRowCaptions places these captions so that a caption's position in each technique's list is
// the SweepRow index that CheckSweep reports for that row.
constexpr const char* kRowEsCaption = KESTRO_TR_NOOP("SweepLimits", "Начало развертки Es [V]");
constexpr const char* kRowEeCaption = KESTRO_TR_NOOP("SweepLimits", "Конец развертки Ee [V]");
constexpr const char* kRowWCaption = KESTRO_TR_NOOP("SweepLimits", "Скорость W [mV/s]");
constexpr const char* kRowStepCaption = KESTRO_TR_NOOP("SweepLimits", "Шаг развертки dE [мВ]");
constexpr const char* kRowDelayCaption = KESTRO_TR_NOOP("SweepLimits", "Задержка измерения [мс]");
constexpr const char* kRowWidthCaption = KESTRO_TR_NOOP("SweepLimits", "Ширина импульса Tp [ms]");
constexpr const char* kRowPulseCaption = KESTRO_TR_NOOP("SweepLimits", "Амплитуда импульса Ep [mV]");
constexpr const char* kRowFreqCaption = KESTRO_TR_NOOP("SweepLimits", "Частота F [Гц]");
constexpr const char* kRowLvECaption = KESTRO_TR_NOOP("SweepLimits", "Потенциал развертки E [V]");
constexpr const char* kRowLvTCaption = KESTRO_TR_NOOP("SweepLimits", "Время развертки T [sec]");

// A real number that may come from a damaged file: NaN and huge values stay out of integers.
long long RoundLL(double x) {
    if (std::isnan(x)) return 0;
    // The ±1e15 bound is far below the long long limit, so the rounded value always fits.
    return RoundHalfEven(std::clamp(x, -1e15, 1e15));
}

std::string Num(double v) {
    char buf[64];
    // %g gives the short form for command-line text, for example 0.5 rather than 0.500000.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Writes a failure into the verdict it wraps. operator() returns that verdict so a check can end
// with `return fail(rule, row)`. range returns true only when it recorded a failure and leaves the
// verdict untouched otherwise.
struct Fail {
    SweepVerdict& v;
    SweepVerdict& operator()(SweepRule rule, int row) {
        v.rule = rule;
        v.row = row;
        return v;
    }
    // A value outside the range of its field.
    bool range(long long value, IntRange r, const char* caption, const char* key, int row) {
        if (r.contains(value)) return false;
        v.rule = SweepRule::ValueRange;
        v.row = row;
        v.field = caption;
        v.key = key;
        v.lo = r.lo;
        v.hi = r.hi;
        v.value = value;
        return true;
    }
};

// The scan-rate window of N points taking between `fast` and `slow` ms each.
void RateWindow(SweepVerdict& v, double dE, int n, double fast, double slow) {
    v.rateChecked = true;
    v.points = n;
    // dE in volts times 1e6, divided by N points of t ms each, gives mV/s. For example, dE = 1 V,
    // N = 300, fast = 20 and slow = 275 give wMax = round(166.7) = 167 and wMin = round(12.1) =
    // 12.
    v.wMax = RoundLL(dE * 1000000.0 / (n * fast));
    v.wMin = RoundLL(dE * 1000000.0 / (n * slow));
    // W is a 16-bit field and a scan rate of 0 sweeps nothing.
    v.wMin = std::max<long long>(v.wMin, ranges::ScanRate.lo);
    // wMax is raised to at least wMin, so the window is never inverted even when the upper clamp
    // falls below the lower bound.
    v.wMax = std::max(std::min<long long>(v.wMax, ranges::ScanRate.hi), v.wMin);
}

// Points of a sweep with the given step, as the editor counts them (0 counts as 1).
int Points(double dE, long long stepMv) {
    // dE is in V and the step in mV: 0.5 V with a 2 mV step gives 250 points. The cap of 1000000
    // keeps the count inside int.
    long long n = RoundLL(dE / static_cast<double>(stepMv) * 1000.0);
    return n == 0 ? 1 : static_cast<int>(std::min<long long>(n, 1000000));
}

} // namespace

SweepVerdict CheckSweep(const SweepInput& in) {
    SweepVerdict v;
    Fail fail{v};
    v.W = in.W;
    // 0 is replaced by 1, and the value is clamped so the int conversion cannot overflow. The
    // later range checks test this stored value, not in.step.
    v.stepAmp = static_cast<int>(std::clamp<long long>(in.step == 0 ? 1 : in.step, -100000, 100000));
    const int t = in.technique;
    // Ti is checked first because every rate window and the pulse-width rules depend on it. Row -1
    // means no sweep grid row, since Ti is not one of them.
    if (fail.range(in.Ti, ranges::Ti, KESTRO_TR_NOOP("SweepLimits", "Интегрирование [мс]"), "Ti", -1))
        return v;
    // The technique must be known before the casts to Technique below. fail.range here only fills
    // the verdict, and the return follows either way.
    if (!ranges::Technique.contains(t)) {
        fail.range(t, ranges::Technique, KESTRO_TR_NOOP("SweepLimits", "Вид развертки"), "Technique", -1);
        return v;
    }
    // NaN fails as well: it is not within the range.
    const bool esBad = !(std::fabs(in.Es) <= ranges::kPotentialLimit);
    // Chronoamperometry (technique 4) uses only Es as its potential, so Ee is checked only for
    // techniques below it.
    const bool eeBad = t < 4 && !(std::fabs(in.Ee) <= ranges::kPotentialLimit);
    if (esBad || eeBad) return fail(SweepRule::PotentialRange, esBad ? kRowEs : kRowEe);

    // For chronoamperometry W holds the duration and is checked against the scan-rate field range.
    // Row kRowEe is its T row, since that grid has only the E and T rows.
    if (t == static_cast<int>(Technique::LV)) {
        fail.range(in.W, ranges::ScanRate, kRowLvTCaption, "W", kRowEe);
        return v;
    }
    // Only techniques 0..3 get here. Equal ends would give dE = 0 and nothing to sweep.
    if (in.Es == in.Ee) return fail(SweepRule::SameEnds, kRowEe);
    const double dE = std::fabs(in.Ee - in.Es);

    switch (static_cast<Technique>(t)) {
    case Technique::DCT: {
        // The per-point time is at least 7 ms even when Ti is smaller.
        const int ti = std::max(in.Ti, 7);
        // DCT has no step field, so a step is derived for about 300 points: dE = 1 V gives step
        // round(3.33) = 3 mV and N = round(333.3) = 333.
        long long step = RoundLL(dE * 1000.0 / 300.0);
        if (step == 0) step = 1;
        // The point count is a 16-bit number.
        auto n = static_cast<std::int16_t>(RoundLL(dE / static_cast<double>(step) * 1000.0));
        // Each point takes between ti and ti + 255 ms.
        RateWindow(v, dE, n == 0 ? 1 : n, ti, ti + 255);
        break;
    }
    case Technique::TAST: {
        if (fail.range(v.stepAmp, ranges::StepMv, kRowStepCaption, "StepAmp", kRowStep)) return v;
        if (fail.range(in.delay, ranges::TimeFreq, kRowDelayCaption, "TimeFreq", kRowTime)) return v;
        // A point lasts Ti plus the delay, at least 7 ms. For example, Ti = 20 and delay = 30 give
        // a per-point time of 50..305 ms.
        const double f = std::max<long long>(in.Ti + in.delay, 7);
        RateWindow(v, dE, Points(dE, v.stepAmp), f, f + 255);
        break;
    }
    case Technique::DPP: {
        if (fail.range(v.stepAmp, ranges::StepMv, kRowStepCaption, "StepAmp", kRowStep)) return v;
        if (fail.range(in.delay, ranges::TimeFreq, kRowWidthCaption, "TimeFreq", kRowTime)) return v;
        if (fail.range(in.pulse, ranges::PulseMv, kRowPulseCaption, "PulseAmp", kRowPulse)) return v;
        // This runs only after the width passed its range check, so the comparison with Ti
        // concerns a width the field can hold.
        if (in.delay < in.Ti) return fail(SweepRule::PulseWidth, kRowTime);
        // Ti = 20 and Tp = 50 give g = 70 and a per-point time of 71..325 ms. Widths below 14 ms
        // count as 14.
        const double g = in.Ti + std::max<long long>(in.delay, 14);
        RateWindow(v, dE, Points(dE, v.stepAmp), g + 1, g + 255);
        break;
    }
    case Technique::SQW: {
        // For a square wave StepAmp carries the pulse amplitude, so it is checked against the
        // pulse range.
        if (fail.range(v.stepAmp, ranges::PulseMv, kRowPulseCaption, "StepAmp", kRowStep)) return v;
        // The frequency is stored as a whole number of Hz.
        if (!(in.F >= 1) || in.F != std::floor(in.F) || in.F > 1e6)
            return fail(SweepRule::SquareWaveWhole, kRowTime);
        // The half-period round(500 / F) ms must reach Ti: F = 30 gives 17 ms, which fails for Ti
        // = 20. This is tested before the maximum frequency, so an F that breaks both rules
        // reports the width.
        if (RoundLL(500.0 / in.F) < in.Ti) return fail(SweepRule::SquareWaveWidth, kRowTime);
        if (in.F > ranges::SqwFrequency.hi) return fail(SweepRule::SquareWaveMaxFreq, kRowTime);
        return v; // the scan rate of a square wave is not limited
    }
    default:
        break;
    }
    // Techniques 0..2 get here after RateWindow. With a window of 12..167, W = 200 becomes 167, W
    // = 5 becomes 12, and the verdict points at the W row.
    if (v.W < v.wMin || v.W > v.wMax) {
        v.W = v.W < v.wMin ? v.wMin : v.wMax;
        return fail(SweepRule::ScanRate, kRowW);
    }
    return v;
}

// TimeFreq is copied into both delay and F because its meaning depends on the technique: delay for
// TAST, pulse width for DPP, frequency for SQW. CheckSweep reads only the one its technique needs.
SweepInput SweepInputOf(const TSweepRec& s, int Ti) {
    SweepInput in;
    in.technique = s.Technique;
    in.Ti = Ti;
    in.Es = s.Es;
    in.Ee = s.Ee;
    in.W = s.W;
    in.step = s.StepAmp;
    in.delay = s.TimeFreq;
    in.pulse = s.PulseAmp;
    in.F = s.TimeFreq;
    return in;
}

// Inactive slots are skipped, so the result can be shorter than kSweepSlots, and slot holds the
// record's index.
std::vector<SlotVerdict> CheckMethodSweeps(const TMethodRec& m) {
    std::vector<SlotVerdict> out;
    for (int i = 0; i < kSweepSlots; ++i) {
        const TSweepRec& s = m.Sweeps[i];
        if (s.Active != 1) continue;
        SlotVerdict sv;
        sv.slot = i;
        sv.input = SweepInputOf(s, m.Ti);
        sv.verdict = CheckSweep(sv.input);
        out.push_back(sv);
    }
    return out;
}

// DCT gets its own wording because its window depends only on the ends and Ti; it has no step or
// delay rows.
const char* SweepMessageTemplate(SweepRule rule, int technique) {
    switch (rule) {
    case SweepRule::Passed:
        return "";
    case SweepRule::PotentialRange:
        return KESTRO_TR_NOOP("SweepLimits", "Потенциал должен быть в диапазоне от -3.0 до 3.0 [В]");
    case SweepRule::SameEnds:
        return KESTRO_TR_NOOP("SweepLimits", "Начало и конец развертки должны различаться");
    case SweepRule::ValueRange:
        return KESTRO_TR_NOOP("SweepLimits", "Значение «%1» должно быть в диапазоне от %2 до %3");
    case SweepRule::ScanRate:
        if (technique == static_cast<int>(Technique::DCT))
            return KESTRO_TR_NOOP("SweepLimits",
                                  "Для таких значений потенциалов начала и конца развертки,\n\rа, также, "
                                  "времени интегрирования, скорость развертки\n\rдолжна  быть в диапазоне "
                                  "от %1 до %2 мВ/с");
        return KESTRO_TR_NOOP("SweepLimits",
                              "Для таких значений параметров развертки, а,\n\rтакже, времени интегрирования, "
                              "скорость развертки\n\rдолжна  быть в диапазоне от %1 до %2 мВ/с");
    case SweepRule::PulseWidth:
        return KESTRO_TR_NOOP("SweepLimits", "Ширина импульса должна быть больше времени интегрирования");
    case SweepRule::SquareWaveWidth:
        return KESTRO_TR_NOOP("SweepLimits",
                              "Ширина импульса ( 500 / F ) должна бать больше времени интегрирования");
    case SweepRule::SquareWaveWhole:
        return KESTRO_TR_NOOP("SweepLimits", "Частота F должна быть целым числом от 1 до 75 Гц");
    case SweepRule::SquareWaveMaxFreq:
        return KESTRO_TR_NOOP("SweepLimits", "Частота не должна превышать 75 Гц");
    }
    return "";
}

// The order matches the %1, %2, %3 placeholders of SweepMessageTemplate for the same rule. Other
// rules have no placeholders.
std::vector<std::string> SweepMessageArgs(const SweepVerdict& v) {
    switch (v.rule) {
    case SweepRule::ValueRange:
        return {v.field, std::to_string(v.lo), std::to_string(v.hi)};
    case SweepRule::ScanRate:
        return {std::to_string(v.wMin), std::to_string(v.wMax)};
    default:
        return {};
    }
}

// Scans left to right: "%2" with two arguments inserts args[1]. A placeholder whose number exceeds
// the arguments, or a '%' not followed by 1..9, is copied as it is. Only one digit is read, so
// "%12" becomes args[0] followed by '2'.
std::string FillTemplate(std::string text, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            std::size_t k = static_cast<std::size_t>(text[i + 1] - '1');
            if (k < args.size()) {
                out += args[k];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string SweepMessage(const SweepVerdict& v, int technique) {
    return FillTemplate(SweepMessageTemplate(v.rule, technique), SweepMessageArgs(v));
}

// Unlike SweepMessage, this text is English and takes its numbers from the input, so it shows the
// W that was given, not the corrected one.
std::string SweepRuleLine(const SweepVerdict& v, const SweepInput& in) {
    const std::string ti = "Ti = " + std::to_string(in.Ti) + " ms";
    switch (v.rule) {
    case SweepRule::Passed:
        return "passes";
    case SweepRule::PotentialRange:
        return (v.row == kRowEs ? "Es = " + Num(in.Es) : "Ee = " + Num(in.Ee)) +
               " V is outside the potential range -3.0..3.0 V";
    case SweepRule::SameEnds:
        return "Es = Ee = " + Num(in.Es) + " V: the sweep has no range (Ee must differ from Es)";
    case SweepRule::ValueRange:
        return v.key + " = " + std::to_string(v.value) + " is outside " + std::to_string(v.lo) + ".." +
               std::to_string(v.hi);
    case SweepRule::ScanRate:
        return "scan rate W = " + std::to_string(in.W) + " mV/s is outside the allowed " +
               std::to_string(v.wMin) + ".." + std::to_string(v.wMax) + " mV/s (" + std::to_string(v.points) +
               " points, " + ti + ")";
    case SweepRule::PulseWidth:
        return "pulse width TimeFreq = " + std::to_string(in.delay) + " ms is below the integration time " +
               ti + " (allowed " + std::to_string(in.Ti) + ".." + std::to_string(ranges::TimeFreq.hi) +
               " ms)";
    case SweepRule::SquareWaveWidth: {
        // Finds the highest F up to the frequency limit whose half-period still reaches Ti.
        // Because 500 / F falls as F grows, every lower F is allowed too. Ti = 20 gives fMax = 25,
        // and a Ti above 500 leaves 0.
        int fMax = 0;
        for (int f = 1; f <= ranges::SqwFrequency.hi; ++f)
            if (RoundLL(500.0 / f) >= in.Ti) fMax = f;
        return "pulse width round(500 / F) = " + std::to_string(RoundLL(500.0 / in.F)) +
               " ms (F = " + Num(in.F) + " Hz) is below the integration time " + ti +
               (fMax ? " (allowed F 1.." + std::to_string(fMax) + " Hz)" : " (no frequency allows it)");
    }
    case SweepRule::SquareWaveWhole:
    case SweepRule::SquareWaveMaxFreq:
        return "frequency TimeFreq = " + Num(in.F) + " Hz is outside 1..75 Hz";
    }
    return {};
}

const char* SweepRuleName(SweepRule rule) {
    switch (rule) {
    case SweepRule::Passed:
        return "Passed";
    case SweepRule::PotentialRange:
        return "PotentialRange";
    case SweepRule::SameEnds:
        return "SameEnds";
    case SweepRule::ValueRange:
        return "ValueRange";
    case SweepRule::ScanRate:
        return "ScanRate";
    case SweepRule::PulseWidth:
        return "PulseWidth";
    case SweepRule::SquareWaveWidth:
        return "SquareWaveWidth";
    case SweepRule::SquareWaveWhole:
        return "SquareWaveWhole";
    case SweepRule::SquareWaveMaxFreq:
        return "SquareWaveMaxFreq";
    }
    return "";
}

// Techniques 0..2 list their rows in SweepRow order. For SQW, row 3 is the pulse and row 4 the
// frequency, matching the kRowStep and kRowTime rows its checks report.
std::vector<const char*> SweepRowCaptions(int technique) {
    switch (technique) {
    case 0:
        return {kRowEsCaption, kRowEeCaption, kRowWCaption};
    case 1:
        return {kRowEsCaption, kRowEeCaption, kRowWCaption, kRowStepCaption, kRowDelayCaption};
    case 2:
        return {kRowEsCaption,   kRowEeCaption,    kRowWCaption,
                kRowStepCaption, kRowWidthCaption, kRowPulseCaption};
    case 3:
        return {kRowEsCaption, kRowEeCaption, kRowWCaption, kRowPulseCaption, kRowFreqCaption};
    case 4:
        return {kRowLvECaption, kRowLvTCaption};
    default:
        return {};
    }
}

const char* TechniqueCaption(int technique) {
    // Values outside 0..4 give an empty string instead of indexing past the five captions.
    return technique >= 0 && technique < 5 ? kCaptions[technique] : "";
}

} // namespace kestro
