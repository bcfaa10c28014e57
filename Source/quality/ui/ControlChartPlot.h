#pragma once
#include <string>
// The control chart drawn: the results of one element and control object in the order they were
// accepted, the centre line, the lines at ±2 s and ±3 s, the end of the baseline the limits come
// from, and the results that break a Westgard rule in red with the rules written above them.
// The chart window shows it; "kestro chart" draws it into a file.
#include "quality/ControlChartData.h"

#include <qcustomplot.h>

namespace kestro {

class ControlChartPlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit ControlChartPlot(QWidget* parent = nullptr);

    void setChart(const ControlChart& chart);
    const ControlChart& chart() const { return chart_; }
    // The results that break at least one rule.
    int markedCount() const;

    // PNG, or PDF when the name ends in ".pdf"; false (and why, when asked) when the file cannot be
    // written whole. An existing file is replaced only by a whole new one.
    bool exportTo(const QString& file, int width, int height, std::string* why = nullptr);

private:
    void addLine(double y, const QPen& pen, const QString& label);

    ControlChart chart_;
    QCPTextElement* title_ = nullptr;
};

} // namespace kestro
