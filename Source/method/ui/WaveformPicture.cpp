/*
 * Draws a sweep technique's waveform on a white framed canvas. setTechnique looks up the shape for
 * the technique number, shows its code as the tooltip and schedules a repaint. paintEvent then
 * maps the shape's unit-square coordinates onto the widget and draws, in order, the axes, the
 * polyline, the sample dots, the labels and the code in the top right corner.
 */
#include "WaveformPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace kestro {

WaveformPicture::WaveformPicture(QWidget* parent) : QWidget(parent) {
    setMinimumSize(300, 140);
}

void WaveformPicture::setTechnique(int technique) {
    technique_ = technique;
    shape_ = WaveformOf(technique);
    setToolTip(QString::fromStdString(shape_.code));
    update();
}

void WaveformPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel frame falls on pixel centres and stays sharp under
    // antialiasing.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(frame, Qt::white);
    p.setPen(QPen(palette().mid().color(), 1));
    p.drawRect(frame);

    // The unit square of the shape inside a margin that leaves room for the axis names.
    const QRectF area = frame.adjusted(22, 10, -10, -18);
    // Maps unit coordinates to widget pixels. y is flipped because widget y grows downwards, so
    // (0, 0) is the area's bottom left and (1, 1) its top right; (0.5, 0.5) is the area's centre.
    auto at = [&area](double x, double y) {
        return QPointF(area.left() + x * area.width(), area.bottom() - y * area.height());
    };
    // Axes: potential upwards, time to the right.
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    const QPointF origin = at(0, 0);
    // The axes run to 1.02, a little past the unit square, so their arrow heads stand clear of a
    // shape that reaches 1.
    p.drawLine(origin, at(0, 1.02));
    p.drawLine(origin, at(1.02, 0));
    auto arrow = [&p](QPointF tip, QPointF a, QPointF b) {
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(a);
        head.lineTo(b);
        head.closeSubpath();
        p.fillPath(head, QColor(0x60, 0x60, 0x60));
    };
    const QPointF top = at(0, 1.02), right = at(1.02, 0);
    // Each head is a filled triangle 7 pixels long and 6 wide, pointing up for potential and right
    // for time.
    arrow(top, top + QPointF(-3, 7), top + QPointF(3, 7));
    arrow(right, right + QPointF(-7, -3), right + QPointF(-7, 3));
    QFont f = font();
    // One point smaller than the widget's font, but never below 7 points.
    f.setPointSizeF(std::max(7.0, f.pointSizeF() - 1));
    p.setFont(f);
    p.drawText(QPointF(frame.left() + 4, top.y() + 10), "E");
    p.drawText(QPointF(right.x() - 8, right.y() + 14), "t");

    // With no line only the frame, axes and axis names are drawn; samples, labels and the code are
    // skipped as well.
    if (shape_.line.empty()) return;
    QPolygonF line;
    for (const ShapePoint& s : shape_.line)
        line << at(s.x, s.y);
    p.setPen(QPen(QColor(0x1F, 0x4E, 0xA8), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(line);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0x30, 0x30));
    for (const ShapePoint& s : shape_.samples)
        p.drawEllipse(at(s.x, s.y), 2.4, 2.4);
    p.setPen(QColor(0x20, 0x20, 0x20));
    for (const ShapeLabel& l : shape_.labels)
        p.drawText(at(l.x, l.y), QString::fromStdString(l.text));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(frame.adjusted(0, 2, -6, 0), Qt::AlignRight | Qt::AlignTop,
               QString::fromStdString(shape_.code));
}

} // namespace kestro
