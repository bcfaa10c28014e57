#pragma once
// One peak marker on the marker strip: the bracket with the element name, the end triangles,
// and the pointer handling of MarkerDrag. The model (crops, caption) is the channel's TMarker.
#include "MarkerDrag.h"

#include <QColor>
#include <QWidget>

namespace kestro {

class MarkerWidget : public QWidget {
    Q_OBJECT
public:
    MarkerWidget(TMarker& marker, QWidget* strip);

    // Geometry, visibility and hint from the model.
    void sync();
    void setFontColour(const QColor& c);
    QColor fontColour() const { return fontColour_; }
    const MarkerDrag& drag() const { return drag_; }
    bool textFits() const;

signals:
    void changed();      // a drag ended: the crops are in the model
    void guideAt(int x); // the guide line belongs at this chart pixel
    void guideRemoved();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QString text() const;
    void updateGuide();

    TMarker& m_;
    MarkerDrag drag_;
    QColor fontColour_ = Qt::black;
};

} // namespace kestro
