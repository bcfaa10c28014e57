#pragma once
// The evaluation of a verification point: after each registration the two best repetitions of
// the kind are kept on every channel, and on the result page the three channel results of
// cadmium are checked against the point's reference concentration with the verification
// statistics, as the results dialog's control check does.
#include "archive/Experiment.h"
#include "calc/ControlCheck.h"
#include "method/MethodConstants.h"

#include <array>
#include <string>
#include <vector>

namespace kestro {

// After a registration of `kind`: false when no channel holds curves of it. Otherwise every
// channel keeps its two best repetitions of the kind (aligned before they are compared), the
// others excluded and hidden, the mean curve shown with its background and rebuilt.
bool KeepBestRepetitions(Experiment& e, Kind kind);

struct PointOutcome {
    ControlCheckResult check;
    std::array<std::string, 3> results; // the channel results as the table shows them
    // The check could be made (a reference and three numbers); a point without it cannot pass.
    bool computed() const { return check.done; }
    bool passed() const { return check.satisfactory(); }
    // The thirteen lines of the result file.
    const std::vector<std::string>& lines() const { return check.memo; }
};

// The result page: on every channel the peak windows are adjusted, the straight background line
// is chosen and the windows adjusted again; then the results are worked out as the results
// dialog does on opening (by addition, heights, blank subtracted, mean curves) and checked.
PointOutcome EvaluatePoint(Experiment& e);

} // namespace kestro
