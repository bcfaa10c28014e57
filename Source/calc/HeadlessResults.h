#pragma once
// The results dialog run without a display over three loaded channels: the options chosen on the
// command line, then the table, the per-channel results, means and deviations, the repeatability
// verdicts and, when asked for, the control check, as text (in the dialog's language) or JSON.
#include "CalcDlgModel.h"
#include "MethodsDatabase.h"
#include "curves/ChannelSet.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestro {

struct ResultsOptions {
    int by = -1; // -1: as the dialog chooses from channel A; 0 by standard; 1 by addition
    bool area = false;
    bool noBlank = false;
    bool repetitions = false; // clears "Расчет по средним"
    std::string object;       // empty: "( Нет )"
    // The control check of the first element against the addition: it means something only for
    // the verification method (or when asked for); for an ordinary analysis it is left out.
    bool controlCheck = false;
    // The laboratory's tolerances and control samples for the uncertainty, limits and recovery.
    UncertaintySettings uncertainty;
    ControlSamples controls;
    bool budget = false; // the uncertainty budgets in the text and JSON
};

// A choice the data does not allow (an object not offered, a method without its curves): the
// command line is right, the data is not what it asks for.
class ResultsOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessResults {
public:
    HeadlessResults(const TMethodRec& method, const std::array<ChannelSet*, 3>& channels, MethodsDbLoad table,
                    const ResultsOptions& options);
    HeadlessResults(const HeadlessResults&) = delete;
    HeadlessResults& operator=(const HeadlessResults&) = delete;

    const CalcDlgModel& model() const { return model_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    const std::string& tableError() const { return tableError_; }

    std::string text() const;
    std::string json() const;

private:
    std::string optionsText() const;
    std::string qualityText() const;
    std::string qualityJson(int channel) const;
    std::string elementQualityJson(int slot) const;

    ScriptedPrompts prompts_;
    CalcDlgModel model_{prompts_};
    const TMethodRec& method_;
    std::array<ChannelSet*, 3> sets_;
    std::array<ChannelPeaks, 3> peaks_;
    std::vector<std::string> warnings_;
    std::string tableError_;
    bool controlCheck_ = false;
    bool budget_ = false;
};

} // namespace kestro
