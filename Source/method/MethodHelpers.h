#pragma once
// Small helpers shared by every part of the program that reads the method.
#include "MethodRec.h"

#include <string>
#include <string_view>

namespace kestro {

// x in fixed notation with 3 decimals (7 significant digits); with the unit "В" on a potential
// axis, "c" on a time axis.
std::string FormatPotential(bool withUnit, double x, bool timeScale);
// A current in µA: "0.100мкА" from 0.1 up, below that in nA with one decimal ("50.0нА").
std::string FormatCurrent(bool withUnit, double x);

// Fixed notation: x rounded to `precision` significant digits, shown with `digits` decimals;
// scientific when the integer part has more digits than `precision`.
std::string FormatFixed(double x, int precision, int digits);

bool MethodsEqual(const TMethodRec& a, const TMethodRec& b);
bool FirstElementIs(const TMethodRec& m, std::string_view text);
bool IsChronoMethod(const TMethodRec& m);

// Index of the last stage slot with a name; 2 when that is below 2 or no stage has a name.
int ComputeLastEtap(const TMethodRec& m);

// TimeScale as the editor derives it: some active sweep slot has a pause.
bool DeriveTimeScale(const TMethodRec& m);

// Position of an element potential on a time axis: the time of the active sweep slots before
// the one that holds E (sweep time plus pause each), plus the time from its start to E.
// A slot with a scan rate of 0 has no sweep time.
double ElementTimePosition(const TMethodRec& m, double E);

bool StageHasPotential(float e);
// A stage runs in repetition r when its duration is at least 1 s and its mode allows it.
bool StageRunsInRepetition(const TEtapRec& etap, int repetition);

} // namespace kestro
