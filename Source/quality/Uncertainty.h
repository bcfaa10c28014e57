#pragma once
// Expanded uncertainty of a concentration by the law of propagation of uncertainty (GUM),
// applied to the formula the result was computed with:
//
//   Cx = C × V × Vmnt × (Sx − F·S0) / ((Sref − M·Sx) × Valc × Mas)
//
// by standard (M = 0; Sref, C, V of the standard) or by addition (M = 1; of the sample with
// addition and of the addition), with (F = 1) or without (F = 0) the blank. The inputs are taken
// as uncorrelated; the budget gives each input's contribution |∂Cx/∂x · u(x)|.
#include <optional>
#include <string>
#include <vector>

namespace kestro {

constexpr double kCoverageFactor = 2; // U = k × uc

// A value with its standard uncertainty.
struct Estimate {
    double value = 0;
    double u = 0;
};

enum class UncertaintyInput : int {
    SampleSignal,    // Sx
    BlankSignal,     // S0 (only with the blank)
    ReferenceSignal, // Sref: standard, or sample with addition
    Concentration,   // Cstd or Cadd
    Volume,          // Vstd or Vadd
    Mineralisate,    // Vmnt
    Aliquot,         // Valc
    Mass,            // Mas
};
// A short symbol of the input ("Sx", "S0", "Sст", ...) for budgets.
const char* UncertaintyInputSymbol(UncertaintyInput input, int method);
// The signals vary from measurement to measurement; the rest is the preparation.
inline bool IsSignal(UncertaintyInput i) {
    return i == UncertaintyInput::SampleSignal || i == UncertaintyInput::BlankSignal ||
           i == UncertaintyInput::ReferenceSignal;
}

struct ConcentrationInputs {
    int method = 1; // 0 by standard, 1 by addition
    bool blank = true;
    Estimate sample, blankSignal, reference;
    Estimate concentration, volume, mineralisate, aliquot, mass;
};

struct BudgetItem {
    UncertaintyInput input{};
    double value = 0;
    double u = 0;
    double sensitivity = 0;  // ∂Cx/∂x
    double contribution = 0; // |∂Cx/∂x · u(x)|, in the result's unit
    double share = 0;        // contribution² / uc², 0..1
};

struct ConcentrationUncertainty {
    double cx = 0; // equal, to the last bit, to the concentration the calculation computes
    double uc = 0; // combined standard uncertainty
    double U = 0;  // expanded, k = 2
    double uSignals = 0;     // the part of uc from the signals
    double uPreparation = 0; // the part from volumes, mass and solutions
    std::vector<BudgetItem> budget;
    double relativePercent() const { return 100 * U / cx; }
};

// Empty when the formula gives no positive number: a signal that is zero or negative, a
// sample signal not above the blank, a reference signal not above the sample (by addition), a
// volume, mass or concentration that is not positive, or anything not finite.
std::optional<ConcentrationUncertainty> PropagateConcentration(const ConcentrationInputs& in);

// The concentration one unit of net sample signal (Sx − F·S0) stands for: C × V × Vmnt /
// ((Sref − M·Sx) × Valc × Mas). Empty when that is not a positive finite number.
std::optional<double> ConcentrationPerSignal(const ConcentrationInputs& in);

// The standard uncertainty of a signal: s/√n of its repetitions when there are at least two;
// otherwise relSingle × |value|.
Estimate SignalEstimate(double value, const std::vector<double>& repetitions, double relSingle);
// Standard uncertainty of a value with a ± tolerance in percent (rectangular: a / √3).
double FromTolerance(double value, double percent);
// Standard uncertainty of a value with an expanded uncertainty in percent (k = 2).
double FromExpanded(double value, double percent);

// One channel's result as it enters an element's final result.
struct ChannelShare {
    double cx = 0;
    double uSignals = 0;
    double uPreparation = 0;
};
struct CombinedResult {
    double value = 0; // the mean of the channel results
    double uc = 0;
    double U = 0;
};
// The final result of an element: the mean of the channel results that take part. The signal
// parts are independent between channels (each has its own cell and curves); the preparation
// parts are not (the same glassware and solutions serve all three), so they are averaged, not
// reduced by √n. With two or more channels the observed spread of the mean, s/√n, stands in for
// the signal part when it is the larger. Empty without a channel.
std::optional<CombinedResult> CombineChannels(const std::vector<ChannelShare>& used);

// "0.0503 ± 0.0041": U with two significant digits and the value rounded to the same decimal
// place; a U of 0 or not finite gives the value alone (three significant digits).
std::string ValueWithUncertainty(double value, double U);

} // namespace kestro
