#pragma once
// The window of one measuring channel (TChartForm): the tool bar with the scale, spreading,
// background and line-type buttons, the marker strip, the chart, the peak table and the kind
// strip. The rules live in the channel set; this window mirrors it and forwards the analyst's
// pointer and clicks.
#include "common/ColourHls.h"
#include "curves/ChannelSet.h"

#include <QList>
#include <QWidget>
#include <array>
#include <memory>

class QCustomPlot;
class QFrame;
class QLabel;
class QMenu;
class QRubberBand;
class QToolButton;
class QToolBar;

namespace kestro {

class ChartAxisMapping;
class CurvePlotter;
class GuideLine;
class MarkerWidget;
class PeakTablePanel;

class TChartForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 21;

    TChartForm(ChannelSet& set, QWidget* parent = nullptr);
    ~TChartForm() override;

    int channel() const { return set_.channel(); }

    // Everything from the model: curves, axes, markers, table, kind strip, buttons; then redraws.
    void refresh();
    // Only the curves and the table (after an evaluation), cheaper than refresh().
    void redrawCurves();
    void applyColours(const KindColourSettings& s);
    void setDarkPalette(bool dark);
    void setActiveLook(bool active);
    // Mouse wheel from the main window: delta in eighths of a degree (120 per notch).
    void wheelScroll(int delta);
    // After a new method: axes and marker windows from it.
    void methodChanged(bool resetMarkers);

    // Where the element names go when the chart is printed with peak labels.
    struct PrintLabel {
        double x, y;
        QString text;
    };
    std::vector<PrintLabel> printLabels() const;

    QCustomPlot* plot() const { return plot_; }
    MarkerWidget* markerWidget(int i) const { return markerWidgets_[i]; }
    GuideLine* guideLine() const { return guide_; }
    PeakTablePanel* table() const { return table_; }
    QToolButton* button(const QString& name) const;
    QFrame* kindPanel(Kind kind) const { return kindPanels_[kind]; }
    QMenu* menuRaz() const { return menuRaz_; }

    // What the chart does with a pointer action at a chart pixel (also the route of tests).
    void chartClick(const QPointF& pos, Qt::MouseButton button, bool doubleClick = false);
    void chooseScale(int item);
    void chooseRaz(int item);
    void setShift(bool down);
    void setTableShown(bool shown);
    void toggleLineType();
    void clickKindPanel(Kind kind);

signals:
    void pointerText(const QString& text); // first status bar panel
    void hintText(const QString& text);    // third status bar panel
    void cropChanged(int channel);         // the analyst moved this channel's windows
    void shiftChanged();                   // ShiftBtn changed (the main window follows)
    void razChanged();                     // background display changed
    void closeRequested(int channel);      // closing hides: the main window's channel action
    void curvesRedrawn();                  // drawn again after the curves or their evaluation changed

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildToolBar();
    void buildKindStrip();
    void syncAxes();
    void finishRedraw();
    void syncMarkers();
    void syncButtons();
    void syncKindStrip();
    void placeTable();
    void onMarkerChanged();
    void onTableRow(int slot, Qt::MouseButton button, bool alt);
    void showCurveMenu(const QPoint& global);
    void showKindMenu();
    void updateRazMenu();
    void pointerMoved(const QPointF& pos, Qt::KeyboardModifiers modifiers);
    // The pointer over a curve's line (tag), or over none (-1): its marks, with Ctrl its line, on top.
    void hoverCurve(int tag, bool ctrlHeld);

    ChannelSet& set_;
    QToolBar* toolBar_ = nullptr;
    QWidget* strip_ = nullptr;
    QCustomPlot* plot_ = nullptr;
    std::unique_ptr<ChartAxisMapping> mapping_;
    std::unique_ptr<CurvePlotter> plotter_;
    std::array<MarkerWidget*, kPeakSlots> markerWidgets_{};
    GuideLine* guide_ = nullptr;
    PeakTablePanel* table_ = nullptr;
    std::array<QFrame*, 4> kindPanels_{};
    std::array<QFrame*, 4> swatches_{};
    QWidget* kindStrip_ = nullptr;
    QMenu* scaleMenu_ = nullptr;
    QMenu* menuRaz_ = nullptr;
    QMenu* lineMenu_ = nullptr;
    QList<QToolButton*> buttons_; // the tool bar's and the table button, by object name
    QRubberBand* band_ = nullptr;
    QPoint pressPos_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    bool moved_ = false;
    int hoverTag_ = -1; // the curve under the pointer
    QColor fontColour_ = Qt::black;
    KindColourSettings colours_;
};

// Gives every curve of a channel its kind colours and derived background colours.
void ApplyKindColours(ChannelSet& set, const KindColourSettings& s);

} // namespace kestro
