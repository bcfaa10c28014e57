// The chart's line series on a real plot rendered into an image: hit distances, thickness of
// thin and wide lines, gaps at NaN, and points very far outside the axes.
#include "curves/ui/LineSeries.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <qcustomplot.h>

using namespace kestro;

namespace {

// A 400 x 300 chart with axes 0..100 on both sides and no margins: 1 unit = 4 px across and
// 3 px up.
struct Chart {
    QCustomPlot plot;
    LineSeries* series;
    Chart() {
        plot.resize(400, 300);
        plot.axisRect()->setAutoMargins(QCP::msNone);
        plot.axisRect()->setMargins({0, 0, 0, 0});
        plot.xAxis->setRange(0, 100);
        plot.yAxis->setRange(0, 100);
        for (QCPAxis* a : {plot.xAxis, plot.yAxis})
            a->grid()->setVisible(false);
        series = new LineSeries(plot.xAxis, plot.yAxis);
        series->setAntialiased(false);
        plot.replot();
    }
    void set(const std::vector<double>& x, const std::vector<double>& y, const QColor& colour, double width) {
        series->setPoints(x, y);
        QPen pen(colour);
        pen.setWidthF(width);
        series->setPen(pen);
    }
    QImage render() {
        plot.replot();
        return plot.toPixmap(400, 300).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QPointF px(double x, double y) const {
        return {plot.xAxis->coordToPixel(x), plot.yAxis->coordToPixel(y)};
    }
};

int CountInColumn(const QImage& img, int x, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += img.pixel(x, y) == c;
    return n;
}
int CountInRow(const QImage& img, int y, QRgb c) {
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += img.pixel(x, y) == c;
    return n;
}

} // namespace

class LineSeriesTest : public QObject {
    Q_OBJECT
private slots:
    void hitDistanceIsToTheNearestSegment_data() {
        QTest::addColumn<QPointF>("offset"); // from the pixel of (50, 50)
        QTest::addColumn<double>("distance");
        QTest::newRow("on the line") << QPointF(0, 0) << 0.0;
        QTest::newRow("3 px above") << QPointF(0, -3) << 3.0;
        QTest::newRow("beyond both ends: distance to the corner") << QPointF(3, -4) << 5.0;
    }
    void hitDistanceIsToTheNearestSegment() {
        QFETCH(QPointF, offset);
        QFETCH(double, distance);
        Chart c;
        // An L: from (10, 50) to (50, 50), then down to (50, 10).
        c.set({10, 50, 50}, {50, 50, 10}, Qt::red, 1);
        QVERIFY(std::abs(c.series->selectTest(c.px(50, 50) + offset, false) - distance) < 1e-9);
    }
    void hitsOutsideTheAxesOrWithoutPointsAreMisses() {
        Chart c;
        QCOMPARE(c.series->selectTest(c.px(50, 50), false), -1.0);
        c.set({10, 90}, {50, 50}, Qt::red, 1);
        QCOMPARE(c.series->selectTest(QPointF(-20, 150), false), -1.0);
        // A point left of the segment's start: the distance to the start.
        QVERIFY(std::abs(c.series->selectTest(c.px(10, 50) - QPointF(8, 0), false) - 8) < 1e-9);
    }

    void thinAndWideLinesHaveTheirThicknessInEveryDirection_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("thickness");
        QTest::newRow("1 px") << 1.0 << 1;
        QTest::newRow("2 px") << 2.0 << 2;
    }
    void thinAndWideLinesHaveTheirThicknessInEveryDirection() {
        QFETCH(double, width);
        QFETCH(int, thickness);
        Chart c;
        const QColor colour(0, 0, 191);
        // Flat from x 10 to 50 at y 50, then straight down to y 10.
        c.set({10, 50, 50}, {50, 50, 10}, colour, width);
        const QImage img = c.render();
        const QPointF mid = c.px(30, 50), down = c.px(50, 30);
        QCOMPARE(CountInColumn(img, int(mid.x()), colour.rgb()), thickness);
        QCOMPARE(CountInRow(img, int(down.y()), colour.rgb()), thickness);
    }

    void translucentWideLinesStayWide() {
        Chart c;
        QColor colour(0, 0, 191, 80);
        c.set({10, 90}, {50, 50}, colour, 2);
        const QImage img = c.render();
        const QPointF mid = c.px(50, 50);
        // Blue over white, not the black axis line.
        int tinted = 0;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb p = img.pixel(int(mid.x()), y);
            tinted += qBlue(p) > qRed(p);
        }
        QCOMPARE(tinted, 2);
    }

    void notANumberLeavesAGap() {
        Chart c;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        c.set({10, 30, 50, 70, 90}, {50, 50, nan, 50, 50}, Qt::red, 1);
        const QImage img = c.render();
        const QRgb red = QColor(Qt::red).rgb();
        QCOMPARE(CountInColumn(img, int(c.px(20, 50).x()), red), 1);
        QCOMPARE(CountInColumn(img, int(c.px(50, 50).x()), red), 0); // between 30 and 70
        QCOMPARE(CountInColumn(img, int(c.px(80, 50).x()), red), 1);
    }

    void pointsFarOutsideTheAxesStillDrawTheirVisiblePart_data() {
        QTest::addColumn<double>("far");
        QTest::newRow("a thousand axis heights") << 1e5;
        QTest::newRow("beyond any pixel range") << 1e12;
    }
    void pointsFarOutsideTheAxesStillDrawTheirVisiblePart() {
        QFETCH(double, far);
        Chart c;
        // A vertical line from far below to far above the chart at x = 50: its visible part
        // crosses the whole height (less the axis line and the chart's clipping row).
        c.set({50, 50}, {-far, far}, Qt::red, 1);
        const QImage img = c.render();
        const QRgb red = QColor(Qt::red).rgb();
        const int x = int(std::lround(c.px(50, 0).x()));
        int column = CountInColumn(img, x, red) + CountInColumn(img, x - 1, red);
        QVERIFY2(column >= img.height() - 4, qPrintable(QString::number(column)));
        // Bounds follow the data, whatever its size.
        bool found = false;
        QCPRange r = c.series->getValueRange(found);
        QVERIFY(found);
        QCOMPARE(r.upper, far);
    }
};

QTEST_MAIN(LineSeriesTest)
#include "LineSeriesTest.moc"
