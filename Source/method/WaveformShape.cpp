/*
 * Builds a schematic of each sweep technique's potential over time inside the unit square.
 * WaveformOf picks a builder by technique number. Each builder fills the polyline, the measuring
 * points and the parameter labels from shared margins and a grid of six treads. The coordinates
 * only place the drawing and carry no real units.
 */
#include "WaveformShape.h"

namespace kestro {
namespace {

constexpr double kLeft = 0.06, kRight = 0.94, kBottom = 0.12, kTop = 0.88;
constexpr int kSteps = 6;

// A staircase of kSteps treads from the lower left to the upper right: the x where tread k
// starts and its height.
double TreadX(int k) {
    return kLeft + (kRight - kLeft) * k / kSteps;
}
double TreadY(int k) {
    // Heights rise evenly from kBottom at tread 0 to kTop - 0.18 = 0.70 at tread 5, which leaves
    // room above the last tread for pulses and labels.
    return kBottom + (kTop - kBottom - 0.18) * k / (kSteps - 1);
}
// Each tread is 0.88 / 6 ≈ 0.147 wide, so the six treads exactly span kLeft..kRight.
constexpr double kTread = (kRight - kLeft) / kSteps;

WaveformShape Linear() {
    WaveformShape s{"DCT", {{kLeft, kBottom}, {kRight, kTop}}, {}, {}};
    // Nine measuring points are placed at 10%..90% along the diagonal; the ends are not sampled.
    for (int i = 1; i < 10; ++i) {
        double t = i / 10.0;
        s.samples.push_back({kLeft + (kRight - kLeft) * t, kBottom + (kTop - kBottom) * t});
    }
    s.labels = {{kLeft, kBottom - 0.09, "Es"}, {kRight - 0.08, kTop + 0.02, "Ee"}, {0.52, 0.42, "W"}};
    return s;
}

WaveformShape Staircase() {
    WaveformShape s{"TAST", {}, {}, {}};
    for (int k = 0; k < kSteps; ++k) {
        s.line.push_back({TreadX(k), TreadY(k)});
        s.line.push_back({TreadX(k) + kTread, TreadY(k)});
        s.samples.push_back({TreadX(k) + kTread * 0.8, TreadY(k)});
    }
    s.labels = {{kLeft, kBottom - 0.09, "Es"},
                {TreadX(3) + kTread + 0.015, (TreadY(3) + TreadY(4)) / 2, "dE"},
                {TreadX(1) + 0.01, TreadY(1) + 0.04, "Ti"},
                {kRight - 0.1, TreadY(kSteps - 1) + 0.06, "Ee"}};
    return s;
}

WaveformShape Pulses() {
    WaveformShape s{"DPP", {}, {}, {}};
    const double pulse = 0.16;
    // The bases sit 0.06 below the staircase, so the 0.16 pulse on top stays inside the square.
    auto base = [](int k) { return TreadY(k) - 0.06; };
    for (int k = 0; k < kSteps; ++k) {
        const double x0 = TreadX(k), x1 = x0 + kTread * 0.65, x2 = x0 + kTread;
        const double y = base(k);
        s.line.push_back({x0, y});
        s.line.push_back({x1, y});
        s.line.push_back({x1, y + pulse});
        s.line.push_back({x2, y + pulse});
        // The line drops to the next tread's base; the last tread falls back to its own base.
        s.line.push_back({x2, k + 1 < kSteps ? base(k + 1) : y});
        // There are two samples per tread: one just before the pulse rises and one just before it
        // ends.
        s.samples.push_back({x1 - 0.01, y});
        s.samples.push_back({x2 - 0.01, y + pulse});
    }
    s.labels = {{kLeft, kBottom - 0.13, "Es"},
                {TreadX(2) + kTread + 0.012, base(2) + 0.09, "Ep"},
                {TreadX(3) + kTread * 0.62, base(3) + pulse + 0.03, "Tp"},
                {TreadX(4) + 0.01, base(4) - 0.07, "dE"}};
    return s;
}

WaveformShape SquareWave() {
    WaveformShape s{"SQW", {}, {}, {}};
    const double amp = 0.09;
    for (int k = 0; k < kSteps; ++k) {
        // Each tread is split at its middle: the first half is drawn at y + amp and the second at
        // y - amp, each sampled just before its end.
        const double x0 = TreadX(k), xm = x0 + kTread / 2, x1 = x0 + kTread;
        const double y = TreadY(k);
        s.line.push_back({x0, y + amp});
        s.line.push_back({xm, y + amp});
        s.line.push_back({xm, y - amp});
        s.line.push_back({x1, y - amp});
        s.samples.push_back({xm - 0.01, y + amp});
        s.samples.push_back({x1 - 0.01, y - amp});
    }
    s.labels = {{kLeft, kBottom - 0.13, "Es"},
                {TreadX(2) + 0.005, TreadY(2) + amp + 0.03, "2·Ep"},
                {TreadX(4), TreadY(4) - amp - 0.1, "1/F"}};
    return s;
}

WaveformShape Constant() {
    const double e = 0.62;
    // The line starts at 0.3, steps up to the held potential e after 0.08, then stays flat to the
    // right edge.
    WaveformShape s{"LV", {{kLeft, 0.3}, {kLeft + 0.08, 0.3}, {kLeft + 0.08, e}, {kRight, e}}, {}, {}};
    for (int i = 1; i < 9; ++i)
        s.samples.push_back({kLeft + 0.08 + (kRight - kLeft - 0.08) * i / 9.0, e});
    s.labels = {{kLeft + 0.11, e + 0.05, "E"}, {0.5, e - 0.14, "T"}};
    return s;
}

} // namespace

WaveformShape WaveformOf(int technique) {
    switch (technique) {
    case 0:
        return Linear();
    case 1:
        return Staircase();
    case 2:
        return Pulses();
    case 3:
        return SquareWave();
    case 4:
        return Constant();
    // Other values return a shape with an empty code and no points.
    default:
        return {};
    }
}

} // namespace kestro
