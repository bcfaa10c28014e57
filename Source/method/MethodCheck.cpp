/*
 * Checks a whole method record field by field and reports only the first value out of range.
 * Checker keeps that first message, and every later check does nothing once it is set. Stages that
 * never run and sweep slots not in use are skipped, apart from the stage Mode.
 */
#include "MethodCheck.h"
#include "MethodRanges.h"

#include <cmath>
#include <cstdio>

namespace kestro {
namespace {

using ranges::kPotentialLimit;

// Slot numbers are shown from 1: Slot("Stage", 0, "E1") is "Stage1.E1".
std::string Slot(const char* what, int i, const char* field) {
    return std::string(what) + std::to_string(i + 1) + "." + field;
}

// Only the first failing field is recorded, so the fields are checked in the order
// MethodRecordProblem calls them.
class Checker {
public:
    void whole(const std::string& field, long long v, long long lo, long long hi) {
        if (problem.empty() && (v < lo || v > hi))
            problem = field + " = " + std::to_string(v) + " (allowed " + std::to_string(lo) + ".." +
                      std::to_string(hi) + ")";
    }
    void whole(const std::string& field, long long v, IntRange r) { whole(field, v, r.lo, r.hi); }
    void potential(const std::string& field, float v) {
        // NaN and infinities fail here because std::isfinite is false for them.
        if (!problem.empty() || (std::isfinite(v) && std::fabs(v) <= kPotentialLimit)) return;
        char buf[96];
        std::snprintf(buf, sizeof buf, " = %g V (allowed -3..3 V)", static_cast<double>(v));
        problem = field + buf;
    }
    // A stage potential: -1000 or below means none.
    void stagePotential(const std::string& field, float v) {
        // Written as a negation so that NaN, which compares false with everything, is checked
        // rather than taken as none.
        if (!(v <= kNoPotential)) potential(field, v);
    }
    std::string problem;
};

} // namespace

std::string MethodRecordProblem(const TMethodRec& m) {
    Checker c;
    c.whole("Rep", m.Rep, ranges::Rep);
    c.whole("Aux", m.Aux, 0, 1);
    // 0 is the empty record's; a sweep with it is refused before it is sent.
    c.whole("Ti", m.Ti, 0, ranges::Ti.hi);
    c.whole("MeasScale", m.MeasScale, ranges::MeasScale);
    c.whole("Cyclic", m.Cyclic, 0, 1);
    c.whole("TimeScale", m.TimeScale, 0, 1);
    c.potential("WashE", m.WashE);
    c.whole("FilterOrder", m.FilterOrder, ranges::FilterOrder);
    c.whole("Derivative", m.Derivative, 0, 1);
    c.whole("Invert", m.Invert, 0, 1);
    c.whole("doLSM", m.doLSM, 0, 1);
    for (int i = 0; i < m.elementCount(); ++i)
        c.potential(Slot("Element", i, "E"), m.Elements[i].E);
    for (int i = 0; i < kEtapSlots; ++i) {
        const TEtapRec& e = m.Etaps[i];
        c.whole(Slot("Stage", i, "Mode"), e.Mode, ranges::StageMode);
        // Mode is still checked for such a stage. Its potentials and ticks are not, because a
        // stage with Mode 0 or T below 1 is never run.
        if (e.Mode == 0 || e.T < 1) continue; // never run
        c.stagePotential(Slot("Stage", i, "E1"), e.E1);
        c.stagePotential(Slot("Stage", i, "E2"), e.E2);
        c.whole(Slot("Stage", i, "UV"), e.UV, 0, 1);
        c.whole(Slot("Stage", i, "Vibr"), e.Vibr, 0, 1);
        c.whole(Slot("Stage", i, "Gas"), e.Gas, 0, 1);
    }
    for (int i = 0; i < kSweepSlots; ++i) {
        const TSweepRec& s = m.Sweeps[i];
        // An inactive slot is skipped entirely, even its technique.
        if (s.Active != 1) continue; // any other value: the slot is not used
        c.whole(Slot("Sweep", i, "Technique"), s.Technique, ranges::Technique);
        c.potential(Slot("Sweep", i, "Es"), s.Es);
        // LV has no end potential, so Ee is ignored for it; only SQW uses TimeFreq as a frequency
        // that is checked here.
        if (s.Technique != static_cast<int>(Technique::LV)) c.potential(Slot("Sweep", i, "Ee"), s.Ee);
        c.whole(Slot("Sweep", i, "W"), s.W, ranges::ScanRate);
        c.whole(Slot("Sweep", i, "Pause"), s.Pause, ranges::Pause);
        if (s.Technique == static_cast<int>(Technique::SQW))
            c.whole(Slot("Sweep", i, "TimeFreq"), s.TimeFreq, ranges::SqwFrequency);
    }
    return c.problem;
}

} // namespace kestro
