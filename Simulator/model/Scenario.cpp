/*
 * Builds scenarios, meaning true concentrations plus preparation volumes, and turns them into the
 * micrograms of each element in a cell for each measurement kind. It also sets up verification
 * points and parses comma-separated ELEMENT=VALUE lists. Per-element standard and addition data
 * fall back to 10 mg/l and 0.05 ml when a map has no entry for the exact name.
 */
#include "Scenario.h"

#include "verification/PointSettings.h"

#include <cmath>
#include <sstream>

namespace kestro::sim {

Scenario Scenario::Default() {
    Scenario s;
    s.truth = {{"Zn", 0.05}, {"Cd", 0.005}, {"Pb", 0.01}, {"Cu", 0.02}};
    return s;
}

Scenario Scenario::Verification(int point) {
    const PointSetting& p = SettingOf(point);
    Scenario s;
    s.truth = {{"Cd", ReferenceConcentration(point)}};
    s.Valc = kVerificationValc;
    s.Vmnt = kVerificationVmnt;
    s.Mas = kVerificationMas;
    s.Vadd = {{"Cd", p.additionVolume}};
    s.Cadd = {{"Cd", p.additionConc}};
    // A clean electrolyte: the blank holds a twentieth of the sample's cadmium.
    s.contamination = 0.05 * p.additionConc * p.additionVolume;
    return s;
}

ElementInfo VerificationCadmium(int point) {
    const PointSetting& p = SettingOf(point);
    const double sampleUg = p.additionConc * p.additionVolume; // the sample holds as much as the addition adds
    // Solving the peak formula for sensitivity, with the waveform factor and cell sensitivity both
    // 1, makes the sample peak exactly kVerificationPeakUa. Other waveforms and cells scale it by
    // their own factors.
    return {-0.64, kVerificationPeakUa / (Chemistry::kPeakPerUgSecond * sampleUg * p.accumulation)};
}

static double Lookup(const std::map<std::string, double>& m, const std::string& e, double fallback) {
    auto it = m.find(e);
    return it == m.end() ? fallback : it->second;
}

double Scenario::vadd(const std::string& e) const {
    return Lookup(Vadd, e, 0.05);
}
double Scenario::cadd(const std::string& e) const {
    return Lookup(Cadd, e, 10.0);
}
double Scenario::cstd(const std::string& e) const {
    return Lookup(Cstd, e, 10.0);
}

Solution Scenario::cellSolution(Kind kind) const {
    Solution s;
    for (const auto& [e, c] : truth) {
        // mg/l x ml = µg: the share of the sample that the aliquot carries into the cell.
        const double sample = Vmnt > 0 ? c * Mas * Valc / Vmnt : 0.0;
        switch (kind) {
        // Only elements listed in truth appear in the cell, for every kind, including blank and
        // standard.
        case kBlank:
            s[e] = contamination;
            break;
        case kStandard:
            s[e] = cstd(e) * Vstd;
            break;
        case kSample:
            s[e] = contamination + sample;
            break;
        case kAddition:
            // Continuing the zinc example: sample = 0.005 + 0.5 = 0.505 µg, and the addition adds
            // 10·0.05 = 0.5 µg to give 1.005 µg.
            s[e] = contamination + sample + cadd(e) * vadd(e);
            break;
        }
    }
    return s;
}

std::map<std::string, double> ParseAmounts(std::string_view text) {
    std::map<std::string, double> out;
    std::string item;
    std::istringstream in{std::string(text)};
    // Empty text gives an empty map, and a trailing comma adds no item. An empty item between two
    // commas is rejected. A repeated name keeps its last value.
    while (std::getline(in, item, ',')) {
        auto eq = item.find('=');
        // Names are trimmed of spaces but not case-folded, so keys keep the caller's spelling.
        std::string name = item.substr(0, eq);
        while (!name.empty() && name.front() == ' ')
            name.erase(0, 1);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (eq == std::string::npos || name.empty())
            throw ScenarioError("\"" + item + "\" is not ELEMENT=VALUE");
        std::string value = item.substr(eq + 1);
        char* end = nullptr;
        double v = std::strtod(value.c_str(), &end);
        // strtod already skips leading spaces; this skips trailing ones, so "Zn = 0.5 " is
        // accepted.
        while (end && *end == ' ')
            ++end;
        if (value.empty() || !end || *end != '\0' || !std::isfinite(v) || v < 0)
            throw ScenarioError("\"" + item + "\": the value must be a non-negative number");
        out[name] = v;
    }
    return out;
}

} // namespace kestro::sim
