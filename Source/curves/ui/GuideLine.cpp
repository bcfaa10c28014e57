#include "GuideLine.h"

#include <QPainter>
#include <algorithm>

namespace kestro {

GuideLine::GuideLine(QWidget* chart) : QWidget(chart) {
    setObjectName("GuideLine");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void GuideLine::showAt(int x, int top, int bottom, const QColor& colour) {
    x_ = x;
    colour_ = colour;
    setGeometry(x, top, 1, std::max(1, bottom - top + 1));
    show();
    raise();
}

void GuideLine::remove() {
    hide();
    x_ = -1;
}

void GuideLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Dotted in the font colour and its inverse, so it reads on white, silver and black charts.
    p.fillRect(rect(), colour_);
    QPen pen(QColor(255 - colour_.red(), 255 - colour_.green(), 255 - colour_.blue()));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawLine(0, 0, 0, height());
}

} // namespace kestro
