/*
 * Mirrors the curves of a ChannelSet onto a QCustomPlot. The constructor makes four plottables for
 * each slot of items_: background, plot and difference lines plus a peak-mark layer, all
 * unselectable. sync() copies each curve's points, pen, visibility and draw order into them.
 * curveAt() hit-tests the plot and difference lines of the chart objects, so it matches the model
 * only after sync(). Both methods index items_ as k * kRepSlots + r.
 */
#include "CurvePlotter.h"

#include "LineSeries.h"

#include <algorithm>
#include <qcustomplot.h>

namespace kestro {

// Red is the low byte, then green, then blue. Transparency is a percentage clamped to 0..100: for
// example, 25 gives alpha 255 * 75 / 100 = 191.
QColor FromTColor(Color c, int transparencyPercent) {
    QColor q(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    q.setAlpha(255 * (100 - std::clamp(transparencyPercent, 0, 100)) / 100);
    return q;
}

// The peak marks of a curve: small discs, each in its own colour.
class PeakMarksPlottable : public QCPAbstractPlottable {
public:
    PeakMarksPlottable(QCPAxis* key, QCPAxis* value) : QCPAbstractPlottable(key, value) {}
    std::vector<QPointF> points;
    std::vector<QColor> colours;
    // A negative distance means a miss, so peak marks never take part in hit tests.
    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }
    QCPRange getKeyRange(bool& found, QCP::SignDomain = QCP::sdBoth) const override {
        return range(found, true);
    }
    QCPRange getValueRange(bool& found, QCP::SignDomain = QCP::sdBoth,
                           const QCPRange& = QCPRange()) const override {
        return range(found, false);
    }

protected:
    void draw(QCPPainter* painter) override {
        painter->setPen(Qt::NoPen);
        for (std::size_t i = 0; i < points.size(); ++i) {
            QPointF px = coordsToPixels(points[i].x(), points[i].y());
            painter->setBrush(colours[i]);
            // Fixed radius of 3.5 pixels, independent of zoom.
            painter->drawEllipse(px, 3.5, 3.5);
        }
    }
    void drawLegendIcon(QCPPainter*, const QRectF&) const override {}

private:
    // found is false with no points, and r is then a default QCPRange. The first point seeds the
    // range and later points widen it.
    QCPRange range(bool& found, bool key) const {
        found = !points.empty();
        QCPRange r;
        for (std::size_t i = 0; i < points.size(); ++i) {
            double v = key ? points[i].x() : points[i].y();
            if (i == 0)
                r = QCPRange(v, v);
            else
                r.expand(v);
        }
        return r;
    }
};

CurvePlotter::CurvePlotter(QCustomPlot* plot, ChannelSet& set) : plot_(plot), set_(set) {
    // The chart has no legend: 160 hidden legend entries would still be laid out on every redraw.
    plot->setAutoAddPlottableToLegend(false);
    auto line = [plot] {
        auto* c = new LineSeries(plot->xAxis, plot->yAxis);
        c->setSelectable(QCP::stNone);
        c->setAntialiased(false); // crisp 1-pixel lines, and several times faster to draw
        return c;
    };
    for (auto& it : items_) {
        it.fone = line();
        it.plot = line();
        it.diff = line();
        it.marks = new PeakMarksPlottable(plot->xAxis, plot->yAxis);
        it.marks->setSelectable(QCP::stNone);
    }
}

namespace {

void Mirror(LineSeries* c, const CurveSeries& s) {
    // A series is shown only when active with at least one point. Hidden series drop their points,
    // so they keep no stale data for range or hit tests.
    c->setVisible(s.active && s.count() > 0);
    if (!c->visible()) {
        c->clearPoints();
        return;
    }
    c->setPoints(s.x, s.y);
    QPen pen(FromTColor(s.color, s.transparency));
    // Widths below 1, including 0, become 1.
    pen.setWidthF(std::max(1, s.width));
    c->setPen(pen);
}

} // namespace

void CurvePlotter::sync() {
    struct Ordered {
        long order;
        QCPAbstractPlottable* p;
    };
    std::vector<Ordered> order;
    // Four plottables per item: background, plot, difference and marks.
    order.reserve(items_.size() * 4);
    for (Kind k : kKinds)
        for (int r = 0; r < kRepSlots; ++r) {
            TCurve& c = set_.curve(k, r);
            Item& it = items_[k * kRepSlots + r];
            Mirror(it.fone, c.Fone);
            Mirror(it.plot, c.Plot);
            Mirror(it.diff, c.Diff);
            const CurveSeries& m = c.PeakMarks;
            it.marks->setVisible(m.active && m.count() > 0);
            it.marks->points.clear();
            it.marks->colours.clear();
            if (it.marks->visible())
                for (std::size_t i = 0; i < m.count(); ++i) {
                    it.marks->points.emplace_back(m.x[i], m.y[i]);
                    // Points beyond the end of pointColor fall back to the curve's own colour.
                    Color pc = i < m.pointColor.size() ? m.pointColor[i] : m.color;
                    it.marks->colours.push_back(FromTColor(pc, m.transparency));
                }
            order.push_back({c.Fone.drawOrder, it.fone});
            order.push_back({c.Plot.drawOrder, it.plot});
            order.push_back({c.Diff.drawOrder, it.diff});
            order.push_back({c.PeakMarks.drawOrder, it.marks});
        }
    // Later series are drawn on top: the selected curve comes last.
    std::stable_sort(order.begin(), order.end(),
                     [](const Ordered& a, const Ordered& b) { return a.order < b.order; });
    std::vector<const void*> now;
    now.reserve(order.size());
    for (const auto& o : order)
        now.push_back(o.p);
    // The layer is refilled in sorted order only when that order differs from the one last
    // applied.
    if (now == layerOrder_) return;
    layerOrder_ = std::move(now);
    QCPLayer* layer = plot_->layer("main");
    for (const auto& o : order)
        o.p->setLayer(layer);
}

int CurvePlotter::curveAt(const QPointF& pos, double tolerance) const {
    // Only the plot and difference lines are tested. bestOrder starts at -1, so a curve with a
    // negative drawOrder never wins, and with equal drawOrder the first one found keeps the hit
    // because the test is strict.
    int best = -1;
    long bestOrder = -1;
    for (Kind k : kKinds)
        for (int r = 0; r < kRepSlots; ++r) {
            const Item& it = items_[k * kRepSlots + r];
            const TCurve& c = set_.curve(k, r);
            for (auto [series, s] : {std::pair{it.plot, &c.Plot}, std::pair{it.diff, &c.Diff}}) {
                if (!series->visible()) continue;
                double d = series->selectTest(pos, false);
                if (d >= 0 && d <= tolerance && s->drawOrder > bestOrder) {
                    // The result is the curve's Tag, not its slot index.
                    best = c.Tag;
                    bestOrder = s->drawOrder;
                }
            }
        }
    return best;
}

} // namespace kestro
