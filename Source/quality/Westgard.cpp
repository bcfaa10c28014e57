/*
 * Marks, for each control result, the Westgard rules it completes. Each result becomes a z-score
 * against the centre and s, and from each index the code looks back at the runs that end there.
 * WestgardText turns such a mark set into the text drawn on the chart.
 */
#include "Westgard.h"

#include <cmath>
#include <utility>

namespace kestro {

std::vector<WestgardMarks> ApplyWestgard(const std::vector<double>& values, double centre, double s) {
    std::vector<WestgardMarks> marks(values.size(), 0);
    if (!std::isfinite(centre) || !std::isfinite(s) || !(s > 0)) return marks;
    std::vector<double> z(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        z[i] = (values[i] - centre) / s;
    // Length of the run ending at i of results beyond `limit` on the side `sign`.
    auto run = [&](std::size_t i, double limit, int sign) {
        std::size_t n = 0;
        // Walks k from i down to 0 without unsigned wrap. A NaN z fails every comparison and ends
        // the run. For example, z = 2.5 then 2.1 gives run(i, 2, 1) = 2, which marks 2-2s.
        for (std::size_t k = i + 1; k-- > 0;) {
            if (!(sign * z[k] > limit)) break;
            ++n;
        }
        return n;
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        WestgardMarks& m = marks[i];
        if (std::fabs(z[i]) > 3) m |= kRule13s;
        for (int sign : {1, -1}) {
            if (run(i, 2, sign) >= 2) m |= kRule22s;
            if (run(i, 1, sign) >= 4) m |= kRule41s;
            if (run(i, 0, sign) >= 10) m |= kRule10x;
        }
        // Needs the previous result beyond 2 s on the other side: a swing from +2.1 to −2.3 marks
        // R-4s on the second result.
        if (i > 0 && ((z[i] > 2 && z[i - 1] < -2) || (z[i] < -2 && z[i - 1] > 2))) m |= kRuleR4s;
    }
    return marks;
}

std::string WestgardText(WestgardMarks marks) {
    static constexpr std::pair<WestgardRule, const char*> kNames[] = {
        {kRule13s, "1-3s"}, {kRule22s, "2-2s"}, {kRuleR4s, "R-4s"}, {kRule41s, "4-1s"}, {kRule10x, "10x"}};
    std::string s;
    for (const auto& [rule, name] : kNames)
        if (marks & rule) s += (s.empty() ? "" : ", ") + std::string(name);
    return s;
}

} // namespace kestro
