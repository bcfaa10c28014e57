#pragma once
// The analysis the simulator stands for: the true concentrations in the original sample and the
// preparation data, from which each measurement kind's cell contents follow so that the
// standard-addition formulas recover the truth.
#include "Chemistry.h"
#include "method/MethodConstants.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestro::sim {

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Scenario {
    std::map<std::string, double> truth; // concentration in the original sample, mg/l or mg/kg
    double Valc = 10;                    // aliquot, ml
    double Vmnt = 10;                    // mineralisate, ml
    double Mas = 10;                     // sample volume (ml) or mass (g)
    double Vstd = 0.05;                  // standard volume, ml
    std::map<std::string, double> Cstd;  // standard concentrations, mg/l (default 10)
    std::map<std::string, double> Vadd;  // addition volumes, ml (default 0.05)
    std::map<std::string, double> Cadd;  // addition concentrations, mg/l (default 10)
    double contamination = 0.005;        // µg of each element in the background electrolyte

    static Scenario Default(); // Zn, Cd, Pb, Cu in water
    // A point (1..3) of the analyser's verification: the cells hold the cadmium that the point's
    // settings imply (the sample at the point's reference concentration, the addition the
    // point's amount) in a clean background electrolyte.
    static Scenario Verification(int point);

    double vadd(const std::string& e) const;
    double cadd(const std::string& e) const;
    double cstd(const std::string& e) const;

    // Cell contents for a measurement kind.
    Solution cellSolution(Kind kind) const;
};

// The cadmium response of the simulated electrode for a verification point: its sample peak is
// about kVerificationPeakUa high at the point's accumulation time. The points' solutions differ a
// thousandfold while the instrument's range is fixed; a verification method is set up so that
// every point is measured in the range, and the simulated electrode stands for that.
inline constexpr double kVerificationPeakUa = 0.35;
ElementInfo VerificationCadmium(int point);

// "Zn=0.05,Cd=0.002": element amounts; throws ScenarioError naming the bad item.
std::map<std::string, double> ParseAmounts(std::string_view text);

} // namespace kestro::sim
