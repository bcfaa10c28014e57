#pragma once
// One chart series of a curve as plain data: points in insertion order (never sorted by X), the
// Active flag and the drawing attributes the chart window mirrors. Marks carry a colour per point.
#include <cstdint>
#include <string>
#include <vector>

namespace kestro {

using Color = std::uint32_t; // 0x00BBGGRR

struct CurveSeries {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<Color> pointColor;  // only the marks series fills it
    std::vector<std::string> label; // empty unless a point was given a label
    bool active = false;
    Color color = 0;
    int width = 0;
    int transparency = 0; // percent
    long drawOrder = 0;   // higher is drawn later (on top)

    std::size_t count() const { return x.size(); }
    bool has(long i) const { return i >= 0 && static_cast<std::size_t>(i) < x.size(); }
    void clear() {
        x.clear();
        y.clear();
        pointColor.clear();
        label.clear();
    }
    void add(double px, double py) {
        x.push_back(px);
        y.push_back(py);
    }
    void addLabelled(double px, double py, const std::string& cap) {
        add(px, py);
        if (!cap.empty()) {
            label.resize(x.size());
            label.back() = cap;
        }
    }
    void addColored(double px, double py, Color c) {
        add(px, py);
        pointColor.resize(x.size(), color);
        pointColor.back() = c;
    }
};

} // namespace kestro
