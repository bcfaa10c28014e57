#pragma once
// The potential over time of each sweep technique, as the method editor draws it beside the
// sweep grid: a polyline in a unit square (x: time to the right, y: potential upwards), the
// moments the current is measured, and the labels of the parameters.
#include <string>
#include <vector>

namespace kestro {

struct ShapePoint {
    double x, y;
};

struct ShapeLabel {
    double x, y;      // where the label's text starts
    std::string text; // a parameter name as the sweep grid shows it ("Es", "dE", "Tp", ...)
};

struct WaveformShape {
    std::string code; // "DCT", "TAST", "DPP", "SQW", "LV"
    std::vector<ShapePoint> line;
    std::vector<ShapePoint> samples; // where the current is measured
    std::vector<ShapeLabel> labels;
};

// The shape of a technique 0..4; an empty shape for other values.
WaveformShape WaveformOf(int technique);

} // namespace kestro
