// The channel window over a real channel set: marker drags by mouse events, marking mode,
// clicks on curves, colours.
#include "curves/ui/ChartForm.h"
#include "curves/CurveTag.h"
#include "curves/TestExperiment.h"
#include "curves/ui/CurvePlotter.h"
#include "curves/ui/GuideLine.h"
#include "curves/ui/LineSeries.h"
#include "curves/ui/MarkerWidget.h"
#include "curves/ui/PeakTablePanel.h"
#include "method/MethodConstants.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <qcustomplot.h>

using namespace kestro;

namespace {

// Builds the channel window over a filled channel set: the method with reps repetitions, curves
// for the first kinds kinds, and optionally another name for the first element. The form is shown
// at 900 x 560 so the plot has an on-screen size for pixel tests, and each kind's mean curve is
// averaged and shown with its background, as after a run.
struct Window {
    MethodState ms;
    // Declared before the form, so the form built over it is destroyed first.
    std::unique_ptr<ChannelSet> set;
    std::unique_ptr<TChartForm> form;
    explicit Window(int reps = 3, int kinds = 4, const char* firstElement = nullptr) {
        ms.CurMethod = test::FourElementMethod(reps);
        if (firstElement) ms.CurMethod.Elements[0].Name.set(firstElement);
        set = std::make_unique<ChannelSet>(1, ms);
        test::FillChannel(*set, kinds, reps);
        form = std::make_unique<TChartForm>(*set);
        form->resize(900, 560);
        form->show();
        form->plot()->replot();
        form->methodChanged(true);
        for (int k = 0; k < kinds; ++k) {
            // Mean curves with their backgrounds, as after a run.
            set->Average(kKinds[k], true);
            set->curve(kKinds[k], 0).SetVisible(true);
            set->curve(kKinds[k], 0).SetShowFone(true);
        }
        form->refresh();
        form->plot()->replot();
        form->refresh();
    }
    MarkerWidget* marker(int i) const { return form->markerWidget(i); }
    // A point of the curve inside the plot, at least 9 pixels from the lines of every other
    // shown curve (the hit test takes curves within 6 pixels).
    QPointF uniquePixel(Kind kind, int slot) const {
        // The search runs over indexes 10 to Count - 11, so ten points on either side exist on the
        // other curves. Points outside the axis rectangle cannot be clicked and are skipped.
        const QRect area = form->plot()->axisRect()->rect();
        const TCurve& c = set->curve(kind, slot);
        // Pixel distance from p to segment a-b: the projection of p is clamped to the segment's
        // ends, and a zero-length segment counts as its start point.
        auto segmentDistance = [](QPointF p, QPointF a, QPointF b) {
            QPointF ab = b - a;
            double len2 = QPointF::dotProduct(ab, ab);
            double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
            QPointF d = p - (a + t * ab);
            return std::hypot(d.x(), d.y());
        };
        for (int i = 10; i < c.Count() - 10; ++i) {
            QPointF p = pixelOf(kind, slot, i);
            if (!area.contains(p.toPoint())) continue;
            // For each candidate point, this is the nearest approach of any other shown curve's
            // line over its points i - 10..i + 10.
            double nearest = 1e9;
            for (Kind k : kKinds)
                for (int r = 0; r < kRepSlots; ++r) {
                    const TCurve& o = set->curve(k, r);
                    // The curve itself, curves whose line is hidden, and curves too short to hold
                    // that neighbourhood are skipped.
                    if (&o == &c || !o.Plot.active || o.Count() <= i + 10) continue;
                    for (int j = i - 10; j < i + 10; ++j)
                        nearest =
                            std::min(nearest, segmentDistance(p, pixelOf(k, r, j), pixelOf(k, r, j + 1)));
                }
            // The first point more than 9 pixels from every other line wins; if there is none, the
            // test stops with qFatal.
            if (nearest > 9) return p;
        }
        qFatal("no free point on the curve");
    }
    // Only the spread repetitions of one kind shown, so each curve can be hit alone.
    void spreadAndShowOnly(Kind kind) {
        // Spreads the repetitions apart, then hides everything but the repetitions of one kind,
        // the mean in slot 0 included.
        set->ShiftCurves(true);
        for (Kind k : kKinds)
            for (int r = 0; r < kRepSlots; ++r)
                set->curve(k, r).SetVisible(k == kind && r > 0);
        form->refresh();
    }
    // Pixel of point index of a curve, through the plot's two axes.
    QPointF pixelOf(Kind kind, int slot, int index) const {
        const TCurve& c = set->curve(kind, slot);
        return {form->plot()->xAxis->coordToPixel(c.Plot.x[index]),
                form->plot()->yAxis->coordToPixel(c.Plot.y[index])};
    }
};

void Send(QWidget* w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
    // The event lands at x in the widget's own coordinates, 5 pixels down, inside the marker.
    QPointF local(x, 5);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Hover at x0, press, move in steps to x1 (coordinates inside the marker as it moves), release.
void Drag(MarkerWidget* w, int x0, int dx) {
    // Hover first, then press at the same spot: where along the marker the press lands, an end or
    // the middle, decides what the drag moves, as the tests below rely on.
    Send(w, QEvent::MouseMove, x0, Qt::NoButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonPress, x0, Qt::LeftButton, Qt::LeftButton);
    const int step = dx > 0 ? 5 : -5;
    int x = x0;
    // Only whole steps of 5 pixels are sent, so any remainder of dx is dropped.
    for (int n = 0; n < std::abs(dx) / 5; ++n) {
        // Each move is seen from where the marker is now.
        const int leftBefore = w->x();
        x += step;
        Send(w, QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
        // Keeps the pointer's screen position stepping evenly: if the marker moved along under it,
        // the local x is pulled back by that amount. Example: marker at 100 with local x 30; a
        // step to 35 moves the marker to 105, so local x becomes 30 again, which is screen 135.
        x -= w->x() - leftBefore;
    }
    // Released at the last local position, with no button held any more.
    Send(w, QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
}

// A press of `button` at the middle of a row of the peak table.
void PressRow(TChartForm& form, int row, Qt::MouseButton button,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Column 1 of the row, pressed at its centre in the viewport, where the table takes its mouse
    // events.
    QTableWidget* grid = form.table()->grid();
    const QRect r = grid->visualItemRect(grid->item(row, 1));
    QMouseEvent e(QEvent::MouseButtonPress, r.center(), grid->viewport()->mapToGlobal(r.center()), button,
                  button, mods);
    QCoreApplication::sendEvent(grid->viewport(), &e);
}

// The captions of the visible items of a menu, a "*" after the checked ones.
QStringList Items(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible()) out << a->text() + (a->isChecked() ? "*" : "");
    return out;
}

} // namespace

class ChartFormTest : public QObject {
    Q_OBJECT
private slots:
    // With the method's four elements, markers 0 to 3 are shown, each starting 0.15 before its
    // element's potential and alternating between rows at y 1 and 11; marker 4 has no element.
    void markersSitOnTheirElementsInTwoRows() {
        Window w;
        for (int i = 0; i < 4; ++i) {
            const TMarker& m = w.set->markers()[i];
            QVERIFY(w.marker(i)->isVisibleTo(w.form.get()));
            QCOMPARE(m.LeftCrop(), double(w.ms.CurMethod.Elements[i].E) - 0.15);
            QCOMPARE(w.marker(i)->y(), i % 2 == 0 ? 1 : 11);
        }
        QVERIFY(!w.marker(4)->isVisibleTo(w.form.get()));
    }

    void wholeMarkerDragMovesBothCropsAndReEvaluates() {
        Window w;
        TMarker& m = w.set->markers()[0];
        const double width = m.RightCrop() - m.LeftCrop();
        // Before the drag, the sample mean's first peak is the Zn peak at -0.95.
        QVERIFY(std::abs(w.set->curve(kSample, 0).Peaks[0].E - (-0.95)) < 0.02);
        QSignalSpy crop(w.form.get(), &TChartForm::cropChanged);
        // From the caption in the middle, 150 pixels to the right: off the Zn peak.
        Drag(w.marker(0), w.marker(0)->width() / 2, 150);
        // One drag reports one crop change, not one per mouse move, and marks both ends as
        // changed.
        QCOMPARE(crop.count(), 1);
        QVERIFY(m.LeftCropChanged && m.RightCropChanged);
        // The window has moved to the right and kept its width within 0.01.
        QVERIFY(m.LeftCrop() > -0.95 + 0.05);
        QVERIFY(std::abs((m.RightCrop() - m.LeftCrop()) - width) < 0.01);
        // The mean curve was evaluated in the new window: the Zn peak is no longer in it.
        const auto& pk = w.set->curve(kSample, 0).Peaks[0];
        QVERIFY(pk.E > -0.9);
        QVERIFY(pk.LCrop > -0.95);
        // The guide line is hidden once the drag is released.
        QVERIFY(w.form->guideLine()->isHidden());
    }

    void endDragsReportOnlyTheirEndUntilTheMinimumWidth() {
        Window w;
        TMarker& m = w.set->markers()[2];
        const double right = m.RightCrop();
        // A press 2 pixels inside the left edge takes the left end; moving it 20 pixels inward
        // changes only the left crop.
        Drag(w.marker(2), 2, 20); // left end, 20 pixels inwards
        QVERIFY(m.LeftCropChanged);
        QVERIFY(!m.RightCropChanged);
        QCOMPARE(m.RightCrop(), right);
        QVERIFY(m.LeftCrop() > double(w.ms.CurMethod.Elements[2].E) - 0.15);

        // The right end dragged left past the minimum moves the marker: both ends change.
        const double left = m.LeftCrop();
        const int width = w.marker(2)->width();
        // From 2 pixels inside the right edge, dragged left by the whole width plus 40 pixels.
        Drag(w.marker(2), width - 2, -(width + 40));
        QVERIFY(m.LeftCropChanged && m.RightCropChanged);
        QVERIFY(m.LeftCrop() < left);
        // The marker never gets narrower than the minimum drag width.
        QVERIFY(w.marker(2)->width() >= MarkerDrag::kMinDragWidth);
    }

    void guideLineFollowsAHoveredEndAndGoesWithoutRedraw() {
        Window w;
        MarkerWidget* mk = w.marker(1);
        QSignalSpy redraws(w.form->plot(), &QCustomPlot::afterReplot);
        // Hovering 2 pixels inside the left end shows the guide line at the marker's left edge.
        Send(mk, QEvent::MouseMove, 2, Qt::NoButton, Qt::NoButton);
        QVERIFY(!w.form->guideLine()->isHidden());
        QCOMPARE(w.form->guideLine()->lineX(), mk->x());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(mk, &leave);
        QVERIFY(w.form->guideLine()->isHidden());
        // Showing and hiding the guide line needs no plot redraw.
        QCOMPARE(redraws.count(), 0);
    }

    void markingModeTakesTheCurveWindowsAndGivesTheMarkersBack() {
        Window w;
        // The markers' windows before marking mode, to compare with after leaving it.
        std::vector<std::pair<double, double>> before;
        for (const auto& m : w.set->markers())
            before.emplace_back(m.LeftCrop(), m.RightCrop());
        // A repetition with windows of its own.
        TCurve& c = w.set->curve(kSample, 2);
        test::SetWindow(c, 0, "Zn", -1.05, -0.90);
        w.spreadAndShowOnly(kSample);
        // Another kind is shown in the table before the click, so the click can be seen to switch
        // it.
        w.set->shownKind = kBlank;
        // A left click on repetition 2 enters marking mode with that curve.
        w.form->chartClick(w.uniquePixel(kSample, 2), Qt::LeftButton);
        QCOMPARE(w.set->Cindex, c.Tag);
        // From the chart: the curve's kind panel is lit and the table shows that kind.
        QCOMPARE(w.set->highlightedKind, std::optional<Kind>(kSample));
        QCOMPARE(w.set->shownKind, int(kSample));
        QCOMPARE(w.form->kindPanel(kSample)->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(w.form->kindPanel(kBlank)->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(w.set->chartBackground, kMarkingBackground);
        QVERIFY(!w.form->button("btntypeLine")->isEnabled());
        // Marker 0 now shows the curve's own slot 0 window, -1.05..-0.90.
        QCOMPARE(w.set->markers()[0].LeftCrop(), -1.05);
        QVERIFY(w.form->plot()->axisRect()->backgroundBrush().color() == QColor(0xC0, 0xC0, 0xC0));

        w.form->chartClick({}, Qt::LeftButton, true); // double click leaves
        QCOMPARE(w.set->Cindex, -1);
        QCOMPARE(w.set->chartBackground, kWhite);
        QVERIFY(w.form->button("btntypeLine")->isEnabled());
        // Leaving gives every marker back exactly the window it had before.
        for (int i = 0; i < kPeakSlots; ++i) {
            QCOMPARE(w.set->markers()[i].LeftCrop(), before[i].first);
            QCOMPARE(w.set->markers()[i].RightCrop(), before[i].second);
        }
    }

    void rightClickExcludesARepetitionButNotAMeanCurve() {
        Window w;
        // Only the sample mean is shown: a right click on it changes nothing.
        for (Kind k : kKinds)
            for (int r = 1; r < kRepSlots; ++r)
                w.set->curve(k, r).SetVisible(false);
        w.form->refresh();
        // The sample mean's height, which must not change.
        const double mean = w.set->curve(kSample, 0).Peaks[0].I;
        // The click on the mean curve greys nothing, leaves the height as it was and selects no
        // curve.
        w.form->chartClick(w.uniquePixel(kSample, 0), Qt::RightButton);
        for (int r = 0; r < kRepSlots; ++r)
            QVERIFY(!w.set->curve(kSample, r).Grayed());
        QCOMPARE(w.set->curve(kSample, 0).Peaks[0].I, mean);
        QCOMPARE(w.set->Cindex, -1);

        // A repetition is excluded and the mean rebuilt without it.
        w.set->curve(kAddition, 3).SetVisible(true);
        w.set->curve(kAddition, 0).SetVisible(false);
        w.form->refresh();
        w.form->chartClick(w.uniquePixel(kAddition, 3), Qt::RightButton);
        QVERIFY(w.set->curve(kAddition, 3).Grayed());
        // An excluded curve is drawn in the excluded colour.
        QCOMPARE(w.set->curve(kAddition, 3).Plot.color, kExcludedColor);
    }

    void selectedCurveIsDrawnLastAndOthersFade() {
        Window w;
        w.spreadAndShowOnly(kBlank);
        // Selects repetition 1 of the three blank repetitions shown.
        w.form->chartClick(w.uniquePixel(kBlank, 1), Qt::LeftButton);
        QCOMPARE(w.set->Cindex, CurveTag(kBlank, 1));
        QCPLayer* layer = w.form->plot()->layer("main");
        QList<QCPLayerable*> children = layer->children();
        // The last line series on the layer is the selected curve's.
        LineSeries* last = nullptr;
        // Children come in layer order, so the last visible line series is drawn on top.
        for (QCPLayerable* l : children)
            if (auto* c = qobject_cast<LineSeries*>(l); c && c->visible()) last = c;
        QVERIFY(last);
        QCOMPARE(last->pen().color().alpha(), 255);
        int faded = 0;
        for (QCPLayerable* l : children)
            if (auto* c = qobject_cast<LineSeries*>(l); c && c->visible() && c->pen().color().alpha() < 60)
                ++faded;
        // Besides the opaque selected line, at least two other lines are faded below alpha 60.
        QVERIFY(faded >= 2);
    }

    void peakTableHasTitleRepetitionsAndSigma() {
        Window w(3);
        w.form->setTableShown(true);
        QTableWidget* grid = w.form->findChild<QTableWidget*>("PanelGrid");
        QVERIFY(grid);
        // Three repetitions give a title row, three repetition rows and the Σ row, with a label
        // column and one column per element.
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->columnCount(), 5);
        QCOMPARE(grid->item(4, 0)->text(), QString("Σ"));
        // Element captions in the title row carry a leading space.
        QCOMPARE(grid->item(0, 1)->text(), QString(" Zn"));
        w.set->shownKind = kSample;
        w.form->refresh();
        // Once the table shows the samples, a repetition's cell ends with a current unit,
        // microamperes or nanoamperes.
        QVERIFY(grid->item(1, 1)->text().endsWith("мкА") || grid->item(1, 1)->text().endsWith("нА"));
    }

    // Each row gives a kind colour, a bar value and the background colour that must follow from
    // them.
    void colourSettingsReachEveryCurve_data() {
        QTest::addColumn<quint32>("kindRgb");
        QTest::addColumn<int>("bar");
        QTest::addColumn<quint32>("backgroundRgb");
        // A grey kind gives a grey of the bar's luminance (100 of 240 is 106 of 255).
        QTest::newRow("grey kind, luminance of the bar") << quint32(0x808080) << 100 << quint32(0x6A6A6A);
        QTest::newRow("bar above 240 is white") << quint32(0x0000FF) << 250 << quint32(0xFFFFFF);
    }
    // applyColours must reach every slot of the standard kind, mean included: each line in the
    // kind colour and each background in the colour derived from the bar, with the kind's panel
    // PC1 in the kind colour.
    void colourSettingsReachEveryCurve() {
        QFETCH(quint32, kindRgb);
        QFETCH(int, bar);
        QFETCH(quint32, backgroundRgb);
        Window w;
        KindColourSettings s;
        s.kind[kStandard] = kindRgb;
        s.bar[kStandard] = bar;
        w.form->applyColours(s);
        for (int r = 0; r < kRepSlots; ++r) {
            QCOMPARE(w.set->curve(kStandard, r).FoneColor(), RgbToTColor(backgroundRgb));
            QCOMPARE(w.set->curve(kStandard, r).PlotColor(), RgbToTColor(kindRgb));
        }
        QCOMPARE(w.form->findChild<QFrame*>("PC1")->palette().color(QPalette::Window),
                 QColor::fromRgb(kindRgb));
    }

    void scaleMenuAndWheelMoveTheVerticalAxis() {
        Window w;
        // Zero is kept at the centre of the vertical range.
        w.set->Zero = 0.5f;
        w.form->chooseScale(1); // "1:2" keeps the centre
        QCOMPARE(w.form->button("ScaleYBtn")->text(), QString("1:2"));
        // At 1:2 the half-height is 1.5 * 1.05 / 2 = 0.7875, so the range spans 1.575; full scale
        // 0 spans 3.15.
        const double h = 1.5 * 1.05 / 2;
        QVERIFY(std::abs(w.form->plot()->yAxis->range().size() - 2 * h) < 1e-9);
        const QCPRange before = w.form->plot()->yAxis->range();
        // 120 is one wheel notch; the range moves up, and Zero follows its centre.
        w.form->wheelScroll(120); // one notch: 12 % of the height
        QVERIFY(std::abs(w.form->plot()->yAxis->range().lower - (before.lower + before.size() * 0.12)) <
                1e-9);
        QVERIFY(std::abs(w.set->Zero - w.form->plot()->yAxis->range().center()) < 1e-6);
        w.form->chooseScale(0);
        QVERIFY(std::abs(w.form->plot()->yAxis->range().size() - 2 * 1.5 * 1.05) < 1e-9);
    }

    void hoveredTableRowIsHighlightedAndHinted() {
        Window w(3);
        w.form->setTableShown(true);
        QTableWidget* grid = w.form->table()->grid();
        QSignalSpy hints(w.form.get(), &TChartForm::hintText);
        const QColor white(Qt::white);
        // Rows from 1 on whose cell in column 1 is not white.
        auto highlighted = [&] {
            QList<int> rows;
            for (int r = 1; r < grid->rowCount(); ++r)
                if (grid->item(r, 1)->background().color() != white) rows << r;
            return rows;
        };
        auto move = [&](int row) {
            const QPoint p = grid->visualItemRect(grid->item(row, 1)).center();
            QMouseEvent e(QEvent::MouseMove, p, grid->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(grid->viewport(), &e);
        };
        // Hovering row 2 makes it both the hover row and the selected row, lights only that row
        // and shows the grid hint.
        move(2);
        QCOMPARE(w.form->table()->hoverRow(), 2);
        QCOMPARE(w.set->SelRow, 2);
        QCOMPARE(highlighted(), QList<int>{2});
        QCOMPARE(hints.last().first().toString(), QString(PeakTablePanel::kGridHint));
        move(4); // the Σ row
        QCOMPARE(highlighted(), QList<int>{4});
        // The title row of the grid is no curve.
        move(0);
        // Row 0 selects nothing and clears the highlight.
        QCOMPARE(w.set->SelRow, -1);
        QVERIFY(highlighted().isEmpty());
        move(1);
        QEvent leave(QEvent::Leave);
        // Leaving the grid clears the hover row, the selection, the highlight and the hint.
        QCoreApplication::sendEvent(grid->viewport(), &leave);
        QCOMPARE(w.form->table()->hoverRow(), -1);
        QCOMPARE(w.set->SelRow, -1);
        QVERIFY(highlighted().isEmpty());
        QCOMPARE(hints.last().first().toString(), QString()); // the hint goes with the pointer
    }

    void thePointerOverACurveBringsItsMarksAndWithCtrlItsLineToTheTop() {
        Window w(3);
        w.spreadAndShowOnly(kSample);
        TCurve& c = w.set->curve(kSample, 2);
        c.SetShowFone(true);
        w.form->refresh();
        const QPointF p = w.uniquePixel(kSample, 2);
        // The highest draw order among all series (line, background, difference and marks) of
        // every other curve.
        auto topOfOthers = [&] {
            long top = 0;
            for (Kind k : kKinds)
                for (int r = 0; r < kRepSlots; ++r) {
                    const TCurve& o = w.set->curve(k, r);
                    if (&o == &c) continue;
                    for (const CurveSeries* s : {&o.Plot, &o.Fone, &o.Diff, &o.PeakMarks})
                        top = std::max(top, s->drawOrder);
                }
            return top;
        };
        auto move = [&](QPointF at, Qt::KeyboardModifiers mods) {
            QMouseEvent e(QEvent::MouseMove, at, w.form->plot()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, mods);
            QCoreApplication::sendEvent(w.form->plot(), &e);
        };
        // Plain hover: the marks on top, the line where it was.
        move(p, Qt::NoModifier);
        // A plain hover lifts only the marks above everything else; the line keeps its place
        // below.
        QVERIFY(c.PeakMarks.drawOrder > topOfOthers());
        QVERIFY(c.Plot.drawOrder < topOfOthers());
        // Away and back with Ctrl: the line on top too.
        move(QPointF(2, 2), Qt::NoModifier);
        move(p, Qt::ControlModifier);
        QVERIFY(c.Plot.drawOrder > topOfOthers());
        QVERIFY(c.PeakMarks.drawOrder > topOfOthers());
        // Leaving: the marks stay on top.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w.form->plot(), &leave);
        QVERIFY(c.PeakMarks.drawOrder > topOfOthers());
    }

    void tableRowClicksActOnTheirCurve() {
        Window w(3);
        w.form->setTableShown(true);
        w.set->shownKind = kSample;
        for (int r = 1; r <= 3; ++r)
            w.set->curve(kSample, r).SetVisible(true);
        w.form->refresh();
        // A right click on row 2 excludes repetition 2; its row turns grey.
        PressRow(*w.form, 2, Qt::RightButton);
        QVERIFY(w.set->curve(kSample, 2).Grayed());
        // Excluded rows are written in grey, included ones in black.
        QCOMPARE(w.form->table()->grid()->item(2, 1)->foreground().color(), QColor(0x80, 0x80, 0x80));
        QCOMPARE(w.form->table()->grid()->item(1, 1)->foreground().color(), QColor(Qt::black));
        // A left click selects repetition 3 for marking; its label turns purple.
        PressRow(*w.form, 3, Qt::LeftButton);
        QCOMPARE(w.set->Cindex, CurveTag(kSample, 3));
        QCOMPARE(w.set->highlightedKind, std::nullopt); // from the table: no kind panel lit
        QCOMPARE(w.form->table()->grid()->item(3, 0)->foreground().color(), QColor(0x80, 0x00, 0x80));
        // ALT with the Σ row while the mean curve is shown does nothing to the backgrounds.
        PressRow(*w.form, 3, Qt::LeftButton); // leaves marking mode
        QVERIFY(w.set->curve(kSample, 0).Visible());
        const bool before = w.set->curve(kSample, 1).ShowFone();
        // Alt with a left press on the Σ row, which is row 4.
        PressRow(*w.form, 4, Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(w.set->curve(kSample, 1).ShowFone(), before);
        // With the mean hidden it flips the backgrounds of the included repetitions together.
        w.set->curve(kSample, 0).SetVisible(false);
        w.set->curve(kSample, 1).SetShowFone(false);
        // ShowAllFons flips with each Alt press that takes effect.
        const bool all = w.set->ShowAllFons;
        PressRow(*w.form, 4, Qt::LeftButton, Qt::AltModifier);
        QVERIFY(w.set->curve(kSample, 1).ShowFone());
        QVERIFY(w.set->curve(kSample, 3).ShowFone());
        QVERIFY(!w.set->curve(kSample, 2).ShowFone()); // excluded: left alone
        QCOMPARE(w.set->ShowAllFons, !all);
        // A second press turns both backgrounds off again.
        PressRow(*w.form, 4, Qt::LeftButton, Qt::AltModifier);
        QVERIFY(!w.set->curve(kSample, 1).ShowFone());
        QVERIFY(!w.set->curve(kSample, 3).ShowFone());
    }

    void kindMenuOfTheTableTitleOffersKindsWithData() {
        Window w(3, 2); // blank and standard recorded
        w.form->setTableShown(true);
        QSignalSpy hints(w.form.get(), &TChartForm::hintText);
        QLabel* title = w.form->table()->title();
        QEvent enter(QEvent::Enter);
        // Entering the title shows its hint, and leaving clears it.
        QCoreApplication::sendEvent(title, &enter);
        QCOMPARE(hints.last().first().toString(), QString(PeakTablePanel::kTitleHint));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(title, &leave);
        QCOMPARE(hints.last().first().toString(), QString());
        // A click on the title opens the kind menu, which lists only the kinds that have curves.
        QTest::mouseClick(title, Qt::LeftButton);
        auto* menu = w.form->findChild<QMenu*>("pmCurTypes");
        QVERIFY(menu);
        QCOMPARE(Items(menu), (QStringList{"Фон", "Стандарт"}));
        // Picking the last item, the standard, shows that kind in the table and puts its name in
        // capitals on the title.
        menu->actions().last()->trigger();
        QCOMPARE(w.set->shownKind, int(kStandard));
        QCOMPARE(title->text(), QString("СТАНДАРТ"));
        menu->close();
    }

    void backgroundMenuShowsTheKindsWithDataAndChecksWhatIsShown() {
        Window w(3, 2); // blank and standard: mean backgrounds of both shown
        // The background switch menu: all on, all off, then one item per kind with data.
        QMenu* raz = w.form->menuRaz();
        QSignalSpy changed(w.form.get(), &TChartForm::razChanged);
        auto open = [&] {
            // aboutToShow is emitted by hand, so the menu rebuilds and checks its items as it
            // would on opening.
            emit raz->aboutToShow();
            return Items(raz);
        };
        // All on starts checked, with the mean backgrounds of both recorded kinds shown by the
        // constructor.
        QCOMPARE(open(), (QStringList{"Включить всё*", "Выключить всё", "Фон", "Стандарт"}));
        auto item = [&](const QString& caption) {
            for (QAction* a : raz->actions())
                if (a->text() == caption) return a;
            return static_cast<QAction*>(nullptr);
        };
        // One kind: only its mean curve keeps a background.
        item("Стандарт")->trigger();
        // Each menu choice emits razChanged once.
        QCOMPARE(changed.count(), 1);
        QVERIFY(w.set->curve(kStandard, 0).ShowFone());
        QVERIFY(!w.set->curve(kBlank, 0).ShowFone());
        QCOMPARE(open(), (QStringList{"Включить всё", "Выключить всё", "Фон", "Стандарт*"}));
        // All off clears the background of every slot of every kind and unchecks the toolbar
        // button.
        item("Выключить всё")->trigger();
        for (Kind k : kKinds)
            for (int r = 0; r < kRepSlots; ++r)
                QVERIFY(!w.set->curve(k, r).ShowFone());
        QVERIFY(!w.form->button("ToolButtonFone")->isChecked());
        QCOMPARE(open(), (QStringList{"Включить всё", "Выключить всё", "Фон", "Стандарт"}));
        // The button itself switches between all off and all on.
        w.form->button("ToolButtonFone")->click();
        QVERIFY(w.form->button("ToolButtonFone")->isChecked());
        // All on reaches the mean curves of all four kinds, even those without data, but no
        // repetition.
        for (Kind k : {kBlank, kStandard, kSample, kAddition})
            QVERIFY(w.set->curve(k, 0).ShowFone());
        QVERIFY(!w.set->curve(kBlank, 1).ShowFone());
        QCOMPARE(open().first(), QString("Включить всё*"));
        // Three changes: the standard item, all off and the button.
        QCOMPARE(changed.count(), 3);
    }

    void darkPaletteColoursTheChartAndSurvivesMarkingMode() {
        Window w;
        // Dark palette: a black chart area, white axes and ticks, a mid-grey grid and light tick
        // labels, with marker captions in white.
        w.form->setDarkPalette(true);
        QCPAxisRect* rect = w.form->plot()->axisRect();
        QCOMPARE(rect->backgroundBrush().color(), QColor(Qt::black));
        QCOMPARE(w.form->plot()->xAxis->basePen().color(), QColor(Qt::white));
        QCOMPARE(w.form->plot()->yAxis->tickPen().color(), QColor(Qt::white));
        QCOMPARE(w.form->plot()->xAxis->grid()->pen().color(), QColor(0x80, 0x80, 0x80));
        QVERIFY(w.form->plot()->yAxis->tickLabelColor().lightness() > 200);
        QCOMPARE(w.marker(0)->fontColour(), QColor(Qt::white));
        // Marking mode is silver whatever the palette; leaving it returns to black.
        w.spreadAndShowOnly(kSample);
        // Enters marking mode with repetition 1 of the samples.
        w.form->chartClick(w.uniquePixel(kSample, 1), Qt::LeftButton);
        QCOMPARE(rect->backgroundBrush().color(), QColor(0xC0, 0xC0, 0xC0));
        w.form->chartClick({}, Qt::LeftButton, true);
        QCOMPARE(rect->backgroundBrush().color(), QColor(Qt::black));
        // Back to the light palette: a white area, black axes and a light grey grid.
        w.form->setDarkPalette(false);
        QCOMPARE(rect->backgroundBrush().color(), QColor(Qt::white));
        QCOMPARE(w.form->plot()->xAxis->basePen().color(), QColor(Qt::black));
        QCOMPARE(w.form->plot()->xAxis->grid()->pen().color(), QColor(0xD5, 0xD5, 0xD5));
    }

    void ironMethodIgnoresLeftClicksButExcludesWithTheRightButton() {
        // The iron case, with Fe as the first element.
        Window w(3, 4, "Fe");
        w.spreadAndShowOnly(kSample);
        w.form->setTableShown(true);
        w.set->shownKind = kSample;
        w.form->refresh();
        const QPointF onCurve = w.uniquePixel(kSample, 2);
        // Left clicks on a curve, on a kind panel and on a table row all select nothing, and
        // marking mode never starts.
        w.form->chartClick(onCurve, Qt::LeftButton);
        QCOMPARE(w.set->Cindex, -1);
        QTest::mouseClick(w.form->kindPanel(kSample), Qt::LeftButton);
        QCOMPARE(w.set->Cindex, -1);
        QCOMPARE(w.set->highlightedKind, std::nullopt);
        PressRow(*w.form, 1, Qt::LeftButton);
        QCOMPARE(w.set->Cindex, -1);
        QCOMPARE(w.set->chartBackground, kWhite);
        // The right button still excludes and includes; an included curve gets no background back.
        TCurve& c = w.set->curve(kSample, 2);
        c.SetShowFone(false);
        // Two right clicks exclude the curve and then include it again.
        w.form->chartClick(onCurve, Qt::RightButton);
        QVERIFY(c.Grayed());
        w.form->chartClick(onCurve, Qt::RightButton);
        QVERIFY(!c.Grayed());
        // The background switched off before exclusion stays off after inclusion here.
        QVERIFY(!c.ShowFone());
    }

    void otherMethodsGiveAnIncludedCurveItsBackgroundBack() {
        Window w(3);
        w.spreadAndShowOnly(kSample);
        const QPointF onCurve = w.uniquePixel(kSample, 2);
        TCurve& c = w.set->curve(kSample, 2);
        c.SetShowFone(false);
        w.form->chartClick(onCurve, Qt::RightButton);
        QVERIFY(c.Grayed());
        // With other methods, the same two right clicks also switch the background back on.
        w.form->chartClick(onCurve, Qt::RightButton);
        QVERIFY(!c.Grayed());
        QVERIFY(c.ShowFone());
        // And a left click on a kind panel selects that kind's mean curve.
        QTest::mouseClick(w.form->kindPanel(kSample), Qt::LeftButton);
        // The click on the kind panel selects the mean curve in slot 0 and lights its panel.
        QCOMPARE(w.set->Cindex, CurveTag(kSample, 0));
        QCOMPARE(w.set->highlightedKind, std::optional<Kind>(kSample));
    }

    void rightClickOnAnEmptyPlaceOpensTheMarkingMenuButADragPans() {
        Window w(3, 2); // blank and standard recorded
        QCustomPlot* plot = w.form->plot();
        // Top left corner of the axes: far from every curve.
        const QPoint empty = plot->axisRect()->rect().topLeft() + QPoint(5, 5);
        // Mouse events sent straight to the plot, in its own coordinates.
        auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
            QMouseEvent e(type, at, plot->mapToGlobal(at), b, held, Qt::NoModifier);
            QCoreApplication::sendEvent(plot, &e);
        };
        // A drag with the right button pans the vertical axis and opens nothing.
        const QCPRange before = plot->yAxis->range();
        // Press, move 40 pixels down with the right button held, then release.
        mouse(QEvent::MouseButtonPress, empty, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseMove, empty + QPoint(0, 40), Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, empty + QPoint(0, 40), Qt::RightButton, Qt::NoButton);
        QVERIFY(!w.form->findChild<QMenu*>("CurveMenu"));
        // The range moved up without changing size, and no menu was made.
        QVERIFY(plot->yAxis->range().lower > before.lower);
        QVERIFY(std::abs(plot->yAxis->range().size() - before.size()) < 1e-9);
        // A click without movement opens it, with the kinds that have curves.
        mouse(QEvent::MouseButtonPress, empty, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, empty, Qt::RightButton, Qt::NoButton);
        auto* menu = w.form->findChild<QMenu*>("CurveMenu");
        QVERIFY(menu);
        // Two mode items, then one item per kind with curves.
        QCOMPARE(Items(menu), (QStringList{"Обычный режим", "Режим разметки", "Фон", "Стандарт"}));
        menu->actions().last()->trigger(); // "Стандарт": the standard's mean curve is marked
        QCOMPARE(w.set->Cindex, CurveTag(kStandard, 0));
        QCOMPARE(w.set->chartBackground, kMarkingBackground);
        // A guarded pointer turns null when the menu is deleted; QTRY_VERIFY keeps processing
        // events until that happens.
        QPointer<QMenu> first(menu);
        menu->close(); // it goes with its closing
        QTRY_VERIFY(first.isNull());
        // Opening again gives a new menu whose standard item is checked, since its mean curve is
        // the one being marked.
        mouse(QEvent::MouseButtonPress, empty, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, empty, Qt::RightButton, Qt::NoButton);
        menu = w.form->findChild<QMenu*>("CurveMenu");
        QVERIFY(menu);
        QCOMPARE(Items(menu), (QStringList{"Обычный режим", "Режим разметки", "Фон", "Стандарт*"}));
        // Normal mode clears the selection.
        menu->actions().first()->trigger(); // "Обычный режим"
        QCOMPARE(w.set->Cindex, -1);
        menu->close();
    }

    void closingHidesThroughTheMainWindow() {
        Window w;
        // close() is refused: the form emits closeRequested, with 1 as its argument, and stays
        // open.
        QSignalSpy close(w.form.get(), &TChartForm::closeRequested);
        QVERIFY(!w.form->close());
        QCOMPARE(close.count(), 1);
        QCOMPARE(close.first().first().toInt(), 1);
    }
};

// Creates the application the widgets need and runs every slot of ChartFormTest.
QTEST_MAIN(ChartFormTest)
#include "ChartFormTest.moc"
