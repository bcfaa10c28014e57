/*
 * Draws one peak marker as a translucent child of the strip and hands its pointer events to a
 * MarkerDrag built on the same TMarker. The drag changes the model, and sync() then copies the
 * model's geometry, visibility and tooltip back onto the widget. Each pointer event ends by asking
 * the drag for its guide position, which becomes guideAt or guideRemoved. A release ends the drag,
 * removes the guide, resyncs and emits changed.
 */
#include "MarkerWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kestro {

namespace {
// The size is set in pixels, not points, so the caption width measured against the marker width
// does not change with the screen's resolution.
QFont SmallBoldFont() {
    QFont f("DejaVu Sans");
    f.setPixelSize(9);
    f.setBold(true);
    return f;
}
} // namespace

// drag_ and m_ refer to the same TMarker, so whatever the drag moves appears at the next sync().
// Mouse tracking lets hover() see the pointer while no button is held.
MarkerWidget::MarkerWidget(TMarker& marker, QWidget* strip) : QWidget(strip), m_(marker), drag_(marker) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFont(SmallBoldFont());
    sync();
}

QString MarkerWidget::text() const {
    return " " + QString::fromStdString(m_.Caption) + " ";
}

bool MarkerWidget::textFits() const {
    // Eight pixels are kept for the end triangles. For example, with a width of 60 a caption of 50
    // pixels fits, because 50 < 52, but one of 52 does not.
    return fontMetrics().horizontalAdvance(text()) < m_.Width - 8;
}

void MarkerWidget::sync() {
    // The width is kept at least 1, so a zero or negative model width still gives the widget a
    // valid geometry.
    setGeometry(m_.Left, m_.Top, std::max(m_.Width, 1), m_.Height);
    setVisible(m_.Visible);
    // The full name as hint only when the bracket cannot show it.
    setToolTip(textFits() ? QString() : QString::fromStdString(m_.Hint()));
    update();
}

void MarkerWidget::setFontColour(const QColor& c) {
    fontColour_ = c;
    update();
}

void MarkerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    const QString t = text();
    const int tw = fontMetrics().horizontalAdvance(t);
    p.setPen(fontColour_);
    // The caption is always drawn centred; the bracket bars below are added only when it fits
    // between the triangles.
    p.drawText(rect(), Qt::AlignCenter, t);
    if (tw < w - 8) {
        // A bracket with the name in the middle.
        const int tl = (w - tw) / 2, tr = tl + tw;
        // The bars take the font colour only when it is white; any other font colour gives black
        // bars.
        const QColor bar = fontColour_ == QColor(Qt::white) ? fontColour_ : QColor(Qt::black);
        p.fillRect(QRect(QPoint(6, 4), QPoint(tl - 1, h - 4)), bar);
        p.fillRect(QRect(QPoint(tr, 4), QPoint(w - 7, h - 4)), bar);
    }
    auto triangle = [&](QPointF a, QPointF b, QPointF c, bool hot) {
        QPainterPath path(a);
        path.lineTo(b);
        path.lineTo(c);
        path.closeSubpath();
        p.fillPath(path, hot ? QColor(0x00, 0xFF, 0x00) : fontColour_);
    };
    // An end triangle turns green while its end is hovered or being dragged; otherwise it has the
    // font colour.
    triangle({4, 2}, {1, 5}, {4, 8}, drag_.leftMarked() || drag_.mode() == MarkerDrag::Mode::LeftEnd);
    triangle({w - 5.0, 2}, {w - 2.0, 5}, {w - 5.0, 8},
             drag_.rightMarked() || drag_.mode() == MarkerDrag::Mode::RightEnd);
}

void MarkerWidget::updateGuide() {
    int x = drag_.guideX();
    if (x < 0)
        emit guideRemoved();
    else
        emit guideAt(x);
}

void MarkerWidget::mouseMoveEvent(QMouseEvent* e) {
    // Widget coordinates start at the marker's current left edge, which is the frame that
    // MarkerDrag::move expects.
    const int x = static_cast<int>(e->position().x());
    if (drag_.dragging()) {
        drag_.move(x);
        // The drag has already changed the model, so the geometry follows before the guide is
        // placed.
        sync();
        updateGuide();
        return;
    }
    if (drag_.hover(x)) update();
    updateGuide();
}

void MarkerWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const int x = static_cast<int>(e->position().x());
    // Calling hover first marks the end under the press point, even when no move event came before
    // the press.
    drag_.hover(x);
    const int tw = fontMetrics().horizontalAdvance(text());
    // The caption extent is worked out as in paintEvent, so press() can tell the caption from the
    // bracket around it.
    const int tl = (width() - tw) / 2;
    drag_.press(x, tl, tl + tw);
    if (drag_.mode() == MarkerDrag::Mode::Whole) setCursor(Qt::SizeAllCursor);
    updateGuide();
}

void MarkerWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !drag_.dragging()) return QWidget::mouseReleaseEvent(e);
    unsetCursor();
    drag_.release();
    emit guideRemoved();
    // Resyncs after release so the widget shows the model exactly as release() left it.
    sync();
    emit changed();
}

void MarkerWidget::leaveEvent(QEvent* e) {
    // During a drag, leaving the widget keeps the marked end and the guide line.
    if (!drag_.dragging()) {
        drag_.leave();
        emit guideRemoved();
        update();
    }
    QWidget::leaveEvent(e);
}

} // namespace kestro
