#pragma once
// The guide line of a marker end: a thin overlay over the chart, so drawing and removing it
// never redraws the curves.
#include <QWidget>

namespace kestro {

class GuideLine : public QWidget {
    Q_OBJECT
public:
    explicit GuideLine(QWidget* chart);
    // Shows the line at chart pixel x over the plot height top..bottom, in the given colour.
    void showAt(int x, int top, int bottom, const QColor& colour);
    void remove();
    int lineX() const { return isVisible() ? x_ : -1; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int x_ = -1;
    QColor colour_;
};

} // namespace kestro
