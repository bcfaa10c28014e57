#pragma once
// The arithmetic of a sweep on the workstation side: how many frames are plotted, where each
// plotted point lies, and the texts of the progress panel.
#include "method/MethodConstants.h"
#include "method/MethodRec.h"

#include <string>

namespace kestro {

constexpr int kMaxPlottedPoints = 400;

struct SweepPlan {
    int Decim = 0;    // every (Decim + 1)-th frame is plotted
    double XStep = 0; // s between two plotted points (techniques 0..3)
};

// Decim = pointsLeft div 400; XStep = |Ee - Es| * 1000 / W / (pointsLeft div (Decim + 1)).
SweepPlan PlanSweep(const TSweepRec& s, int pointsLeft);

inline bool PointPlotted(int pointCount, int decim) {
    return pointCount % (decim + 1) == 0;
}

// Potential of frame c (1-based) of a sweep whose last frame is d + 1: the first lies at the start,
// the last at the end potential; the reverse pass runs from Ee to Es. d below 1 gives the start.
double PointPotential(const TSweepRec& s, int c, int d, bool reversePass);

// One point on its way to a curve.
struct TAddPoint {
    int Charter = 1; // channel 1..3
    Kind CurType = kBlank;
    int CurRep = 0;
    double X = 0; // potential or time, or the increment when RecursivePoint
    double Y = 0;
    bool ABackCurve = false;
    bool RecursivePoint = false;
};

// The step name of the progress panel for a stage: "Name: E1<->E2 В", "Name: E1 В" or "Name:  0 В ".
std::string StageStepName(const TEtapRec& e);

} // namespace kestro
