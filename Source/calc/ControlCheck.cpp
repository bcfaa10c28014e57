/*
 * Runs the control check in order: it derives the reference Ck from channel A's addition data,
 * parses the three displayed results, feeds them to Muster, and fills in the statistics and
 * thirteen memo lines. `done` is set only after every statistic is finite. Otherwise the partly
 * filled result is returned with `done` false.
 */
#include "ControlCheck.h"

#include "KestroMet.h"
#include "common/GeneralFormat.h"

#include <charconv>
#include <cmath>

namespace kestro {
namespace {

// Accepts only a string that parses whole as a finite number. from_chars ignores the locale and
// skips no spaces, so "1,5" or " 1.5" fail.
bool ParseResult(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

} // namespace

// A P of 20 % or less is satisfactory, the same threshold as satisfactory().
std::string ControlVerdict(std::int32_t er1) {
    return er1 <= 20 ? "Результат=уд." : "Результат=неуд.";
}

ControlCheckResult RunControlCheck(const ChannelCalcData& a, const std::array<std::string, 3>& texts) {
    ControlCheckResult r;
    r.Ck = a.Cadd[0] * a.Vadd[0] / (a.Vmnt * a.Valc * a.Mas);
    // No addition entered (or no sample size): there is no reference, nothing is checked.
    if (!std::isfinite(r.Ck) || !(r.Ck > 0)) {
        r.Ck = 0;
        return r;
    }
    // An unparsable cell leaves `done` false while Ck is kept.
    if (!ParseResult(texts[0], r.x1) || !ParseResult(texts[1], r.x2) || !ParseResult(texts[2], r.x3))
        return r;
    r.XX = {r.x1, r.x2, r.x3};
    Muster(r.x1, r.x2, r.x3, r.Ck, &r.Xsr, &r.Sx, &r.Epsilon, &r.Theta, &r.Ssum, &r.k, &r.Delta, &r.Er1,
           &r.Er2);
    // Results far beyond the reference can overflow the statistics: no verdict from infinities.
    for (double v : {r.Xsr, r.Sx, r.Epsilon, r.Theta, r.Ssum, r.k, r.Delta})
        if (!std::isfinite(v)) return r;
    r.done = true;
    // The memo echoes the input texts as typed, not the parsed numbers. Its last line is the
    // verdict, which json() reads back.
    r.memo = {"X1=" + texts[0],
              "X2=" + texts[1],
              "X3=" + texts[2],
              "Xsr=" + FormatGeneral(r.Xsr, 6),
              "Sx=" + FormatGeneral(r.Sx, 8),
              "Epsilon=" + FormatGeneral(r.Epsilon, 6),
              "Theta=" + FormatGeneral(r.Theta, 6),
              "Ssum=" + FormatGeneral(r.Ssum, 6),
              "k=" + FormatGeneral(r.k, 6),
              "Delta=" + FormatGeneral(r.Delta, 6),
              "P,%=" + std::to_string(r.Er1),
              "P0,%=" + std::to_string(r.Er2),
              ControlVerdict(r.Er1)};
    return r;
}

} // namespace kestro
