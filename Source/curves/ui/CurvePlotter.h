#pragma once
// Mirrors the 40 curves of a channel set onto a QCustomPlot: three line series per curve in
// insertion order (never sorted by X), the peak marks with a colour per point, widths,
// transparency and drawing order as the curve model says.
#include "curves/ChannelSet.h"

#include <QColor>
#include <QPointF>
#include <array>
#include <vector>

class QCustomPlot;

namespace kestro {

class LineSeries;
class PeakMarksPlottable;

QColor FromTColor(Color c, int transparencyPercent = 0);

class CurvePlotter {
public:
    CurvePlotter(QCustomPlot* plot, ChannelSet& set);

    // Copies the series data, pens and order into the chart (no replot).
    void sync();
    // The tag of the visible curve nearest to a chart pixel within `tolerance`, topmost first;
    // -1 when none.
    int curveAt(const QPointF& pos, double tolerance = 6) const;

private:
    struct Item {
        LineSeries* plot = nullptr;
        LineSeries* fone = nullptr;
        LineSeries* diff = nullptr;
        PeakMarksPlottable* marks = nullptr;
    };
    QCustomPlot* plot_;
    ChannelSet& set_;
    std::array<Item, 4 * kRepSlots> items_;
    std::vector<const void*> layerOrder_; // the order last given to the chart layer
};

} // namespace kestro
