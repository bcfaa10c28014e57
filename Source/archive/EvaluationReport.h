#pragma once
// The peak tables of an experiment as text or JSON (the "kestro evaluate" output) and the
// curves as CSV files (the "kestro export" output).
#include "Experiment.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestro {

struct ReportInfo {
    std::string archive; // file name shown
    bool tuned = true;
};

std::string EvaluationText(const Experiment& e, const ReportInfo& info);
std::string EvaluationJson(const Experiment& e, const ReportInfo& info);
// The same JSON on one line (JSON Lines: one archive per line), ending in a line break.
std::string EvaluationJsonLine(const Experiment& e, const ReportInfo& info);

// One CSV file per channel and kind with data: "slot,x,y" rows of the mean curve (slot 0) and
// the repetitions, measured values without display offsets. Returns the files written.
std::vector<std::filesystem::path> ExportCurvesCsv(const Experiment& e, const std::filesystem::path& dir);

} // namespace kestro
