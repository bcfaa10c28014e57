/*
 * Turns a sweep record into the plotting plan, gives each point's potential and builds the step
 * caption shown during a run.
 */
#include "SweepPlan.h"

#include "common/GeneralFormat.h"
#include "common/Translate.h"
#include "method/MethodHelpers.h"

#include <cmath>
#include <cstdlib>

namespace kestro {

SweepPlan PlanSweep(const TSweepRec& s, int pointsLeft) {
    SweepPlan p;
    // Fewer points than kMaxPlottedPoints give Decim 0, and every point is plotted.
    p.Decim = pointsLeft / kMaxPlottedPoints;
    int plotted = pointsLeft / (p.Decim + 1);
    // XStep is set only for techniques up to SQW, with nonzero W and at least one plotted point;
    // otherwise it keeps its default.
    if (s.Technique <= static_cast<int>(Technique::SQW) && s.W != 0 && plotted > 0)
        p.XStep = std::fabs(static_cast<double>(s.Ee) - s.Es) * 1000.0 / s.W / plotted;
    return p;
}

double PointPotential(const TSweepRec& s, int c, int d, bool reversePass) {
    // With no divisions, the start of the pass is returned, avoiding a division by zero. Es 0, Ee
    // 1, d 4, c 3 forward gives 0.5.
    if (d < 1) return reversePass ? s.Ee : s.Es;
    if (reversePass) return s.Ee + (c - 1) * (static_cast<double>(s.Es) - s.Ee) / d;
    return s.Es + (c - 1) * (static_cast<double>(s.Ee) - s.Es) / d;
}

std::string StageStepName(const TEtapRec& e) {
    std::string name = e.Name.str();
    // E2 present gives "E1<->E2 В", only E1 gives "E1 В", neither gives " 0 В ".
    if (StageHasPotential(e.E2))
        return name + ": " + FormatGeneral(e.E1, 3) + "<->" + FormatGeneral(e.E2, 3) + Tr(QT_TRANSLATE_NOOP("Kestro", " В"));
    if (StageHasPotential(e.E1)) return name + ": " + FormatGeneral(e.E1, 3) + Tr(QT_TRANSLATE_NOOP("Kestro", " В"));
    return name + ":  0" + Tr(QT_TRANSLATE_NOOP("Kestro", " В")) + " ";
}

} // namespace kestro
