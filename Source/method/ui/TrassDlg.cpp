/*
 * Lets the user edit a measurement method in a modal dialog with three tabs (general settings,
 * preparatory stages, sweep), keeping all values in `model_` rather than in the widgets. The
 * build*Page methods create the widgets into `c_`, and then `wire()` connects their signals so
 * that user edits are written into the model. The render methods push the model back into the
 * widgets with `rendering_` set, so the signals they cause are not written back. Row and slot
 * buttons, "Ок" and technique changes first close any open cell editor so the typed text reaches
 * the model. "Ок" then asks the model to check everything and either closes the dialog or points
 * at the failing field.
 */
#include "TrassDlg.h"

#include "EditorTable.h"
#include "WaveformPicture.h"
#include "method/MethodRanges.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestro {
namespace {

// Converts model text, which is kept as std::string, into Qt text for the widgets.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The picture of a slot button: a green lamp for a slot in use, a grey ring for one that is not.
QIcon SlotIcon(bool active) {
    // A transparent 14×14 pixmap; the 10×10 circle drawn at offset 2 leaves room on each side for
    // the pen.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (active) {
        p.setPen(QPen(QColor(0x1E, 0x6E, 0x30), 1));
        p.setBrush(QColor(0x3C, 0xC0, 0x5A));
    } else {
        p.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 1.5));
        p.setBrush(Qt::NoBrush);
    }
    p.drawEllipse(QRectF(2, 2, 10, 10));
    return QIcon(pm);
}

// Every spin box takes its limits from an IntRange in MethodRanges, so the widget itself never
// lets a value outside lo..hi be entered.
QSpinBox* Spin(QWidget* parent, const char* name, IntRange r, int step = 1) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(r.lo, r.hi);
    s->setSingleStep(step);
    return s;
}

// The height of a grid that shows all its rows and no more.
void FitRows(EditorTable* t) {
    // The header counts only while it is shown (the sweep grid hides it), and the frame counts
    // twice, for top and bottom. Example: a 20 px header, a 1 px frame and three 30 px rows give
    // 20 + 2 + 90 = 112.
    int h = (t->horizontalHeader()->isHidden() ? 0 : t->horizontalHeader()->height()) + 2 * t->frameWidth();
    for (int r = 0; r < t->rowCount(); ++r)
        h += t->rowHeight(r);
    t->setFixedHeight(h);
}

} // namespace

// The pages must exist before `wire()` connects to their widgets, and `model_.fill()` must run
// before `render()` so that the first showing has data.
TTrassDlg::TTrassDlg(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName("TTrassDlg");
    setWindowTitle(tr("Текущий метод анализа"));
    setModal(true);

    auto* lay = new QVBoxLayout(this);
    c_.pages = new QTabWidget(this);
    c_.pages->setObjectName("PageControl");
    c_.pages->addTab(buildGeneralPage(), tr("Общие"));
    c_.pages->addTab(buildStagePage(), tr("Подготовительные этапы"));
    c_.pages->addTab(buildSweepPage(), tr("Развертка"));
    lay->addWidget(c_.pages);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    c_.ok = new QPushButton(tr("Ок"), this);
    c_.ok->setObjectName("OKBtn");
    c_.ok->setDefault(true);
    c_.cancel = new QPushButton(tr("Отмена"), this);
    c_.cancel->setObjectName("CancelBtn");
    buttons->addWidget(c_.ok);
    buttons->addWidget(c_.cancel);
    lay->addLayout(buttons);
    connect(c_.ok, &QPushButton::clicked, this, &TTrassDlg::accept);
    connect(c_.cancel, &QPushButton::clicked, this, &TTrassDlg::reject);

    wire();
    model_.fill();
    render();
    resize(700, 470);
}

TTrassDlg::~TTrassDlg() = default;

QWidget* TTrassDlg::buildGeneralPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* range = new QGroupBox(tr("Диапазон тока, мкА"), page);
    auto* rangeLay = new QHBoxLayout(range);
    // Button ids equal their index, so the clicked id is stored as-is in measScale and `render()`
    // indexes `c_.range` with it; measScale must therefore be 0 or 1.
    rangeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        c_.range[i] = new QToolButton(range);
        c_.range[i]->setObjectName(i == 0 ? "RangeLow" : "RangeHigh");
        c_.range[i]->setCheckable(true);
        c_.range[i]->setMinimumWidth(56);
        rangeGroup_->addButton(c_.range[i], i);
        rangeLay->addWidget(c_.range[i]);
    }
    auto* form = new QGridLayout;
    int row = 0;
    // Puts each caption in column 0 and its widget in column 1 of the next row; `row` is shared
    // with the direct addWidget calls below.
    auto add = [form, &row, page](const QString& caption, QWidget* w) {
        form->addWidget(new QLabel(caption, page), row, 0);
        form->addWidget(w, row++, 1);
    };
    c_.ti = Spin(page, "SpinTi", ranges::Ti);
    add(tr("Интегрирование [мс]"), c_.ti);
    c_.rep = Spin(page, "SpinRep", ranges::Rep);
    add(tr("Повторов в серии"), c_.rep);
    c_.electrodes[0] = new QRadioButton(tr("2 электрода"), page);
    c_.electrodes[1] = new QRadioButton(tr("3 электрода"), page);
    c_.electrodes[0]->setObjectName("Aux2");
    c_.electrodes[1]->setObjectName("Aux3");
    auto* electrodes = new QWidget(page);
    auto* el = new QHBoxLayout(electrodes);
    el->setContentsMargins(0, 0, 0, 0);
    el->addWidget(c_.electrodes[0]);
    el->addWidget(c_.electrodes[1]);
    // The electrode choice spans both columns, so the row counter is advanced by hand here.
    form->addWidget(electrodes, row++, 0, 1, 2);
    c_.washE = new QLineEdit(page);
    c_.washE->setObjectName("EditWashE");
    add(tr("Потенциал отмывки, В"), c_.washE);
    // The wash time moves by kWashTimeStep per arrow press instead of 1.
    c_.washTime = Spin(page, "SpinWashTime", ranges::WashTime, ranges::kWashTimeStep);
    add(tr("Время отмывки, сек"), c_.washTime);
    c_.washVibr = Spin(page, "SpinWashVibr", ranges::WashVibr);
    add(tr("Вибрация (0-9)"), c_.washVibr);

    auto* left = new QVBoxLayout;
    left->addWidget(range);
    left->addLayout(form);
    left->addStretch();
    grid->addLayout(left, 0, 0, 2, 1);

    auto* filter = new QGroupBox(tr("Степень фильтрации"), page);
    auto* filterLay = new QHBoxLayout(filter);
    filterGroup_ = new QButtonGroup(this);
    // Filter button i has id i and shows the digit i, so filterOrder runs from 0 to 4 and is used
    // both as the id and as the index in `render()`.
    for (int i = 0; i < 5; ++i) {
        c_.filter[i] = new QToolButton(filter);
        c_.filter[i]->setObjectName(QString("Filter%1").arg(i));
        c_.filter[i]->setText(QString::number(i));
        c_.filter[i]->setCheckable(true);
        c_.filter[i]->setMinimumWidth(26);
        filterGroup_->addButton(c_.filter[i], i);
        filterLay->addWidget(c_.filter[i]);
    }
    c_.derivative = new QCheckBox(tr("Дифференцирование"), page);
    c_.derivative->setObjectName("CheckDeriv");
    c_.smoothing = new QCheckBox(tr("Сглаживание"), page);
    c_.smoothing->setObjectName("CheckLSM");
    c_.invert = new QCheckBox(tr("Инверсия"), page);
    c_.invert->setObjectName("CheckInvert");
    auto* gas = new QGroupBox(tr("Подача газа"), page);
    auto* gasLay = new QVBoxLayout(gas);
    gasGroup_ = new QButtonGroup(this);
    // Gas ids 0..2 go to `setGasMode()` and come back through `c_.gas[g.gasMode]`, so the three
    // arrays must stay in the same order.
    const QString gasNames[] = {tr(" Азот"), tr(" Озон"), tr(" Нет")};
    const char* gasObjects[] = {"GasN2", "GasO3", "GasNone"};
    for (int i = 0; i < 3; ++i) {
        c_.gas[i] = new QRadioButton(gasNames[i], gas);
        c_.gas[i]->setObjectName(gasObjects[i]);
        gasGroup_->addButton(c_.gas[i], i);
        gasLay->addWidget(c_.gas[i]);
    }
    auto* middle = new QVBoxLayout;
    middle->addWidget(filter);
    middle->addWidget(c_.derivative);
    middle->addWidget(c_.smoothing);
    middle->addWidget(c_.invert);
    middle->addWidget(gas);
    middle->addStretch();
    grid->addLayout(middle, 0, 1, 2, 1);

    // Column 0 holds the element name and column 1 its potential; the key filter and the
    // itemChanged handler both depend on that numbering.
    c_.elements = new EditorTable(2, page);
    c_.elements->setObjectName("GridElements");
    c_.elements->setHorizontalHeaderLabels({tr("  Элемент"), tr("  Потенциал (В)")});
    c_.elements->setColumnWidth(0, 80);
    c_.elements->setColumnWidth(1, 110);
    c_.elements->setMinimumWidth(200);
    c_.addElement = new QPushButton(tr("Добавить"), page);
    c_.addElement->setObjectName("ButtonAddElement");
    c_.deleteElement = new QPushButton(tr("Удалить"), page);
    c_.deleteElement->setObjectName("ButtonDelElement");
    auto* right = new QVBoxLayout;
    right->addWidget(c_.elements);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(c_.addElement);
    rowButtons->addWidget(c_.deleteElement);
    right->addLayout(rowButtons);
    grid->addLayout(right, 0, 2, 2, 1);
    return page;
}

QWidget* TTrassDlg::buildStagePage() {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    c_.stages = new EditorTable(kStageColumns, page);
    c_.stages->setObjectName("GridEtaps");
    c_.stages->setHorizontalHeaderLabels({QString(), tr("  Этап"), tr(" E1 [В]"), tr(" E2 [В]"), tr(" T [с]"),
                                          tr("УФ"), tr("Вибрация"), tr("<->"), tr("Газ")});
    // Nine widths, one for each of the nine header labels; both lists must follow the kStage*
    // column indices.
    const int widths[kStageColumns] = {26, 150, 70, 70, 56, 34, 70, 38, 40};
    for (int i = 0; i < kStageColumns; ++i)
        c_.stages->setColumnWidth(i, widths[i]);
    // The mode column shows an icon instead of its text, and the UV, vibration and gas columns
    // show ticks.
    c_.stages->setDrawing(kStageMode, EditorTable::Drawing::ModeIcon);
    for (int col : {kStageUV, kStageVibr, kStageGas})
        c_.stages->setDrawing(col, EditorTable::Drawing::Tick);
    lay->addWidget(c_.stages);
    auto* buttons = new QHBoxLayout;
    c_.addStage = new QPushButton(tr("Добавить"), page);
    c_.addStage->setObjectName("ButtonAddStage");
    c_.deleteStage = new QPushButton(tr("Удалить"), page);
    c_.deleteStage->setObjectName("ButtonDelStage");
    buttons->addWidget(c_.addStage);
    buttons->addWidget(c_.deleteStage);
    buttons->addStretch();
    lay->addLayout(buttons);

    // One menu serves every row: `showStageMenu()` stores the row in menuRow_ before the popup,
    // and the chosen action then applies its index (0..2) as the mode to that row.
    c_.stageMenu = new QMenu(this);
    c_.stageMenu->setObjectName("StageModeMenu");
    const QString items[] = {tr("Не выполнять"), tr("Выполнять всегда"), tr("Выполнить перед серией")};
    for (int mode = 0; mode < 3; ++mode)
        c_.stageMenu->addAction(items[mode], this, [this, mode] {
            model_.setStageMode(menuRow_, mode);
            renderStageCell(menuRow_, kStageMode);
        });
    return page;
}

QWidget* TTrassDlg::buildSweepPage() {
    auto* page = new QWidget;
    auto* lay = new QGridLayout(page);
    auto* slotRow = new QHBoxLayout;
    // The event filter lets `eventFilter()` see a mouse press on a slot button before the button
    // emits clicked.
    for (int i = 0; i < kSweepSlots; ++i) {
        auto* b = new QToolButton(page);
        b->setObjectName(QString("SlotButton%1").arg(i + 1));
        b->setText(QString("--<%1>--").arg(i + 1));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->installEventFilter(this);
        c_.slotButtons[i] = b;
        slotRow->addWidget(b);
    }
    slotRow->addStretch();
    lay->addLayout(slotRow, 0, 0, 1, 3);

    c_.techniques = new QListWidget(page);
    c_.techniques->setObjectName("ListTechnique");
    // The list row is the technique number passed to `chooseTechnique()`, so exactly five rows are
    // added in technique order.
    for (int t = 0; t < 5; ++t)
        c_.techniques->addItem(QCoreApplication::translate("SweepLimits", TechniqueCaption(t)));
    c_.techniques->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c_.techniques->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The widest item plus both frames plus 8 px of width, and five row heights plus the frames of
    // height, show every technique with no scroll bars.
    c_.techniques->setFixedWidth(c_.techniques->sizeHintForColumn(0) + 2 * c_.techniques->frameWidth() + 8);
    c_.techniques->setFixedHeight(5 * c_.techniques->sizeHintForRow(0) + 2 * c_.techniques->frameWidth() + 2);
    lay->addWidget(c_.techniques, 1, 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    c_.sweep = new EditorTable(2, page);
    c_.sweep->setObjectName("GridSweep");
    c_.sweep->horizontalHeader()->hide();
    // The caption column is sized from the text width of this one caption plus 16 px of padding.
    const int captionWidth = c_.sweep->fontMetrics().horizontalAdvance(tr("Амплитуда импульса Ep [mV]")) + 16;
    c_.sweep->setColumnWidth(0, captionWidth);
    c_.sweep->setColumnWidth(1, 64);
    // The fixed width is the two columns plus both frames; with the scroll bars turned off,
    // nothing is hidden behind a bar.
    c_.sweep->setFixedWidth(captionWidth + 64 + 2 * c_.sweep->frameWidth());
    c_.sweep->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c_.sweep->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    middle->addWidget(c_.sweep);
    auto* pauseRow = new QHBoxLayout;
    pauseRow->addWidget(new QLabel(tr("Пауза после развертки [с]: "), page));
    c_.pause = Spin(page, "SpinPause", ranges::Pause);
    pauseRow->addWidget(c_.pause);
    pauseRow->addStretch();
    middle->addLayout(pauseRow);
    middle->addStretch();
    lay->addLayout(middle, 1, 1);

    c_.picture = new WaveformPicture(page);
    c_.picture->setObjectName("Picture");
    lay->addWidget(c_.picture, 2, 0, 1, 2);

    auto* bottom = new QHBoxLayout;
    c_.cyclic = new QCheckBox(tr("Обратный ход"), page);
    c_.cyclic->setObjectName("CheckCyclic");
    c_.sweepVibr = new QCheckBox(tr("Вибрация (0..9)"), page);
    c_.sweepVibr->setObjectName("CheckSweepVibr");
    c_.sweepVibrLevel = Spin(page, "SpinSweepVibr", ranges::SweepVibrLevel);
    bottom->addWidget(c_.cyclic);
    bottom->addSpacing(24);
    bottom->addWidget(c_.sweepVibr);
    bottom->addWidget(c_.sweepVibrLevel);
    bottom->addStretch();
    lay->addLayout(bottom, 3, 0, 1, 3);
    // Extra height goes to the waveform row and extra width goes to the empty third column.
    lay->setRowStretch(2, 1);
    lay->setColumnStretch(2, 1);
    return page;
}

void TTrassDlg::wire() {
    GeneralControls& g = model_.general;
    // Wraps a slot so that it does nothing while `rendering_` is set. Without this, `setValue()`
    // or setChecked calls made by `render()` would write values back into the model halfway
    // through a render.
    auto guarded = [this](auto fn) {
        return [this, fn](auto... args) {
            if (!rendering_) fn(args...);
        };
    };
    connect(rangeGroup_, &QButtonGroup::idClicked, this, guarded([&g](int id) { g.measScale = id; }));
    // The range captions are derived from the integration time, so they are recomputed whenever it
    // changes.
    connect(c_.ti, &QSpinBox::valueChanged, this, guarded([this, &g](int v) {
                g.ti = v;
                renderRangeCaptions();
            }));
    connect(c_.rep, &QSpinBox::valueChanged, this, guarded([&g](int v) { g.rep = v; }));
    // Only the 3-electrode button is connected: the two radio buttons share a parent, so choosing
    // "2 электрода" switches this one off and sets aux to 0.
    connect(c_.electrodes[1], &QRadioButton::toggled, this, guarded([&g](bool on) { g.aux = on ? 1 : 0; }));
    // textEdited is emitted only when the user types, not on `setText()` from `render()`.
    connect(c_.washE, &QLineEdit::textEdited, this,
            guarded([&g](const QString& t) { g.washE = t.toStdString(); }));
    connect(c_.washTime, &QSpinBox::valueChanged, this, guarded([this, &g](int v) {
                g.washTime = v;
                renderRangeCaptions();
            }));
    connect(c_.washVibr, &QSpinBox::valueChanged, this, guarded([this, &g](int v) {
                g.washVibr = v;
                renderRangeCaptions();
            }));
    connect(filterGroup_, &QButtonGroup::idClicked, this, guarded([&g](int id) { g.filterOrder = id; }));
    connect(c_.derivative, &QCheckBox::toggled, this, guarded([&g](bool on) { g.derivative = on; }));
    connect(c_.smoothing, &QCheckBox::toggled, this, guarded([&g](bool on) { g.smoothing = on; }));
    connect(c_.invert, &QCheckBox::toggled, this, guarded([&g](bool on) { g.invert = on; }));
    // The gas mode decides whether the stage grid shows its gas column, so the stage grid is
    // rendered again.
    connect(gasGroup_, &QButtonGroup::idClicked, this, guarded([this](int id) {
                model_.setGasMode(id);
                renderStages();
            }));
    connect(c_.cyclic, &QCheckBox::toggled, this, guarded([&g](bool on) { g.cyclic = on; }));
    connect(c_.sweepVibr, &QCheckBox::toggled, this, guarded([&g](bool on) { g.sweepVibrOn = on; }));
    connect(c_.sweepVibrLevel, &QSpinBox::valueChanged, this, guarded([&g](int v) { g.sweepVibrLevel = v; }));
    connect(c_.pause, &QSpinBox::valueChanged, this, guarded([this](int v) { model_.pause = v; }));

    // Elements
    c_.elements->keysFor = [](int, int column) {
        // Every cell can be typed into: the potential column takes potential characters and the
        // name column takes text.
        return column == 1 ? std::optional(grids::CellKeys::Potential) : std::optional(grids::CellKeys::Text);
    };
    // Names can always be typed; a potential can be typed only when the model allows it for that
    // row.
    c_.elements->typingAllowed = [this](int row, int column) {
        return column != 1 || model_.elementPotentialTypable(row);
    };
    connect(c_.elements, &QTableWidget::itemChanged, this, guarded([this](QTableWidgetItem* it) {
                auto& rows = model_.elements;
                // Items in rows that the model does not have are ignored instead of indexing past
                // the vector.
                if (it->row() >= static_cast<int>(rows.size())) return;
                ElementRow& r = rows[static_cast<std::size_t>(it->row())];
                (it->column() == 0 ? r.name : r.potential) = it->text().toStdString();
            }));
    connect(c_.addElement, &QPushButton::clicked, this, [this] {
        // The open editor is committed first, so its text is in the model before the rows are
        // changed and drawn again. Otherwise the re-render would discard the text.
        c_.elements->finishEditing();
        // `addElement()` returns the index of the new row, or a negative number when it refuses to
        // add one.
        int at = model_.addElement(c_.elements->currentRow());
        if (at < 0) return;
        renderElements();
        c_.elements->setCurrentCell(at, 0);
        c_.elements->setFocus();
        emit rowsChanged();
    });
    connect(c_.deleteElement, &QPushButton::clicked, this, [this] {
        c_.elements->finishEditing();
        // A false result means nothing was removed, so the grid and the listeners stay as they
        // are.
        if (!model_.deleteElement(c_.elements->currentRow())) return;
        renderElements();
        emit rowsChanged();
    });

    // Stages
    c_.stages->keysFor = [](int, int column) { return grids::StageColumnKeys(column); };
    // The editor's starting text comes from `StageEditText()` and can differ from the shown cell
    // text, as the "нет" case shows.
    c_.stages->editText = [](int, int column, const QString& cell) {
        return Q(grids::StageEditText(column, cell.toStdString()));
    };
    connect(c_.stages, &QTableWidget::itemChanged, this, guarded([this](QTableWidgetItem* it) {
                // After the commit the cell is drawn again from the model, so the grid shows the
                // model's text rather than the raw text typed in.
                model_.commitStageCell(it->row(), it->column(), it->text().toStdString());
                renderStageCell(it->row(), it->column());
            }));
    // A click toggles only the mode column and the tick columns; this slot is not guarded because
    // clicks come only from the user.
    connect(c_.stages, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != kStageMode && !grids::IsTickColumn(column)) return;
        model_.clickStageCell(row, column);
        renderStageCell(row, column);
    });
    c_.stages->spacePressed = [this](int row, int column) {
        // Returning true tells the table that Space was taken, even though no tick is toggled
        // here.
        if (column == kStageGas) return true; // Space acts as Enter there
        if (!grids::IsTickColumn(column)) return false;
        model_.clickStageCell(row, column);
        renderStageCell(row, column);
        return true;
    };
    // A context menu is offered only on the mode column; other columns ignore the request.
    connect(c_.stages, &EditorTable::cellMenuRequested, this, [this](int row, int column, const QPoint& pos) {
        if (column == kStageMode) showStageMenu(row, pos);
    });
    connect(c_.addStage, &QPushButton::clicked, this, [this] {
        c_.stages->finishEditing();
        int at = model_.addStage(c_.stages->currentRow());
        if (at < 0) return;
        renderStages();
        // The new stage is selected on its name column.
        c_.stages->setCurrentCell(at, kStageName);
        emit rowsChanged();
    });
    connect(c_.deleteStage, &QPushButton::clicked, this, [this] {
        c_.stages->finishEditing();
        if (!model_.deleteStage(c_.stages->currentRow())) return;
        renderStages();
        emit rowsChanged();
    });

    // Sweep
    connect(c_.techniques, &QListWidget::currentRowChanged, this, guarded([this](int t) {
                c_.sweep->finishEditing();
                model_.chooseTechnique(t);
                renderSweep();
            }));
    connect(c_.sweep, &QTableWidget::itemChanged, this, guarded([this](QTableWidgetItem* it) {
                auto& values = model_.sweepValues;
                // Only column 1 holds values; column 0 holds the captions, which are not editable.
                if (it->column() == 1 && it->row() < static_cast<int>(values.size()))
                    values[static_cast<std::size_t>(it->row())] = it->text().toStdString();
            }));
    for (int i = 0; i < kSweepSlots; ++i)
        connect(c_.slotButtons[i], &QToolButton::clicked, this, [this, i] {
            c_.sweep->finishEditing();
            std::optional<EditorFailure> failure = model_.clickSlot(i);
            renderSlotButtons();
            renderSweep();
            if (failure) showFailure(*failure);
        });
}

// A left press on a slot other than the shown one calls `pressSlotButton()`; the sweep is redrawn
// only if the shown slot changed. The event is then passed on, so the button still emits clicked
// and `clickSlot()` also runs.
bool TTrassDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < kSweepSlots; ++i) {
            if (watched != c_.slotButtons[i] || mouse->button() != Qt::LeftButton) continue;
            // The press on a button that is not the shown slot's switches slots on or off.
            if (i != model_.shownSlot()) {
                c_.sweep->finishEditing();
                const int shown = model_.shownSlot();
                model_.pressSlotButton(i);
                renderSlotButtons();
                if (model_.shownSlot() != shown) renderSweep();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Loads a method, then fills the working copy and shows it.
void TTrassDlg::setMethod(const TMethodRec& m, const ExtraSettings& extra) {
    model_.setMethod(m, extra);
    model_.fill();
    render();
}

// Every showing refills from the model and clears filterChanged_, so a value left from an earlier
// "Ок" is not reported again.
void TTrassDlg::showEvent(QShowEvent* e) {
    // Every showing starts from the working copy.
    model_.fill();
    render();
    filterChanged_ = false;
    QDialog::showEvent(e);
}

// The model is always updated, but the cell is drawn only if that stage row exists in the grid.
void TTrassDlg::setStageLevel(int stage, int level) {
    model_.setStageLevel(stage, level);
    if (stage < c_.stages->rowCount()) renderStageCell(stage, kStageLevel);
}

void TTrassDlg::showStageMenu(int row, const QPoint& globalPos) {
    // Rows outside the grid are ignored, so menuRow_ always names an existing row when the menu
    // acts.
    if (row < 0 || row >= c_.stages->rowCount()) return;
    menuRow_ = row;
    c_.stageMenu->popup(globalPos);
}

// ---- showing the model ----

void TTrassDlg::render() {
    // The general controls are indexed directly by model values (measScale, aux, filterOrder,
    // gasMode), so each of them must be within its array.
    rendering_ = true;
    const GeneralControls& g = model_.general;
    c_.range[g.measScale]->setChecked(true);
    c_.ti->setValue(g.ti);
    c_.rep->setValue(g.rep);
    c_.electrodes[g.aux]->setChecked(true);
    c_.washE->setText(Q(g.washE));
    c_.washTime->setValue(g.washTime);
    c_.washVibr->setValue(g.washVibr);
    c_.filter[g.filterOrder]->setChecked(true);
    c_.derivative->setChecked(g.derivative);
    c_.smoothing->setChecked(g.smoothing);
    c_.invert->setChecked(g.invert);
    c_.gas[g.gasMode]->setChecked(true);
    c_.cyclic->setChecked(g.cyclic);
    c_.sweepVibr->setChecked(g.sweepVibrOn);
    c_.sweepVibrLevel->setValue(g.sweepVibrLevel);
    rendering_ = false;
    // The sub-renders clear the flag themselves or need no guard, so it is already cleared before
    // they run.
    renderRangeCaptions();
    renderElements();
    renderStages();
    renderSlotButtons();
    renderSweep();
}

void TTrassDlg::renderRangeCaptions() {
    // The captions are derived from the spin box's text, not from g.ti. When `RangeCaptions()`
    // returns nothing, the current captions stay.
    if (auto captions = MethodEditorModel::RangeCaptions(c_.ti->text().toStdString())) {
        c_.range[0]->setText(Q(captions->first));
        c_.range[1]->setText(Q(captions->second));
    }
}

void TTrassDlg::renderElements() {
    rendering_ = true;
    const auto& rows = model_.elements;
    // The row count and cells are written while `rendering_` is set, so the itemChanged signals
    // they cause are not written back into the rows.
    c_.elements->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        c_.elements->setCell(r, 0, Q(rows[static_cast<std::size_t>(r)].name), true);
        c_.elements->setCell(r, 1, Q(rows[static_cast<std::size_t>(r)].potential), true);
    }
    c_.addElement->setEnabled(model_.canAddElement());
    rendering_ = false;
}

void TTrassDlg::renderStages() {
    rendering_ = true;
    // Only the row count change is guarded here; each `renderStageCell()` sets and clears the flag
    // itself.
    c_.stages->setRowCount(static_cast<int>(model_.stages.size()));
    rendering_ = false;
    for (int r = 0; r < c_.stages->rowCount(); ++r)
        for (int col = 0; col < kStageColumns; ++col)
            renderStageCell(r, col);
    // The gas column is hidden while no gas is chosen.
    c_.stages->setColumnHidden(kStageGas, !model_.gasColumnVisible());
    c_.addStage->setEnabled(model_.canAddStage());
}

void TTrassDlg::renderStageCell(int row, int column) {
    if (row < 0 || row >= static_cast<int>(model_.stages.size())) return;
    rendering_ = true;
    // A cell is editable exactly when its column has a key set.
    const bool editable = grids::StageColumnKeys(column).has_value();
    c_.stages->setCell(row, column,
                       Q(model_.stages[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]),
                       editable);
    rendering_ = false;
}

void TTrassDlg::renderSlotButtons() {
    for (int i = 0; i < kSweepSlots; ++i) {
        QToolButton* b = c_.slotButtons[i];
        const bool active = model_.slotActive(i);
        b->setIcon(SlotIcon(active));
        // An inactive slot gets grey text, and an empty style sheet returns an active slot to the
        // normal look.
        b->setStyleSheet(active ? QString() : QString("color: gray;"));
        // Exactly the shown slot's button is checked.
        b->setChecked(i == model_.shownSlot());
    }
    c_.pause->setEnabled(model_.pauseEnabled());
}

void TTrassDlg::renderSweep() {
    rendering_ = true;
    const int t = model_.technique();
    // `setCurrentRow()` emits currentRowChanged, which the guard ignores because `rendering_` is
    // set.
    c_.techniques->setCurrentRow(t);
    const std::vector<const char*> captions = SweepRowCaptions(t);
    c_.sweep->setRowCount(static_cast<int>(captions.size()));
    for (int r = 0; r < static_cast<int>(captions.size()); ++r) {
        c_.sweep->setCell(
            r, 0, QCoreApplication::translate("SweepLimits", captions[static_cast<std::size_t>(r)]), false);
        // The caption cells take the window colour, so they look like labels rather than input
        // cells.
        c_.sweep->item(r, 0)->setBackground(palette().window());
        const auto& values = model_.sweepValues;
        c_.sweep->setCell(
            r, 1, r < static_cast<int>(values.size()) ? Q(values[static_cast<std::size_t>(r)]) : QString(),
            true);
    }
    // The height is refitted after the row count, which depends on the technique, has changed.
    FitRows(c_.sweep);
    c_.picture->setTechnique(t);
    c_.pause->setValue(model_.pause);
    c_.pause->setEnabled(model_.pauseEnabled());
    rendering_ = false;
}

// ---- "Ок" ----

void TTrassDlg::finishEditing() {
    // Commits the open editor of each of the three grids; the slot buttons and technique list rely
    // on the same per-grid call.
    c_.elements->finishEditing();
    c_.stages->finishEditing();
    c_.sweep->finishEditing();
}

void TTrassDlg::accept() {
    // Focus moves to "Ок" before the editors are finished and the model is checked.
    c_.ok->setFocus();
    finishEditing();
    // On failure the dialog stays open and shows the problem; only an accepted result closes it.
    MethodEditorModel::OkResult r = model_.ok();
    if (!r.accepted()) {
        showFailure(*r.failure);
        return;
    }
    // filterChanged_ is kept for the caller to read after the dialog closes.
    filterChanged_ = r.filterChanged;
    QDialog::accept();
}

void TTrassDlg::showFailure(const EditorFailure& f) {
    // The EditorPage value is used as the tab index, so it must follow the order in which the
    // constructor adds the tabs.
    c_.pages->setCurrentIndex(static_cast<int>(f.page));
    renderSlotButtons();
    renderSweep(); // a corrected scan rate, another slot shown
    // A sweep row selects its value cell and a General row selects its potential cell. A General
    // failure without a row falls back to the wash potential field.
    if (f.page == EditorPage::Sweep && f.row >= 0 && f.row < c_.sweep->rowCount()) {
        c_.sweep->setCurrentCell(f.row, 1);
        c_.sweep->setFocus();
    } else if (f.page == EditorPage::General && f.row >= 0 && f.row < c_.elements->rowCount()) {
        c_.elements->setCurrentCell(f.row, 1);
        c_.elements->setFocus();
    } else if (f.page == EditorPage::General) {
        c_.washE->setFocus();
    }
    // The template and each argument are translated in the failure's context, and each argument
    // fills the next %n through `arg()`. Example: "%1 in %2" with two arguments fills %1 and then
    // %2.
    QString text = QCoreApplication::translate(f.context, f.templateText.c_str());
    for (const std::string& a : f.args)
        text = text.arg(QCoreApplication::translate(f.context, a.c_str()));
    // An audible beep comes first, then the error prompt with the composed text.
    prompts_.beep();
    prompts_.tell(tr("Ошибка").toStdString(), text.toStdString(), PromptIcon::Error);
}

} // namespace kestro
