/*
 * Gives each simulated cell's current as a smooth residual plus contributions from the elements in
 * its solution. Elements are looked up by upper-cased name in a table seeded with default
 * potentials and sensitivities, so solutions may spell names in any case. peaks sums one Gaussian
 * per deposited element, with the height scaled by mass, accumulation time and cell sensitivity,
 * and the width and factor set by the waveform. plateau adds a step for every element whose
 * potential lies below E.
 */
#include "Chemistry.h"

#include <cmath>

namespace kestro::sim {

std::string UpperAscii(std::string_view s) {
    std::string u(s);
    for (auto& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

Chemistry::Chemistry() {
    // Peak potentials on a mercury-film electrode in a weakly acidic background.
    elements_ = {{"ZN", {-0.98, 1.0}}, {"CD", {-0.64, 1.3}}, {"PB", {-0.45, 1.1}}, {"CU", {-0.08, 0.8}},
                 {"BI", {-0.02, 0.9}}, {"SB", {-0.15, 0.7}}, {"SN", {-0.50, 0.9}}, {"TL", {-0.48, 0.9}},
                 {"NI", {-1.05, 0.6}}, {"CO", {-1.10, 0.6}}, {"MN", {-1.45, 0.6}}, {"IN", {-0.58, 1.0}},
                 {"HG", {0.45, 0.6}},  {"AS", {0.10, 0.5}},  {"SE", {-0.70, 0.5}}, {"FE", {-0.10, 0.4}}};
}

void Chemistry::setSolution(int cell, Solution s) {
    // at() throws std::out_of_range for a cell outside 0..kCells-1; the same holds in solution()
    // and the sensitivity accessors.
    cells_.at(static_cast<std::size_t>(cell)) = std::move(s);
}

void Chemistry::setAllCells(const Solution& s) {
    for (auto& c : cells_)
        c = s;
}

bool Chemistry::element(std::string_view name, ElementInfo& out) const {
    auto it = elements_.find(UpperAscii(name));
    if (it == elements_.end()) return false;
    out = it->second;
    return true;
}

void Chemistry::setElement(const std::string& name, ElementInfo info) {
    elements_[UpperAscii(name)] = info;
}

double Chemistry::ResidualDc(double E) {
    // The linear part dominates mid-range: at E = -1.0 V the result is 0.08 µA. The two
    // exponentials raise it steeply above about 0.35 V and pull it down below about -1.5 V.
    return 0.08 + 0.03 * (E + 1.0) + 0.5 * std::exp((E - 0.35) / 0.05) - 0.5 * std::exp((-1.5 - E) / 0.05);
}

double Chemistry::ResidualDiff(double E) {
    return 0.01 + 0.01 * (E + 1.0) + 0.2 * std::exp((E - 0.35) / 0.05) - 0.2 * std::exp((-1.5 - E) / 0.05);
}

double Chemistry::peaks(int cell, double E, Waveform w, double accE, double accSeconds) const {
    double width = 0.030, factor = 0.6;
    switch (w) {
    case Waveform::DC:
        break;
    case Waveform::Staircase:
        width = 0.028, factor = 0.8;
        break;
    case Waveform::DiffPulse:
        width = 0.022, factor = 1.0;
        break;
    case Waveform::SquareWave:
        width = 0.020, factor = 1.6;
        break;
    }
    double sum = 0;
    for (const auto& [name, mass] : solution(cell)) {
        ElementInfo info;
        // An element counts only if it is known and the accumulation potential lay at least
        // kDepositionMargin below its peak. For example, cadmium at -0.64 V deposits only when
        // accE ≤ -0.79 V.
        if (!element(name, info) || accE > info.potential - kDepositionMargin) continue;
        // Worked example: square wave (factor 1.6), cadmium (1.3), cell A (1.00), 0.01 µg, 60 s
        // gives h = 0.01·1.3·1.00·1.6·0.01·60 = 0.01248 µA, the value reached at E = -0.64 V where
        // d = 0.
        const double h =
            kPeakPerUgSecond * info.sensitivity * cellSensitivity(cell) * factor * mass * accSeconds;
        const double d = (E - info.potential) / width;
        sum += h * std::exp(-0.5 * d * d);
    }
    return sum;
}

double Chemistry::plateau(int cell, double E) const {
    double sum = ResidualDc(E);
    for (const auto& [name, mass] : solution(cell)) {
        ElementInfo info;
        if (element(name, info) && E > info.potential)
            sum += 0.05 * info.sensitivity * cellSensitivity(cell) * mass;
    }
    return sum;
}

} // namespace kestro::sim
