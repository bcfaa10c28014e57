/*
 * Builds one element's control chart from the journal rows. It keeps the rows that carry a result
 * and takes the centre and s from the first results. Only when both exist does it mark each point
 * with the Westgard rules it breaks. ControlChartChoices lists the pairs a chart can be built for.
 */
#include "ControlChartData.h"

#include "common/AsciiCase.h"
#include "common/SampleStatistics.h"

#include <algorithm>
#include <cmath>

namespace kestro {

ControlChart BuildControlChart(const std::vector<JournalEntry>& rows, std::string_view element,
                               std::string_view object) {
    ControlChart c;
    c.element = std::string(element);
    c.object = std::string(object);
    for (const auto& r : rows) {
        if (!r.result || !EqualsIgnoringAsciiCase(r.element, element) || r.object != object) continue;
        if (c.unit.empty()) c.unit = r.unit;
        // Marks start at 0 and are filled in further down, and only when the chart has limits.
        c.points.push_back({r.seq, r.time, *r.result, 0, r.belowLoq});
    }
    // With 25 points the baseline is the first 20. With a single point it is 1, too few for a
    // centre.
    c.baseline = std::min(c.points.size(), ControlChart::kBaselineResults);
    if (c.baseline >= 2) {
        std::vector<double> baseline;
        for (std::size_t i = 0; i < c.baseline; ++i)
            baseline.push_back(c.points[i].value);
        const MeanDeviation m = SampleMeanDeviation(baseline);
        c.centre = m.mean;
        // Equal baseline values give a deviation of 0, which leaves s empty. hasLimits then stays
        // false and no point is marked.
        if (std::isfinite(m.deviation) && m.deviation > 0) c.s = m.deviation;
    }
    if (c.hasLimits()) {
        std::vector<double> values;
        for (const auto& p : c.points)
            values.push_back(p.value);
        const auto marks = ApplyWestgard(values, *c.centre, *c.s);
        for (std::size_t i = 0; i < c.points.size(); ++i)
            c.points[i].marks = marks[i];
    }
    return c;
}

std::vector<std::pair<std::string, std::string>> ControlChartChoices(const std::vector<JournalEntry>& rows) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : rows) {
        if (!r.result) continue;
        std::pair<std::string, std::string> p{r.element, r.object};
        // A linear search keeps the order of first appearance. Pairs are compared exactly here, so
        // "Zn" and "ZN" are separate choices.
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(std::move(p));
    }
    return out;
}

} // namespace kestro
