#pragma once
// One line series of a curve on the chart: the points joined in the order they were recorded
// (a cyclic sweep goes back over the same potentials, so the points are never sorted by X).
// Drawn as polylines through a linear mapping computed once per redraw; 120 of these per window
// are redrawn on every update, and a general parametric curve spends most of its time clipping
// point by point.
#include <QLineF>
#include <QPointF>
#include <qcustomplot.h>
#include <vector>

namespace kestro {

class LineSeries : public QCPAbstractPlottable {
    Q_OBJECT
public:
    LineSeries(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // Replaces the points; the storage is kept for the next call.
    void setPoints(const std::vector<double>& x, const std::vector<double>& y);
    void clearPoints();
    const std::vector<QPointF>& points() const { return points_; }

    // Pixel distance of `pos` to the nearest segment; -1 outside the axis rect or without points.
    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    // The points in pixels, in order; NaN where a point cannot be drawn (a gap).
    void toPixels(std::vector<QPointF>& out) const;
    QCPRange range(bool& found, QCP::SignDomain domain, bool key) const;

    std::vector<QPointF> points_;
    // Scratch of draw(), kept to avoid reallocation.
    std::vector<QPointF> pixels_;
    std::vector<QLineF> segments_;
    std::vector<unsigned char> codes_;
};

} // namespace kestro
