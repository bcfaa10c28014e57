#pragma once
// A Shewhart chart of the journal's results for one element and one analysis object: the results
// in the order they were accepted, the centre line and the lines at ±2 s and ±3 s, and the
// Westgard rules each result breaks. The centre and s come from the first results (the chart's
// baseline, at most 20), so that later results are judged against limits they did not shape.
#include "ResultsJournal.h"
#include "Westgard.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestro {

struct ControlChartPoint {
    std::int64_t seq = 0;
    std::string time;
    double value = 0;
    WestgardMarks marks = 0;
    bool belowLoq = false;
};

struct ControlChart {
    static constexpr std::size_t kBaselineResults = 20;

    std::string element, object, unit;
    std::vector<ControlChartPoint> points;
    std::size_t baseline = 0;     // results the centre and s come from
    std::optional<double> centre; // with at least two results
    std::optional<double> s;      // positive, with at least two different results

    // centre + k·s; only with centre and s.
    double line(double k) const { return *centre + k * *s; }
    bool hasLimits() const { return centre && s; }
};

// Rows of the element (letter case ignored) and the object (exact) that carry a result.
ControlChart BuildControlChart(const std::vector<JournalEntry>& rows, std::string_view element,
                               std::string_view object);

// The (element, object) pairs the journal has results for, in the order they first appear.
std::vector<std::pair<std::string, std::string>> ControlChartChoices(const std::vector<JournalEntry>& rows);

} // namespace kestro
