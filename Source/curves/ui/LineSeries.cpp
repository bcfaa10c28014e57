#include "LineSeries.h"

#include <cmath>
#include <limits>

namespace kestro {

namespace {

// Lines reaching farther than this beyond the axis rect are cut geometrically: the raster engine
// works in fixed point and a point a million pixels away (a deep zoom) must not reach it.
constexpr double kFarMargin = 4096;
// Segments wholly this far beyond one side of the axis rect are skipped (covers the pen width).
constexpr double kNearMargin = 4;

int OutCode(const QPointF& p, const QRectF& r) {
    int c = 0;
    if (p.x() < r.left())
        c |= 1;
    else if (p.x() > r.right())
        c |= 2;
    if (p.y() < r.top())
        c |= 4;
    else if (p.y() > r.bottom())
        c |= 8;
    return c;
}

// Liang-Barsky: cuts the segment a-b to the rectangle; false when nothing of it is inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF a0 = a;
    a = {a0.x() + t0 * dx, a0.y() + t0 * dy};
    b = {a0.x() + t1 * dx, a0.y() + t1 * dy};
    return true;
}

constexpr unsigned char kNotFinite = 0xFF;

bool Finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// pixel = offset + scale * coordinate, for a linear axis.
bool LinearMap(const QCPAxis* axis, double& offset, double& scale) {
    if (axis->scaleType() != QCPAxis::stLinear) return false;
    const QCPRange r = axis->range();
    if (!(r.upper > r.lower)) return false;
    const double p0 = axis->coordToPixel(r.lower), p1 = axis->coordToPixel(r.upper);
    scale = (p1 - p0) / (r.upper - r.lower);
    offset = p0 - scale * r.lower;
    return std::isfinite(scale) && std::isfinite(offset);
}

double SegmentDistanceSquared(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

} // namespace

LineSeries::LineSeries(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPAbstractPlottable(keyAxis, valueAxis) {}

void LineSeries::setPoints(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = std::min(x.size(), y.size());
    points_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        points_[i] = QPointF(x[i], y[i]);
}

void LineSeries::clearPoints() {
    points_.clear();
}

void LineSeries::toPixels(std::vector<QPointF>& out) const {
    out.resize(points_.size());
    const QCPAxis* key = mKeyAxis.data();
    const QCPAxis* value = mValueAxis.data();
    if (!key || !value) {
        out.clear();
        return;
    }
    double ko, ks, vo, vs;
    if (LinearMap(key, ko, ks) && LinearMap(value, vo, vs)) {
        const bool keyHorizontal = key->orientation() == Qt::Horizontal;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const double k = ko + ks * points_[i].x(), v = vo + vs * points_[i].y();
            out[i] = keyHorizontal ? QPointF(k, v) : QPointF(v, k);
        }
        return;
    }
    for (std::size_t i = 0; i < points_.size(); ++i)
        out[i] = coordsToPixels(points_[i].x(), points_[i].y());
}

void LineSeries::draw(QCPPainter* painter) {
    if (points_.size() < 2 || mPen.style() == Qt::NoPen) return;
    toPixels(pixels_);
    const QRectF area = clipRect();
    const QRectF near = area.adjusted(-kNearMargin, -kNearMargin, kNearMargin, kNearMargin);
    const QRectF far = area.adjusted(-kFarMargin, -kFarMargin, kFarMargin, kFarMargin);

    QPen pen = mPen;
    const bool vector = painter->modes().testFlag(QCPPainter::pmVectorized);
    // A 1-pixel pen drawn as a cosmetic pen looks the same on screen and takes the fast path of
    // the raster engine; vector output (PDF, printing) keeps the real width.
    if (!vector && qFuzzyCompare(pen.widthF(), 1.0)) pen.setWidth(0);
    // Wider lines on screen go out as separate segments: the raster engine fills each as a quad,
    // where a polyline would be stroked with joins at several times the cost. The square caps
    // close the joints.
    const bool asSegments = !vector && pen.widthF() > 1;
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);

    // The usual case: every point within reach, one polyline (or one set of segments).
    bool reachable = true;
    for (const QPointF& p : pixels_)
        if (!(p.x() >= far.left() && p.x() <= far.right() && p.y() >= far.top() && p.y() <= far.bottom())) {
            reachable = false;
            break;
        }
    if (reachable && !asSegments) {
        painter->drawPolyline(pixels_.data(), static_cast<int>(pixels_.size()));
        return;
    }
    if (reachable && !vector && pen.color().alpha() == 255 &&
        !painter->testRenderHint(QPainter::Antialiasing) && qFuzzyCompare(pen.widthF(), 2.0) &&
        pen.style() == Qt::SolidLine) {
        // An opaque 2-pixel line as three 1-pixel lines, the second one pixel to the right and
        // the third one pixel down: two pixels thick in every direction, at a third of the cost
        // of the wide line.
        pen.setWidth(0);
        painter->setPen(pen);
        const int n = static_cast<int>(pixels_.size());
        painter->drawPolyline(pixels_.data(), n);
        // Shifted copies rather than a translated painter: the engine then maps no points.
        for (const QPointF shift : {QPointF(1, 0), QPointF(-1, 1)}) {
            for (QPointF& p : pixels_)
                p += shift;
            painter->drawPolyline(pixels_.data(), n);
        }
        return;
    }
    segments_.clear();
    // Where each point lies against the axis rect (with a margin for the pen) and against the far
    // rect; computed once per point, each is used by two segments.
    codes_.resize(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const QPointF& p = pixels_[i];
        codes_[i] =
            Finite(p) ? static_cast<unsigned char>(OutCode(p, near) | OutCode(p, far) << 4) : kNotFinite;
    }
    // Runs of consecutive drawable segments go out as one polyline each.
    std::size_t runStart = 0;
    auto flush = [&](std::size_t end) { // points runStart..end inclusive
        if (end <= runStart) return;
        if (asSegments)
            for (std::size_t j = runStart; j < end; ++j)
                segments_.emplace_back(pixels_[j], pixels_[j + 1]);
        else
            painter->drawPolyline(pixels_.data() + runStart, static_cast<int>(end - runStart + 1));
    };
    for (std::size_t i = 1; i < pixels_.size(); ++i) {
        const unsigned a = codes_[i - 1], b = codes_[i];
        const bool drawable = a != kNotFinite && b != kNotFinite;
        const bool besideArea = (a & b & 0x0F) != 0; // both beyond one side: nothing to see
        if (drawable && !besideArea && ((a | b) & 0xF0) == 0) continue; // the run goes on
        flush(i - 1);
        runStart = i;
        if (!drawable || besideArea) continue;
        QPointF seg[2] = {pixels_[i - 1], pixels_[i]};
        if (!ClipSegment(seg[0], seg[1], far)) continue;
        if (asSegments)
            segments_.emplace_back(seg[0], seg[1]);
        else
            painter->drawPolyline(seg, 2);
    }
    flush(pixels_.size() - 1);
    if (!segments_.empty()) painter->drawLines(segments_.data(), static_cast<int>(segments_.size()));
}

void LineSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    painter->setPen(mPen);
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

double LineSeries::selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const {
    if ((onlySelectable && mSelectable == QCP::stNone) || points_.empty()) return -1;
    if (!mKeyAxis || !mValueAxis) return -1;
    if (!mKeyAxis->axisRect()->rect().contains(pos.toPoint()) &&
        !mParentPlot->interactions().testFlag(QCP::iSelectPlottablesBeyondAxisRect))
        return -1;
    std::vector<QPointF> px;
    toPixels(px);
    double best = std::numeric_limits<double>::infinity();
    if (px.size() == 1 && Finite(px[0])) best = QPointF::dotProduct(pos - px[0], pos - px[0]);
    for (std::size_t i = 1; i < px.size(); ++i)
        if (Finite(px[i - 1]) && Finite(px[i]))
            best = std::min(best, SegmentDistanceSquared(pos, px[i - 1], px[i]));
    return std::isfinite(best) ? std::sqrt(best) : -1;
}

QCPRange LineSeries::range(bool& found, QCP::SignDomain domain, bool key) const {
    found = false;
    QCPRange r;
    for (const QPointF& p : points_) {
        const double v = key ? p.x() : p.y();
        if (!std::isfinite(v)) continue;
        if ((domain == QCP::sdPositive && v <= 0) || (domain == QCP::sdNegative && v >= 0)) continue;
        if (!found)
            r = QCPRange(v, v);
        else
            r.expand(v);
        found = true;
    }
    return r;
}

QCPRange LineSeries::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
    return range(foundRange, inSignDomain, true);
}

QCPRange LineSeries::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                   const QCPRange& inKeyRange) const {
    if (inKeyRange == QCPRange()) return range(foundRange, inSignDomain, false);
    foundRange = false;
    QCPRange r;
    for (const QPointF& p : points_) {
        if (!inKeyRange.contains(p.x()) || !std::isfinite(p.y())) continue;
        const double v = p.y();
        if ((inSignDomain == QCP::sdPositive && v <= 0) || (inSignDomain == QCP::sdNegative && v >= 0))
            continue;
        if (!foundRange)
            r = QCPRange(v, v);
        else
            r.expand(v);
        foundRange = true;
    }
    return r;
}

} // namespace kestro
