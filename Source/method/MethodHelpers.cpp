/*
 * Formats potentials and currents as display text and answers read-only questions about a method
 * record, such as the last named stage, whether a time axis is used and where an element falls on
 * it. Each function stands alone and none keeps state.
 */
#include "MethodHelpers.h"

#include "MethodConstants.h"
#include "common/AsciiCase.h"
#include "common/Translate.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace kestro {

namespace {
// KindNames stay as archives and JSON store them; the windows and terminal lines show them
// through Tr(KindNames[kind].data()). Marked here for the translation tools.
[[maybe_unused]] constexpr const char* kShownKindNames[] = {
    QT_TRANSLATE_NOOP("Kestro", "ФОН"), QT_TRANSLATE_NOOP("Kestro", "СТАНДАРТ"), QT_TRANSLATE_NOOP("Kestro", "ПРОБА"),
    QT_TRANSLATE_NOOP("Kestro", "ПРОБА С ДОБАВКОЙ")};
// Compile-time checks that the texts marked for translation match KindNames entry by entry, so
// stored names and shown names stay in step.
static_assert(std::size(kShownKindNames) == KindNames.size());
static_assert(KindNames[0] == kShownKindNames[0] && KindNames[1] == kShownKindNames[1] &&
              KindNames[2] == kShownKindNames[2] && KindNames[3] == kShownKindNames[3]);
} // namespace

std::string FormatFixed(double x, int precision, int digits) {
    if (!std::isfinite(x)) return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    char buf[64];
    // Rounded to the significant digits first, then to the decimals: the text never shows a digit
    // beyond the precision.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
    double r = std::strtod(buf, nullptr);
    int exponent = r == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(r))));
    // 12345678 rounds to 1.234568e+07, and its exponent 7 is not below the precision, so it prints
    // as "1.234568E+07".
    if (exponent >= precision) {
        std::snprintf(buf, sizeof buf, "%.*E", precision - 1, r);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*f", digits, r);
    std::string s = buf;
    // A value that rounds to zero shows without a minus sign.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string FormatPotential(bool withUnit, double x, bool timeScale) {
    std::string s = FormatFixed(x, 7, 3);
    if (withUnit) s += timeScale ? std::string("c") : Tr(QT_TRANSLATE_NOOP("Kestro", "В"));
    return s;
}

std::string FormatCurrent(bool withUnit, double x) {
    // 0.05 µA is shown as 50.0 nA, while 0.1 and above stay in µA with three decimals.
    if (std::fabs(x) >= 0.1) return FormatFixed(x, 7, 3) + (withUnit ? Tr(QT_TRANSLATE_NOOP("Kestro", "мкА")) : "");
    return FormatFixed(x * 1000.0, 7, 1) + (withUnit ? Tr(QT_TRANSLATE_NOOP("Kestro", "нА")) : "");
}

bool MethodsEqual(const TMethodRec& a, const TMethodRec& b) {
    // Compares the whole image, padding and reserved bytes included, so records that differ only
    // in padding are unequal.
    return std::memcmp(&a, &b, TMethodRec::kSize) == 0;
}

bool FirstElementIs(const TMethodRec& m, std::string_view text) {
    return EqualsIgnoringAsciiCase(m.Elements[0].Name.str(), text);
}

bool IsChronoMethod(const TMethodRec& m) {
    return m.Sweeps[0].Technique == static_cast<int>(Technique::LV);
}

int ComputeLastEtap(const TMethodRec& m) {
    int last = -1;
    // Every slot is scanned, so a named slot after an empty one still counts.
    for (int i = 0; i < kEtapSlots; ++i)
        if (!m.Etaps[i].Name.empty()) last = i;
    return last < 2 ? 2 : last;
}

bool DeriveTimeScale(const TMethodRec& m) {
    for (const auto& s : m.Sweeps)
        if (s.Active != 0 && s.Pause != 0) return true;
    return false;
}

double ElementTimePosition(const TMethodRec& m, double E) {
    double t = 0;
    for (const auto& s : m.Sweeps) {
        if (s.Active == 0) continue;
        double w = s.W;
        // Only a slot with Es <= E <= Ee holds E. Example: Es -1 V, Ee 0 V, W 100 mV/s and E -0.5
        // V give 0.5 × 1000 / 100 = 5 s.
        if (s.Es <= E && E <= s.Ee) {
            if (w != 0) t += std::fabs(s.Es - E) * 1000.0 / w;
            return t;
        }
        if (w != 0) t += std::fabs(s.Es - s.Ee) * 1000.0 / w;
        // A slot's pause counts only when E lies beyond that slot.
        t += s.Pause;
    }
    return t;
}

bool StageHasPotential(float e) {
    return e > -1000.0f;
}

bool StageRunsInRepetition(const TEtapRec& etap, int repetition) {
    if (etap.T < 1) return false;
    // Mode 1 runs in every repetition, mode 2 only in repetition 0, and mode 0 never.
    return etap.Mode == 1 || (etap.Mode == 2 && repetition == 0);
}

} // namespace kestro
