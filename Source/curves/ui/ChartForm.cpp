/*
 * Shows one measuring channel and mirrors its ChannelSet onto a tool bar, a marker strip, a
 * QCustomPlot chart, a peak table laid over the chart, and a strip of kind panels. Each command
 * calls into the set and then runs refresh() or redrawCurves(), which rebuild the view from the
 * set's state. The constructor registers an axis mapping and two callbacks with the set, and the
 * destructor removes them again. The form filters the chart's mouse events itself, turning them
 * into clicks, rubber-band zooms and vertical panning. After every replot, the afterReplot handler
 * moves the markers and the table to the new geometry.
 */
#include "ChartForm.h"

#include "common/Translate.h"

#include "ChartAxisMapping.h"
#include "CurvePlotter.h"
#include "GuideLine.h"
#include "MarkerWidget.h"
#include "PeakTablePanel.h"
#include "curves/CurveTag.h"
#include "method/MethodHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace kestro {

namespace {

// These are the nine entries of the scale menu. An entry's index becomes its action's data and is
// passed to chooseScale(). Only the first eight entries are made checkable. The captions are
// marked for extraction here and translated through tr() when the menu is built.
constexpr const char* kScaleItems[9] = {"1:1",  "1:2",   "1:5",  "1:10",        "1:20",
                                        "1:50", "1:100", QT_TRANSLATE_NOOP("kestro::TChartForm", "Авто"),
                                        QT_TRANSLATE_NOOP("kestro::TChartForm", "Поиск кривой")};
// Kind strip and kind menus in their screen order, with the kind each stands for.
struct KindItem {
    // This is the object name given to the kind's frame on the kind strip.
    const char* panel;
    // This is the short caption on the kind strip's label.
    const char* caption;
    // This is the caption used in the background menu, the curve menu and the table's kind menu.
    const char* menuCaption;
    // The kind is used as action data and as the index into kindPanels_ and swatches_, so its
    // value must lie in 0..3.
    Kind kind;
};
// Captions are shown through tr().
constexpr KindItem kKindItems[4] = {
    {"Panel9", QT_TRANSLATE_NOOP("kestro::TChartForm", "Фон"), QT_TRANSLATE_NOOP("kestro::TChartForm", "Фон"), kBlank},
    {"Panel6", QT_TRANSLATE_NOOP("kestro::TChartForm", "Проба"), QT_TRANSLATE_NOOP("kestro::TChartForm", "Проба"), kSample},
    {"Panel4", QT_TRANSLATE_NOOP("kestro::TChartForm", "Добавка"), QT_TRANSLATE_NOOP("kestro::TChartForm", "Проба с добавкой"), kAddition},
    {"Panel7", QT_TRANSLATE_NOOP("kestro::TChartForm", "Стандарт"), QT_TRANSLATE_NOOP("kestro::TChartForm", "Стандарт"), kStandard}};
// If the pointer moves at most 3 pixels (Manhattan length) between press and release, the action
// still counts as a click rather than a drag.
constexpr int kClickSlop = 3;
// This is the tool bar colour of the active channel window.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// This colour is used for an inactive tool bar and for the highlighted kind panel.
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Draws a 24x16 icon, matching the tool bar's icon size: a straight diagonal line when straight is
// true, otherwise a cubic curve. syncButtons() sets it on the line-type button.
QIcon LineIcon(bool straight) {
    QPixmap pm(24, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0xA0), 2));
    if (straight) {
        p.drawLine(2, 13, 22, 5);
    } else {
        QPainterPath path(QPointF(2, 13));
        path.cubicTo(10, 13, 12, 4, 22, 4);
        p.drawPath(path);
    }
    return QIcon(pm);
}

} // namespace

// Sets the peak colour in the set's context. It then gives every curve of every kind and replicate
// slot the same kind colour as the first and third argument and the derived background colour as
// the second.
void ApplyKindColours(ChannelSet& set, const KindColourSettings& s) {
    set.context().PeakColor = RgbToTColor(s.peak);
    for (Kind k : kKinds) {
        const Color kind = RgbToTColor(s.kind[k]);
        const Color back = RgbToTColor(s.background(k));
        // Each kind has kRepSlots curves, and all of them receive identical colours.
        for (int r = 0; r < kRepSlots; ++r)
            set.curve(k, r).SetColors(kind, back, kind);
    }
}

// The constructor builds the widgets top to bottom, registers the axis mapping and callbacks with
// the set, lays out the table and ends with a full refresh().
TChartForm::TChartForm(ChannelSet& set, QWidget* parent) : QWidget(parent), set_(set) {
    setObjectName(QString::fromStdString(set.windowName()));
    // The channel number is mapped to a letter: channel 1 gives 'A' and channel 3 gives 'C'. A
    // configuration load error, if any, is appended after a space.
    setWindowTitle(tr("Канал %1").arg(QChar(u'A' + set.channel() - 1)) +
                   (set.LoadCfgErrorMessage.empty() ? QString()
                                                    : " " + QString::fromStdString(set.LoadCfgErrorMessage)));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    buildToolBar();
    lay->addWidget(toolBar_);

    strip_ = new QWidget(this);
    strip_->setObjectName("PanelElement");
    // The strip height of 21 equals ChartAxisMapping's plotBottom (7 + 14), so the staggered
    // marker row fits inside it.
    strip_->setFixedHeight(kStripHeight);
    strip_->setAutoFillBackground(true);
    lay->addWidget(strip_);

    plot_ = new QCustomPlot(this);
    plot_->setObjectName("Chart");
    plot_->setNoAntialiasingOnDrag(true);
    plot_->setPlottingHint(QCP::phFastPolylines, true);
    // QCustomPlot's own dragging and zooming are switched off, so eventFilter() handles every
    // mouse action on the chart.
    plot_->setInteractions({});
    plot_->setBackground(Qt::white);
    plot_->setMouseTracking(true);
    // Routes the chart's mouse events through eventFilter().
    plot_->installEventFilter(this);
    for (QCPAxis* a : {plot_->xAxis, plot_->yAxis}) {
        a->grid()->setPen(QPen(QColor(0xD5, 0xD5, 0xD5), 1, Qt::DashLine));
        a->setLabelFont(QFont("DejaVu Sans", 9));
        a->setTickLabelFont(QFont("DejaVu Sans", 8));
    }
    // Uses a fixed-step ticker so that syncAxes() can set the step from the bottom axis increment.
    // syncAxes() skips this when the ticker is of another type.
    plot_->xAxis->setTicker(QSharedPointer<QCPAxisTickerFixed>::create());
    lay->addWidget(plot_, 1);

    // The form owns the mapping, and the set keeps only a raw pointer to it, which the destructor
    // clears.
    mapping_ = std::make_unique<ChartAxisMapping>(plot_->xAxis);
    set_.setAxisMapping(mapping_.get());
    plotter_ = std::make_unique<CurvePlotter>(plot_, set_);
    guide_ = new GuideLine(plot_);
    band_ = new QRubberBand(QRubberBand::Rectangle, plot_);

    // Creates one marker widget per peak slot on the strip. A guideAt signal draws a vertical
    // guide across the axis rectangle at the given x, in the current font colour.
    for (int i = 0; i < kPeakSlots; ++i) {
        auto* w = new MarkerWidget(set_.markers()[i], strip_);
        w->setObjectName(QString("Marker%1").arg(i));
        markerWidgets_[i] = w;
        connect(w, &MarkerWidget::changed, this, &TChartForm::onMarkerChanged);
        connect(w, &MarkerWidget::guideAt, this, [this](int x) {
            QRect r = plot_->axisRect()->rect();
            guide_->showAt(x, r.top(), r.bottom(), fontColour_);
        });
        connect(w, &MarkerWidget::guideRemoved, guide_, &GuideLine::remove);
    }

    // The table is parented to the chart so that it floats over it. placeTable() keeps it in the
    // bottom-right corner.
    table_ = new PeakTablePanel(set_, plot_);
    connect(table_, &PeakTablePanel::rowClicked, this, &TChartForm::onTableRow);
    connect(table_, &PeakTablePanel::titleClicked, this, &TChartForm::showKindMenu);
    connect(table_, &PeakTablePanel::hint, this, &TChartForm::hintText);

    buildKindStrip();
    lay->addWidget(kindStrip_);

    // Markers follow every redraw (zoom, scroll, resize).
    connect(plot_, &QCustomPlot::afterReplot, this, [this] {
        syncMarkers();
        placeTable();
    });
    // Both callbacks capture this, which is why the destructor resets them.
    set_.onCropChanged = [this](int ch) { emit cropChanged(ch); };
    set_.onColorsReapply = [this] { ApplyKindColours(set_, colours_); };

    table_->layoutTable();
    refresh();
}

// The set is held by reference and not owned, so the destructor clears every callback and pointer
// that leads back into this form.
TChartForm::~TChartForm() {
    set_.onCropChanged = nullptr;
    set_.onColorsReapply = nullptr;
    set_.setAxisMapping(nullptr);
}

// Every button goes into buttons_ so that button(name) can find it later by object name.
// syncButtons() relies on exactly the names given here.
void TChartForm::buildToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("ToolBar1");
    toolBar_->setIconSize(QSize(24, 16));
    toolBar_->setAutoFillBackground(true);
    auto button = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(toolBar_);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolBar_->addWidget(b);
        buttons_ << b;
        return b;
    };
    // The scale button's caption is replaced by the set's scale caption in syncButtons(). Its menu
    // opens on any click.
    QToolButton* scale = button("ScaleYBtn", "1:1", tr("Масштаб \r\nоси токов"));
    scaleMenu_ = new QMenu(scale);
    scaleMenu_->setObjectName("ScaleYMenu");
    // Each action carries its index as data, and syncButtons() compares that data with
    // set_.DvIndex.
    for (int i = 0; i < 9; ++i) {
        QAction* a = scaleMenu_->addAction(tr(kScaleItems[i]));
        a->setCheckable(i < 8);
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { chooseScale(i); });
    }
    scale->setMenu(scaleMenu_);
    scale->setPopupMode(QToolButton::InstantPopup);

    QToolButton* shift = button("ShiftBtn", tr("Разнос"), tr("Разнос снятых кривых по вертикали"));
    shift->setCheckable(true);
    // Starts checked, but syncButtons() overwrites the state from set_.shiftDown.
    shift->setChecked(true);
    connect(shift, &QToolButton::clicked, this, [this](bool down) { setShift(down); });

    // With MenuButtonPopup, clicking the main part toggles the backgrounds, and the arrow opens
    // menuRaz_ instead.
    QToolButton* fone = button("ToolButtonFone", tr("Включить всё"), tr("Вкл/выкл остаточного тока"));
    fone->setCheckable(true);
    menuRaz_ = new QMenu(fone);
    menuRaz_->setObjectName("MenuRaz");
    // The menu holds the two all-on/all-off tags first and then the kind numbers as data.
    // chooseRaz() receives the data of whichever entry is triggered.
    for (auto [caption, tag] :
         {std::pair{QT_TR_NOOP("Включить всё"), kRazAllOn}, std::pair{QT_TR_NOOP("Выключить всё"), kRazAllOff}}) {
        QAction* a = menuRaz_->addAction(tr(caption));
        a->setData(tag);
        a->setCheckable(true);
    }
    for (const auto& k : kKindItems) {
        QAction* a = menuRaz_->addAction(tr(k.menuCaption));
        a->setData(static_cast<int>(k.kind));
        a->setCheckable(true);
    }
    connect(menuRaz_, &QMenu::triggered, this, [this](QAction* a) { chooseRaz(a->data().toInt()); });
    connect(menuRaz_, &QMenu::aboutToShow, this, &TChartForm::updateRazMenu);
    fone->setMenu(menuRaz_);
    fone->setPopupMode(QToolButton::MenuButtonPopup);
    connect(fone, &QToolButton::clicked, this, [this] {
        set_.toggleBackgrounds();
        refresh();
        emit razChanged();
    });

    QToolButton* line = button("btntypeLine", QString(), tr("Тип линии остаточного тока"));
    line->setToolButtonStyle(Qt::ToolButtonIconOnly);
    lineMenu_ = new QMenu(line);
    lineMenu_->setObjectName("LineMenu");
    QAction* straight = lineMenu_->addAction(tr("Прямая линия остаточного тока"));
    QAction* smooth = lineMenu_->addAction(tr("Мягкая линия остаточного тока"));
    // Choosing the line type already in use does nothing, because the toggle runs only when the
    // state differs. toggleLineType() also returns early while the line buttons are disabled.
    connect(straight, &QAction::triggered, this, [this] {
        if (!set_.lineStraight) toggleLineType();
    });
    connect(smooth, &QAction::triggered, this, [this] {
        if (set_.lineStraight) toggleLineType();
    });
    line->setMenu(lineMenu_);
    line->setPopupMode(QToolButton::MenuButtonPopup);
    connect(line, &QToolButton::clicked, this, &TChartForm::toggleLineType);

    QToolButton* unselect = button("UnSelectButton", tr("Обычный режим"), tr("Обычный режим"));
    connect(unselect, &QToolButton::clicked, this, [this] {
        set_.deselect();
        refresh();
    });
    // A tool button hidden inside a tool bar is hidden through its action.
    for (QAction* a : toolBar_->actions())
        if (toolBar_->widgetForAction(a) == unselect) a->setObjectName("UnSelectAction");
}

// Every frame, swatch and label carries a "kind" property and this form's event filter. A press on
// any of them therefore reaches clickKindPanel() through eventFilter().
void TChartForm::buildKindStrip() {
    kindStrip_ = new QWidget(this);
    kindStrip_->setObjectName("Panel2");
    kindStrip_->setFixedHeight(22);
    auto* lay = new QHBoxLayout(kindStrip_);
    lay->setContentsMargins(2, 1, 2, 1);
    lay->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        const KindItem& k = kKindItems[i];
        auto* panel = new QFrame(kindStrip_);
        panel->setObjectName(k.panel);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setAutoFillBackground(true);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        auto* pl = new QHBoxLayout(panel);
        pl->setContentsMargins(3, 0, 3, 0);
        pl->setSpacing(3);
        auto* swatch = new QFrame(panel);
        // The swatch name ends with the kind's number.
        swatch->setObjectName(QString("PC%1").arg(k.kind));
        swatch->setFixedSize(10, 10);
        swatch->setAutoFillBackground(true);
        swatch->setFrameShape(QFrame::Box);
        pl->addWidget(swatch);
        auto* label = new QLabel(tr(k.caption), panel);
        pl->addWidget(label);
        for (QWidget* w : std::initializer_list<QWidget*>{panel, swatch, label}) {
            w->setProperty("kind", static_cast<int>(k.kind));
            w->installEventFilter(this);
        }
        // Both arrays are indexed by kind rather than by screen order.
        kindPanels_[k.kind] = panel;
        swatches_[k.kind] = swatch;
        lay->addWidget(panel);
    }
    // The stretch pushes the table button to the right edge.
    lay->addStretch(1);
    auto* btn = new QToolButton(kindStrip_);
    btn->setObjectName("btnPanel");
    btn->setText(tr("Таблица"));
    btn->setToolTip(tr("Вкл/выкл таблицы"));
    btn->setCheckable(true);
    btn->setAutoRaise(true);
    connect(btn, &QToolButton::clicked, this, [this](bool down) { setTableShown(down); });
    lay->addWidget(btn);
    buttons_ << btn;
}

// Searches linearly and returns null when no name matches. syncButtons() dereferences the result
// without checking.
QToolButton* TChartForm::button(const QString& name) const {
    for (QToolButton* b : buttons_)
        if (b->objectName() == name) return b;
    return nullptr;
}

// ---- mirroring the model ----

void TChartForm::refresh() {
    // The curves are mirrored once: the automatic scale reads them, the redraw shows them.
    plotter_->sync();
    // Runs after the plotter sync, because the automatic scale reads the freshly mirrored series.
    syncAxes();
    syncButtons();
    syncKindStrip();
    finishRedraw();
}

// Leaves out the axes, buttons and kind strip, so axis ranges set by zooming or panning stay as
// they are.
void TChartForm::redrawCurves() {
    plotter_->sync();
    finishRedraw();
}

// Shared tail of refresh() and redrawCurves(). It updates the table data and visibility, applies
// the set's chart background, and then requests a replot.
void TChartForm::finishRedraw() {
    table_->updateData();
    table_->setVisible(set_.tableShown);
    plot_->setBackground(FromTColor(set_.chartBackground));
    plot_->axisRect()->setBackground(FromTColor(set_.chartBackground));
    // Replots at once; the markers follow in the afterReplot handler.
    plot_->replot(QCustomPlot::rpQueuedRefresh);
    // Emitted after the replot has been queued, not after painting.
    emit curvesRedrawn();
}

void TChartForm::syncAxes() {
    const AxisState& b = set_.bottomAxis;
    // The title is stored untranslated and translated only at display time.
    plot_->xAxis->setLabel(QString::fromStdString(Tr(b.title.c_str()))); // the stored title, shown translated
    plot_->xAxis->setRange(b.min, b.max);
    auto ticker = qSharedPointerDynamicCast<QCPAxisTickerFixed>(plot_->xAxis->ticker());
    if (ticker && b.increment > 0) {
        // A dense zoom keeps readable labels.
        double step = b.increment;
        // Doubles the step until at most 24 ticks remain. For example, range 0..10 with increment
        // 0.1 gives 100 ticks, then 50, then 25, and stops at step 0.8 with 12.5 ticks. The
        // increment > 0 check keeps the loop from running forever on a zero step.
        while ((b.max - b.min) / step > 24)
            step *= 2;
        ticker->setTickStep(step);
    }
    const AxisState& l = set_.leftAxis;
    plot_->yAxis->setLabel(QString::fromStdString(Tr(l.title.c_str())));
    if (l.automatic) {
        // The automatic scale spans the visible series as last mirrored from the model.
        bool found = false;
        QCPRange r;
        for (int i = 0; i < plot_->plottableCount(); ++i) {
            QCPAbstractPlottable* p = plot_->plottable(i);
            // Hidden series are skipped, and so is a series whose value range reports no data.
            if (!p->visible()) continue;
            bool f = false;
            QCPRange pr = p->getValueRange(f);
            if (!f) continue;
            r = found ? QCPRange(std::min(r.lower, pr.lower), std::max(r.upper, pr.upper)) : pr;
            found = true;
        }
        if (found) {
            // Pads 5% of the span on each side, and at least 1e-6 so that a flat series still gets
            // a non-empty range. For example, 2..12 has pad 0.5 and becomes 1.5..12.5.
            double pad = std::max(r.size() * 0.05, 1e-6);
            plot_->yAxis->setRange(r.lower - pad, r.upper + pad);
        }
        // Writes the displayed range back into the set so that panning and wheelScroll() start
        // from it. If no series was found, the previous chart range is kept and written back.
        set_.leftAxis.min = plot_->yAxis->range().lower;
        set_.leftAxis.max = plot_->yAxis->range().upper;
    } else {
        plot_->yAxis->setRange(l.min, l.max);
    }
}

// Called after each replot. A marker that is currently being dragged is not re-read from the axis,
// so the drag position is not overwritten.
void TChartForm::syncMarkers() {
    strip_->setVisible(set_.markerStripVisible);
    for (int i = 0; i < kPeakSlots; ++i) {
        TMarker& m = set_.markers()[i];
        if (!markerWidgets_[i]->drag().dragging()) m.UpdateToAxis();
        markerWidgets_[i]->sync();
    }
}

void TChartForm::syncButtons() {
    QToolButton* scale = button("ScaleYBtn");
    scale->setText(QString::fromStdString(set_.scaleCaption()));
    for (QAction* a : scaleMenu_->actions())
        if (a->isCheckable()) a->setChecked(a->data().toInt() == set_.DvIndex);
    button("ShiftBtn")->setChecked(set_.shiftDown);
    // The background button appears checked unless every background is switched off.
    button("ToolButtonFone")->setChecked(set_.razState != kRazAllOff);
    QToolButton* line = button("btntypeLine");
    line->setIcon(LineIcon(set_.lineStraight));
    line->setEnabled(set_.lineButtonsEnabled);
    for (QAction* a : toolBar_->actions())
        if (a->objectName() == "UnSelectAction") a->setVisible(set_.unselectVisible);
    button("btnPanel")->setChecked(set_.tableShown);
}

// The highlighted kind's panel turns silver and the others white. Swatches take the colours stored
// in colours_.
void TChartForm::syncKindStrip() {
    for (Kind k : kKinds) {
        QPalette p = kindPanels_[k]->palette();
        p.setColor(QPalette::Window, set_.highlightedKind == k ? kSilver : QColor(Qt::white));
        kindPanels_[k]->setPalette(p);
        QPalette sp = swatches_[k]->palette();
        sp.setColor(QPalette::Window, QColor::fromRgb(colours_.kind[k]));
        swatches_[k]->setPalette(sp);
    }
}

// Places the table 1 pixel inside the bottom-right corner of the axis rectangle. When the table is
// wider than the rectangle, its left edge is clamped to the rectangle's left edge.
void TChartForm::placeTable() {
    if (!table_->isVisible()) return;
    QRect r = plot_->axisRect()->rect();
    table_->adjustSize();
    table_->move(std::max(r.left(), r.right() - table_->width() - 1), r.bottom() - table_->height() - 1);
    table_->raise();
}

// Keeps a copy of the settings so that the set's onColorsReapply callback can apply them again
// later.
void TChartForm::applyColours(const KindColourSettings& s) {
    colours_ = s;
    ApplyKindColours(set_, s);
    syncKindStrip();
    redrawCurves();
}

void TChartForm::setDarkPalette(bool dark) {
    set_.darkPalette = dark ? 1 : 0;
    // The chart background follows the palette only while set_.Cindex is -1; otherwise the set's
    // background stays unchanged.
    if (set_.Cindex == -1) set_.chartBackground = dark ? kBlack : kWhite;
    fontColour_ = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor line = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor label = dark ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::black);
    for (QCPAxis* a : {plot_->xAxis, plot_->yAxis}) {
        a->setBasePen(QPen(line));
        a->setTickPen(QPen(line));
        a->setSubTickPen(QPen(line));
        a->setTickLabelColor(label);
        a->setLabelColor(label);
        a->grid()->setPen(QPen(dark ? QColor(0x80, 0x80, 0x80) : QColor(0xD5, 0xD5, 0xD5), 1, Qt::DashLine));
    }
    QPalette sp = strip_->palette();
    // In light mode, the strip takes the form's own window colour.
    sp.setColor(QPalette::Window, dark ? QColor(Qt::black) : palette().color(QPalette::Window));
    strip_->setPalette(sp);
    for (MarkerWidget* w : markerWidgets_)
        w->setFontColour(fontColour_);
    redrawCurves();
}

void TChartForm::setActiveLook(bool active) {
    QPalette p = toolBar_->palette();
    p.setColor(QPalette::Window, active ? kSkyBlue : kSilver);
    p.setColor(QPalette::Button, active ? kSkyBlue : kSilver);
    toolBar_->setPalette(p);
}

// The order is: scale from the method, optional marker reset, marker windows, table layout, and a
// full refresh last.
void TChartForm::methodChanged(bool resetMarkers) {
    set_.UpdateScale();
    if (resetMarkers) set_.ResetMarkers();
    set_.UpdateMarkers();
    table_->layoutTable();
    refresh();
}

// ---- commands ----

void TChartForm::chooseScale(int item) {
    // Every command below changes the set first and refreshes afterwards, so the view always
    // mirrors the updated state.
    set_.chooseScaleItem(item);
    refresh();
}

void TChartForm::chooseRaz(int item) {
    set_.menuRaz(item);
    refresh();
    emit razChanged();
}

void TChartForm::setShift(bool down) {
    set_.shiftDown = down;
    set_.ShiftCurves(down);
    refresh();
    emit shiftChanged();
}

void TChartForm::setTableShown(bool shown) {
    set_.setTableShown(shown);
    table_->layoutTable();
    refresh();
}

void TChartForm::toggleLineType() {
    if (!set_.lineButtonsEnabled) return;
    set_.setLineType(!set_.lineStraight);
    refresh();
}

void TChartForm::clickKindPanel(Kind kind) {
    if (set_.clickKindPanel(kind)) refresh();
}

// A marker edit redraws only the curves and table; the axes and buttons stay as they are.
void TChartForm::onMarkerChanged() {
    set_.CropChanged();
    redrawCurves();
}

// Buttons other than left and right are ignored. Right maps to Right, left with Alt to AltLeft,
// and plain left to Left. The view refreshes only when the set reports a change.
void TChartForm::onTableRow(int slot, Qt::MouseButton button, bool alt) {
    using Click = ChannelSet::RowClick;
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    const Click click = button == Qt::RightButton ? Click::Right : alt ? Click::AltLeft : Click::Left;
    if (set_.clickTableRow(slot, click)) refresh();
}

void TChartForm::chartClick(const QPointF& pos, Qt::MouseButton button, bool doubleClick) {
    if (doubleClick) {
        set_.deselect();
        refresh();
        return;
    }
    // curveAt() gives a negative tag when no curve lies under the pointer.
    int tag = plotter_->curveAt(pos);
    if (button == Qt::LeftButton) {
        // A left click on empty chart, or one the set rejects, changes nothing and skips the
        // refresh.
        if (tag < 0 || !set_.clickCurve(tag, true)) return;
        refresh();
    } else if (button == Qt::RightButton) {
        if (tag < 0) {
            // A right click on empty chart opens the curve menu at the pointer's screen position.
            showCurveMenu(plot_->mapToGlobal(pos.toPoint()));
            return;
        }
        set_.rightClickCurve(tag);
        refresh();
    }
}

void TChartForm::showCurveMenu(const QPoint& global) {
    // Not modal: the menu lives until it closes, so nothing waits on it.
    auto* menuPtr = new QMenu(this);
    QMenu& menu = *menuPtr;
    menu.setAttribute(Qt::WA_DeleteOnClose);
    menu.setObjectName("CurveMenu");
    QAction* normal = menu.addAction(tr("Обычный режим"));
    connect(normal, &QAction::triggered, this, [this] {
        set_.deselect();
        refresh();
    });
    QAction* title = menu.addAction(tr("Режим разметки"));
    // The disabled bold entry acts as a heading for the kind entries below it.
    title->setEnabled(false);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    for (const auto& k : kKindItems) {
        if (!set_.kindHasData(k.kind)) continue;
        QAction* a = menu.addAction(tr(k.menuCaption));
        a->setCheckable(true);
        // An entry is checked only in marking mode and only for the kind the set's curve menu
        // currently holds.
        a->setChecked(set_.curveMenuKind == k.kind && set_.markingMode());
        connect(a, &QAction::triggered, this, [this, kind = k.kind] {
            set_.chooseMarkingKind(kind);
            refresh();
        });
    }
    menu.popup(global);
}

// Choosing a kind changes only the kind the table shows, and updates the table without a full
// refresh.
void TChartForm::showKindMenu() {
    auto* menuPtr = new QMenu(this);
    QMenu& menu = *menuPtr;
    menu.setAttribute(Qt::WA_DeleteOnClose);
    menu.setObjectName("pmCurTypes");
    for (const auto& k : kKindItems) {
        if (!set_.kindHasData(k.kind)) continue;
        QAction* a = menu.addAction(tr(k.menuCaption));
        connect(a, &QAction::triggered, this, [this, kind = k.kind] {
            set_.shownKind = kind;
            table_->updateData();
        });
    }
    // When no kind has data, the menu is deleted and nothing appears.
    if (menu.isEmpty()) {
        delete menuPtr;
        return;
    }
    // Opens just below the table's title.
    menu.popup(table_->title()->mapToGlobal(QPoint(0, table_->title()->height())));
}

void TChartForm::updateRazMenu() {
    const int checked = set_.razCheckedItem();
    for (QAction* a : menuRaz_->actions()) {
        int tag = a->data().toInt();
        // Entries whose tag maps to a kind are hidden while that kind has no data.
        if (auto kind = KindFromNumber(tag)) a->setVisible(set_.kindHasData(*kind));
        // Only the entry the set reports is checked, and none while all backgrounds are off.
        a->setChecked(tag == checked && set_.razState != kRazAllOff);
    }
}

void TChartForm::hoverCurve(int tag, bool ctrlHeld) {
    // Repeated moves over the same curve, or over empty chart, cost nothing.
    if (tag == hoverTag_) return;
    const bool marking = set_.markingMode();
    // The curve that was hovered is told first that the pointer left it, and only then is the new
    // curve told it was entered.
    if (TCurve* old = hoverTag_ >= 0 ? set_.curveByTag(hoverTag_) : nullptr) old->PointerLeft(marking);
    hoverTag_ = tag;
    if (TCurve* c = tag >= 0 ? set_.curveByTag(tag) : nullptr)
        c->PointerEntered(ctrlHeld, marking);
    plotter_->sync();
    // A queued replot batches rapid hover changes into one redraw.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void TChartForm::pointerMoved(const QPointF& pos, Qt::KeyboardModifiers modifiers) {
    hoverCurve(plotter_->curveAt(pos), modifiers & Qt::ControlModifier);
    const double x = plot_->xAxis->pixelToCoord(pos.x());
    const double y = plot_->yAxis->pixelToCoord(pos.y());
    // The potential is formatted as time unless the bottom axis title equals the potential-axis
    // title literal.
    const bool timeAxis = set_.bottomAxis.title != "Потенциал [В]";
    emit pointerText(" " + QString::fromStdString(FormatPotential(true, x, timeAxis)) + " : " +
                     QString::fromStdString(FormatCurrent(true, y)));
}

void TChartForm::wheelScroll(int delta) {
    // The step is a thousandth of the visible current span per wheel unit. For example, span 2.0
    // and one notch (120) pan by 0.24.
    const double step = (set_.leftAxis.max - set_.leftAxis.min) / 1000.0 * delta;
    set_.leftAxis.automatic = false;
    set_.panVertical(step);
    syncAxes();
    plot_->replot(QCustomPlot::rpQueuedRefresh);
}

// Takes the first curve with points in the order addition, standard 0 and 1, sample 0 and 1, blank
// 0 and 1. It returns an empty list when none has points.
std::vector<TChartForm::PrintLabel> TChartForm::printLabels() const {
    static constexpr std::pair<Kind, int> kOrder[7] = {{kAddition, 0}, {kStandard, 0}, {kStandard, 1}, {kSample, 0},
                                                       {kSample, 1},   {kBlank, 0},    {kBlank, 1}};
    const TCurve* source = nullptr;
    for (const auto& [kind, slot] : kOrder) {
        const TCurve& c = set_.curve(kind, slot);
        if (c.Count() > 0) {
            source = &c;
            break;
        }
    }
    std::vector<PrintLabel> out;
    if (!source) return out;
    for (int i = 0; i < kPeakSlots; ++i) {
        const TMarker& m = set_.markers()[i];
        if (!m.Visible) continue;
        const double e = source->Peaks[i].E;
        const int idx = source->GetIndex(e);
        // Each visible marker yields one label at its peak potential. The y value comes from the
        // curve's plot at that index, or 0 when GetIndex() finds none.
        out.push_back({e, idx >= 0 ? source->Plot.y[idx] : 0.0, QString::fromStdString(m.Caption)});
    }
    return out;
}

// ---- events ----

bool TChartForm::eventFilter(QObject* watched, QEvent* event) {
    // A press on any kind-strip widget is consumed here before the chart handling below. Widgets
    // without the "kind" property fall through.
    if (QVariant kind = watched->property("kind");
        kind.isValid() && event->type() == QEvent::MouseButtonPress) {
        if (const std::optional<Kind> k = KindFromNumber(kind.toInt())) clickKindPanel(*k);
        return true;
    }
    // Only the chart is handled beyond this point; everything else passes on.
    if (watched != plot_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The press is only recorded; whether it becomes a click, a zoom or a pan is decided on
        // move and release.
        pressPos_ = me->position().toPoint();
        pressButton_ = me->button();
        moved_ = false;
        return true;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        // Hover and status text update on every move, even with no button held.
        pointerMoved(me->position(), me->modifiers());
        if (pressButton_ == Qt::NoButton) return false;
        // Once the slop is exceeded, moved_ stays true until the next press, even if the pointer
        // returns.
        if ((p - pressPos_).manhattanLength() > kClickSlop) moved_ = true;
        if (!moved_) return true;
        if (pressButton_ == Qt::LeftButton) {
            // A left drag shows a rubber band between the press point and the pointer.
            band_->setGeometry(QRect(pressPos_, p).normalized());
            band_->show();
        } else if (pressButton_ == Qt::RightButton) {
            // Vertical panning only.
            const double dv = plot_->yAxis->pixelToCoord(p.y()) - plot_->yAxis->pixelToCoord(pressPos_.y());
            // A right drag switches off the automatic scale and pans by the value difference.
            set_.leftAxis.automatic = false;
            set_.panVertical(-dv);
            // Resetting the press y makes each later move pan only by its own increment.
            pressPos_.setY(p.y());
            syncAxes();
            plot_->replot(QCustomPlot::rpQueuedRefresh);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The button is read before it is cleared, so the release handling below still knows which
        // button was pressed.
        const Qt::MouseButton b = pressButton_;
        pressButton_ = Qt::NoButton;
        band_->hide();
        if (!moved_) {
            // A release without movement counts as a click with the button that was pressed.
            chartClick(me->position(), b);
        } else if (b == Qt::LeftButton) {
            const QPoint p = me->position().toPoint();
            if (p.x() < pressPos_.x()) {
                // Dragged to the left: back to the scale of the method and the scale menu.
                set_.UpdateScale();
                // The automatic scale comes back only when the chosen scale item is the automatic
                // one.
                if (set_.DvIndex == kScaleAuto) set_.leftAxis.automatic = true;
            } else {
                QRect r = QRect(pressPos_, p).normalized();
                set_.bottomAxis.min = plot_->xAxis->pixelToCoord(r.left());
                set_.bottomAxis.max = plot_->xAxis->pixelToCoord(r.right());
                set_.leftAxis.automatic = false;
                set_.leftAxis.min = plot_->yAxis->pixelToCoord(r.bottom());
                set_.leftAxis.max = plot_->yAxis->pixelToCoord(r.top());
                // Zero becomes the middle of the new value range. For example, 1..3 gives 2.
                set_.Zero = static_cast<float>((set_.leftAxis.min + set_.leftAxis.max) / 2);
            }
            syncAxes();
            // Replots immediately rather than queued.
            plot_->replot();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only a left double click acts; it clears the selection through chartClick().
        if (me->button() == Qt::LeftButton) chartClick(me->position(), Qt::LeftButton, true);
        return true;
    }
    case QEvent::Wheel:
        return true; // the main window scrolls the active channel
    case QEvent::Leave:
        // Leaving the chart clears the hover. Returning false still lets the chart see the Leave
        // event.
        hoverCurve(-1, false);
        return false;
    default:
        return false;
    }
}

void TChartForm::closeEvent(QCloseEvent* e) {
    // Closing hides the channel, through the main window's channel action.
    e->ignore();
    emit closeRequested(set_.channel());
}

void TChartForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The queued refresh lets the markers and table follow the new size through the afterReplot
    // handler.
    plot_->replot(QCustomPlot::rpQueuedRefresh);
}

} // namespace kestro
