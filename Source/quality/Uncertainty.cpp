/*
 * Computes the concentration formula's terms once, shared by the checks and the propagation, and
 * turns the terms into a budget of contributions per input. These are combined as root sums of
 * squares into signal and preparation parts, and the uncertainties of several channels are
 * combined into one final result. The file also derives standard uncertainties from repetitions,
 * tolerances and certificates, and formats a value with its U.
 */
#include "Uncertainty.h"

#include "common/GeneralFormat.h"
#include "common/SampleStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestro {
namespace {

bool Finite(const Estimate& e) {
    return std::isfinite(e.value) && std::isfinite(e.u) && e.u >= 0;
}

bool Positive(const Estimate& e) {
    return Finite(e) && e.value > 0;
}

// The formula's terms, computed in the order the calculation computes them so that cx is the
// same double.
struct Terms {
    double net;         // Sx − F·S0
    double denominator; // Sref − M·Sx
    double cx;
};

// Empty on any input that would make Cx zero, negative or not finite, so the callers can build on
// net, denominator and cx being positive.
std::optional<Terms> Evaluate(const ConcentrationInputs& in) {
    // Any method other than 0 or 1 is refused, so M below is exactly 0 or 1.
    if (in.method != 0 && in.method != 1) return std::nullopt;
    if (!Positive(in.sample) || !Positive(in.reference)) return std::nullopt;
    for (const Estimate* e : {&in.concentration, &in.volume, &in.mineralisate, &in.aliquot, &in.mass})
        if (!Positive(*e)) return std::nullopt;
    if (in.blank && (!Finite(in.blankSignal) || in.blankSignal.value < 0)) return std::nullopt;
    const double M = in.method;
    const double B = in.blank ? in.blankSignal.value * 1.0 : 0.0;
    const double X = in.sample.value, R = in.reference.value;
    const double D = (R - M * X) * in.aliquot.value * in.mass.value;
    const double net = X - B, denominator = R - M * X;
    // The negated comparisons also reject NaN; D can still reach 0 by underflow even when every
    // factor is positive.
    if (!(net > 0) || !(denominator > 0) || !(D > 0)) return std::nullopt;
    // The numerator uses (X − B) rather than net so that the operations run in the calculation's
    // order and cx matches it to the last bit.
    const double cx = in.concentration.value * in.volume.value * in.mineralisate.value * (X - B) / D;
    if (!std::isfinite(cx) || !(cx > 0)) return std::nullopt;
    return Terms{net, denominator, cx};
}

} // namespace

// Any method other than 0 gets the addition symbols; "?" is reached only for a value outside the
// enumerators.
const char* UncertaintyInputSymbol(UncertaintyInput input, int method) {
    switch (input) {
    case UncertaintyInput::SampleSignal:
        return "Sx";
    case UncertaintyInput::BlankSignal:
        return "S0";
    case UncertaintyInput::ReferenceSignal:
        return method == 0 ? "Sstd" : "Sadd";
    case UncertaintyInput::Concentration:
        return method == 0 ? "Cstd" : "Cadd";
    case UncertaintyInput::Volume:
        return method == 0 ? "Vstd" : "Vadd";
    case UncertaintyInput::Mineralisate:
        return "Vmnt";
    case UncertaintyInput::Aliquot:
        return "Valc";
    case UncertaintyInput::Mass:
        return "Mas";
    }
    return "?";
}

std::optional<ConcentrationUncertainty> PropagateConcentration(const ConcentrationInputs& in) {
    const auto t = Evaluate(in);
    if (!t) return std::nullopt;
    const double cx = t->cx, M = in.method;
    ConcentrationUncertainty r;
    r.cx = cx;
    auto add = [&](UncertaintyInput id, const Estimate& e, double sensitivity) {
        r.budget.push_back({id, e.value, e.u, sensitivity, std::fabs(sensitivity * e.u), 0});
    };
    // Sx enters the numerator and, through −M·Sx, the denominator. For example, with M = 1, net 2,
    // denominator 4 and cx 10, the sensitivity is 10·(0.5 + 0.25) = 7.5.
    add(UncertaintyInput::SampleSignal, in.sample, cx * (1 / t->net + M / t->denominator));
    // The blank gets a budget row only when it is used, so the budget has seven or eight items.
    if (in.blank) add(UncertaintyInput::BlankSignal, in.blankSignal, -cx / t->net);
    add(UncertaintyInput::ReferenceSignal, in.reference, -cx / t->denominator);
    add(UncertaintyInput::Concentration, in.concentration, cx / in.concentration.value);
    add(UncertaintyInput::Volume, in.volume, cx / in.volume.value);
    add(UncertaintyInput::Mineralisate, in.mineralisate, cx / in.mineralisate.value);
    add(UncertaintyInput::Aliquot, in.aliquot, -cx / in.aliquot.value);
    add(UncertaintyInput::Mass, in.mass, -cx / in.mass.value);

    double signals = 0, preparation = 0;
    for (const auto& b : r.budget)
        (IsSignal(b.input) ? signals : preparation) += b.contribution * b.contribution;
    r.uSignals = std::sqrt(signals);
    r.uPreparation = std::sqrt(preparation);
    r.uc = std::sqrt(signals + preparation);
    r.U = kCoverageFactor * r.uc;
    // The terms are finite, but the squares can still overflow.
    if (!std::isfinite(r.U)) return std::nullopt;
    for (auto& b : r.budget)
        b.share = r.uc > 0 ? b.contribution * b.contribution / (r.uc * r.uc) : 0;
    return r;
}

// Unlike Evaluate, this needs the signals to be finite only, not positive, and it ignores the
// blank.
std::optional<double> ConcentrationPerSignal(const ConcentrationInputs& in) {
    if (in.method != 0 && in.method != 1) return std::nullopt;
    for (const Estimate* e : {&in.concentration, &in.volume, &in.mineralisate, &in.aliquot, &in.mass})
        if (!Positive(*e)) return std::nullopt;
    if (!Finite(in.sample) || !Finite(in.reference)) return std::nullopt;
    const double M = in.method;
    const double D = (in.reference.value - M * in.sample.value) * in.aliquot.value * in.mass.value;
    if (!(D > 0)) return std::nullopt;
    const double f = in.concentration.value * in.volume.value * in.mineralisate.value / D;
    if (!std::isfinite(f) || !(f > 0)) return std::nullopt;
    return f;
}

Estimate SignalEstimate(double value, const std::vector<double>& repetitions, double relSingle) {
    const std::size_t n = repetitions.size();
    // With fewer than two repetitions the spread is unknown. For example, value 200 and relSingle
    // 0.05 give u = 10.
    if (n >= 2)
        return {value, SampleMeanDeviation(repetitions).deviation / std::sqrt(static_cast<double>(n))};
    return {value, std::fabs(relSingle * value)};
}

double FromTolerance(double value, double percent) {
    // For example, 10 with a ±1 % tolerance gives 0.1/√3 ≈ 0.0577.
    return std::fabs(value) * percent / 100 / std::sqrt(3.0);
}

double FromExpanded(double value, double percent) {
    // For example, 5 with 2 % expanded gives 0.1/2 = 0.05.
    return std::fabs(value) * percent / 100 / kCoverageFactor;
}

std::optional<CombinedResult> CombineChannels(const std::vector<ChannelShare>& used) {
    if (used.empty()) return std::nullopt;
    const auto n = static_cast<double>(used.size());
    // The mean as the result table forms it.
    long double sum = 0;
    for (const auto& c : used)
        sum += c.cx;
    const double mean = static_cast<double>(sum / used.size());
    double signals = 0, preparation = 0;
    for (const auto& c : used) {
        signals += c.uSignals * c.uSignals;
        preparation += c.uPreparation;
    }
    // The signal parts add in squares and are divided by n, as for the mean of independent values.
    // The preparation parts are summed plainly, so their mean is taken.
    double uSignals = std::sqrt(signals) / n;
    if (used.size() >= 2) {
        double sq = 0;
        for (const auto& c : used)
            sq += (c.cx - mean) * (c.cx - mean);
        // For example, channels 1.0 and 1.2 with uSignals 0.03 each give √0.0018/2 ≈ 0.021. The
        // spread gives √(0.02/1)/√2 = 0.1, which is larger and is taken.
        uSignals = std::max(uSignals, std::sqrt(sq / (n - 1)) / std::sqrt(n));
    }
    const double uPreparation = preparation / n;
    CombinedResult r;
    r.value = mean;
    r.uc = std::hypot(uSignals, uPreparation);
    r.U = kCoverageFactor * r.uc;
    if (!std::isfinite(r.value) || !std::isfinite(r.U)) return std::nullopt;
    return r;
}

std::string ValueWithUncertainty(double value, double U) {
    if (!std::isfinite(value)) return "—";
    if (!std::isfinite(U) || !(U > 0)) return FormatGeneral(value, 3);
    if (std::fabs(value) >= 1e15 || U >= 1e15 || U < 1e-10) return FormatGeneral(value, 3) + " ± " + FormatGeneral(U, 2);
    // The decimal place of U's second significant digit.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1e", U);
    // "%.1e" of a positive U prints "d.de±XX", so the exponent starts at offset 4. For 0.0041,
    // "4.1e-03" gives −3 and 4 decimals, and the result is "0.0503 ± 0.0041" for 0.05034.
    const int exponent = std::atoi(buf + 4);
    const int decimals = std::clamp(1 - exponent, 0, 12);
    std::string v(64, '\0'), u(64, '\0');
    v.resize(static_cast<std::size_t>(std::snprintf(v.data(), v.size(), "%.*f", decimals, value)));
    // U is printed from its two-digit rounding, so 0.00996 becomes "1.0e-02" and prints as 0.010.
    u.resize(static_cast<std::size_t>(std::snprintf(u.data(), u.size(), "%.*f", decimals, std::strtod(buf, nullptr))));
    return v + " ± " + u;
}

} // namespace kestro
