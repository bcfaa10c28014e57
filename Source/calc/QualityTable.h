#pragma once
// The uncertainty panel of the results dialog without its widgets: per element the final result
// with its expanded uncertainty, U in percent, the quantification limit and the recovery of a
// control sample; per element the budget, input by input and channel by channel.
#include "CalcDlgModel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kestro {

enum class RecoveryState { NotControl, NoResult, Within, Outside };

struct QualityRow {
    std::string element;
    std::string result;   // "0.0503 ± 0.0041", "< 0.0012" below the LOQ, "—" without a result
    std::string relative; // U in percent, "8.2"; empty without U
    std::string loq;      // empty without a limit
    std::string recovery; // percent, "98.6"; empty without one
    std::string range;    // the acceptance range, "90..110"; empty when not a control sample
    RecoveryState recoveryState = RecoveryState::NotControl;
    bool belowLoq = false;
    std::string used; // the channels the result comes from, "AB"
};
std::vector<QualityRow> QualityRows(const CalcDlgModel& m);

struct BudgetRow {
    UncertaintyInput input{};
    std::string symbol;                           // "Sx", "Cadd", ...
    std::array<std::optional<double>, 3> share{}; // per channel, percent of uc²
    std::array<std::optional<double>, 3> relativeU{}; // u(x)/x per channel, percent
};
// The budget of one element; empty when no channel has an uncertainty for it.
std::vector<BudgetRow> BudgetRows(const CalcDlgModel& m, int slot);

} // namespace kestro
