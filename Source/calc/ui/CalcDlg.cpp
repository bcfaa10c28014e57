/*
 * Builds and drives the concentration dialog. The constructor lays out the tool bar, the options,
 * the parameter buttons, the result grid, the alert, the quality panel and the hidden
 * control-check panel. Each user change goes to CalcDlgModel, and refreshView then copies the
 * model's whole state back into the widgets; updating_ stays set for that copy so the signals it
 * fires do not reach the model again. bindChannels hands the model fresh peaks of the experiment's
 * three channels before every formShow, recalcIfVisible and followCurves. fitGrid sizes rows,
 * columns and the dialog's height from the model and the measured texts.
 */
#include "CalcDlg.h"

#include "PAddDlg.h"
#include "PSampleDlg.h"
#include "PStandDlg.h"
#include "QualityPanel.h"
#include "ResultCellPainter.h"
#include "archive/Experiment.h"
#include "calc/ChannelAdapter.h"
#include "calc/JournalEntries.h"
#include "calc/MethodsDatabase.h"
#include "common/FileIO.h"
#include "common/IniFile.h"
#include "quality/ui/ControlChartWindow.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestro {
namespace {

// QString::fromStdString reads the model's std::string texts as UTF-8.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The result table draws each cell as its printout does.
class ResultCellDelegate : public QStyledItemDelegate {
public:
    // Holds a reference, not a copy, so every paint reads the model's current state.
    ResultCellDelegate(const CalcDlgModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
        // Every cell, whatever its state, is drawn by PaintResultCell from the model's column and
        // row; the item texts of the table widget are never used.
        PaintResultCell(*p, model_, index.column(), index.row(), o.rect, o.palette, o.font, 0, true);
    }

private:
    const CalcDlgModel& model_;
};

} // namespace

// Stays on top yet is modeless, so the main window can still be used while the results stay in
// view.
TCalcDlg::TCalcDlg(Experiment& experiment, Prompts& prompts, CalcDlgOptions options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), experiment_(experiment), options_(options),
      model_(prompts), prompts_(prompts) {
    setObjectName("CalcDlg");
    setWindowTitle(tr("Расчёт массовой концентрации ионов в пробе"));
    setModal(false);

    auto* outer = new QVBoxLayout(this);
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("ToolBarCalc");
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* copy = toolBar_->addAction(tr("Копировать"));
    copy->setObjectName("CopyAction");
    copy->setToolTip(tr("Копировать в буфер обмена"));
    connect(copy, &QAction::triggered, this, &TCalcDlg::CopyAction);
    // Left unconnected here; printAction() hands it to whoever prints.
    PrintAction = toolBar_->addAction(tr("Печать"));
    PrintAction->setObjectName("PrintAction");
    PrintAction->setToolTip(tr("Распечатать результаты"));
    ToolButton_Check = toolBar_->addAction(tr("Поверка"));
    ToolButton_Check->setObjectName("ToolButton_Check");
    // Offered only when serviceView is set.
    ToolButton_Check->setVisible(options_.serviceView);
    connect(ToolButton_Check, &QAction::triggered, this, &TCalcDlg::ToolButton_CheckClick);
    qualityAction_ = toolBar_->addAction(tr("Неопределённость"));
    qualityAction_->setObjectName("QualityAction");
    qualityAction_->setToolTip(tr("Неопределённость, пределы, извлечение и журнал результатов"));
    // Checkable: its toggled signal drives showQualityPanel, and showQualityPanel keeps the check
    // in step when it is called directly.
    qualityAction_->setCheckable(true);
    connect(qualityAction_, &QAction::toggled, this, &TCalcDlg::showQualityPanel);
    outer->addWidget(toolBar_);

    auto* body = new QHBoxLayout;
    auto* left = new QWidget(this);
    left->setObjectName("LeftPanel");
    buildOptions(left);
    body->addWidget(left, 1);

    controlPanel_ = new QWidget(this);
    controlPanel_->setObjectName("ControlPanel");
    // The panel takes the extra width of the extended dialog less a 6-pixel gap: 734 − 579 − 6 =
    // 149 pixels.
    controlPanel_->setFixedWidth(kExtendedWidth - kWidth - 6);
    auto* cp = new QVBoxLayout(controlPanel_);
    cp->setContentsMargins(0, 0, 0, 0);
    auto* cl = new QLabel(tr("Концентрация эталонная"), controlPanel_);
    cl->setWordWrap(true);
    cp->addWidget(cl);
    Edit_C = new QDoubleSpinBox(controlPanel_);
    Edit_C->setObjectName("Edit_C");
    Edit_C->setDecimals(6);
    Edit_C->setRange(0, 1e9);
    Edit_C->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The C locale keeps '.' as the decimal point whatever the system locale is.
    Edit_C->setLocale(QLocale::c());
    cp->addWidget(Edit_C);
    M = new QPlainTextEdit(controlPanel_);
    M->setObjectName("M");
    M->setReadOnly(true);
    cp->addWidget(M, 1);
    // Hidden until setExtended shows it.
    controlPanel_->hide();
    body->addWidget(controlPanel_);
    outer->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close = new QPushButton(tr("Закрыть"), this);
    close->setObjectName("ButtonClose");
    // Without autoDefault, Enter pressed in the dialog does not close it.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(close);
    outer->addLayout(bottom);
    // Only a starting size: setExtended fixes the width and fitGrid sets the height.
    resize(kWidth, 400);
}

TCalcDlg::~TCalcDlg() = default;

// The radio ids 0 and 1 are the model's item indices; refreshView checks the button whose id
// equals itemIndex.
void TCalcDlg::buildOptions(QWidget* host) {
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    auto* options = new QHBoxLayout;

    rgStdBox = new QGroupBox(tr(" Расчёт по "), host);
    rgStdBox->setObjectName("rgStd");
    rgStd = new QButtonGroup(this);
    auto* sl = new QVBoxLayout(rgStdBox);
    int id = 0;
    // Id 0 is the standard, id 1 the addition.
    for (const char* item : {QT_TR_NOOP("стандарту"), QT_TR_NOOP("добавке")}) {
        auto* b = new QRadioButton(tr(item), rgStdBox);
        b->setObjectName(QString("rgStd%1").arg(id));
        rgStd->addButton(b, id++);
        sl->addWidget(b);
    }
    options->addWidget(rgStdBox);

    rgAreaBox = new QGroupBox(tr(" Рачёт по "), host);
    rgAreaBox->setObjectName("rgArea");
    rgArea = new QButtonGroup(this);
    auto* al = new QVBoxLayout(rgAreaBox);
    id = 0;
    for (const char* item : {QT_TR_NOOP("высоте пика"), QT_TR_NOOP("площади под кривой")}) {
        auto* b = new QRadioButton(tr(item), rgAreaBox);
        b->setObjectName(QString("rgArea%1").arg(id));
        rgArea->addButton(b, id++);
        al->addWidget(b);
    }
    options->addWidget(rgAreaBox);

    auto* checks = new QVBoxLayout;
    cbFone = new QCheckBox(tr("Учет фона"), host);
    cbFone->setObjectName("cbFone");
    cbAverage = new QCheckBox(tr("Расчет по \"средним\""), host);
    cbAverage->setObjectName("cbAverage");
    checks->addWidget(cbFone);
    checks->addWidget(cbAverage);
    checks->addStretch();
    options->addLayout(checks);

    auto* params = new QGroupBox(tr(" Параметры "), host);
    params->setObjectName("GroupParams");
    auto* pl = new QHBoxLayout(params);
    // The buttons appear as sample, addition, standard, tagged with the kinds 2, 3 and 1;
    // paramButtons_ keeps them in that display order, and ButtonPrClick maps a tag back to its
    // index.
    const std::array<std::pair<const char*, int>, 3> buttons = {
        {{QT_TR_NOOP("Пробы"), 2}, {QT_TR_NOOP("Добавки"), 3}, {QT_TR_NOOP("Стандарта"), 1}}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* b = new QPushButton(tr(buttons[i].first), params);
        b->setObjectName(QString("ButtonPr%1").arg(buttons[i].second));
        b->setAutoDefault(false);
        const int tag = buttons[i].second;
        connect(b, &QPushButton::clicked, this, [this, tag] { ButtonPrClick(tag); });
        pl->addWidget(b);
        paramButtons_[i] = b;
    }
    v->addLayout(options);
    v->addWidget(params);

    auto* objects = new QHBoxLayout;
    objects->addWidget(new QLabel(tr("Объект анализа"), host));
    cbObjects = new QComboBox(host);
    cbObjects->setObjectName("cbObjects");
    cbObjects->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Wide enough for 24 characters, so long object names do not make the combo box stretch the
    // layout.
    cbObjects->setMinimumContentsLength(24);
    objects->addWidget(cbObjects, 1);
    v->addLayout(objects);

    unitsLabel_ = new QLabel(host);
    unitsLabel_->setObjectName("LabelUnits");
    unitsLabel_->setTextFormat(Qt::RichText);
    v->addWidget(unitsLabel_);

    sgResults = new QTableWidget(host);
    sgResults->setObjectName("sgResults");
    sgResults->setColumnCount(CalcDlgModel::kCols);
    sgResults->horizontalHeader()->hide();
    sgResults->verticalHeader()->hide();
    sgResults->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    sgResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgResults->setSelectionMode(QAbstractItemView::NoSelection);
    sgResults->setShowGrid(false);
    sgResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate is parented to the grid, which owns it.
    sgResults->setItemDelegate(new ResultCellDelegate(model_, sgResults));
    // The viewport filter sees mouse presses and wheel turns, the grid filter sees key releases;
    // eventFilter handles both.
    sgResults->viewport()->installEventFilter(this);
    sgResults->installEventFilter(this);
    v->addWidget(sgResults);

    PanelAlert = new QLabel(tr("Выход за пределы диапазона измерения для данного элемента"), host);
    PanelAlert->setObjectName("PanelAlert");
    PanelAlert->setStyleSheet("QLabel { color: #800000; border: 1px solid #800000; padding: 4px; }");
    PanelAlert->setAlignment(Qt::AlignCenter);
    // Shown only when the model reports a value out of range, in refreshView.
    PanelAlert->hide();
    v->addWidget(PanelAlert);

    quality_ = new QualityPanel(model_, host);
    quality_->hide();
    v->addWidget(quality_);
    connect(quality_, &QualityPanel::acceptRequested, this, &TCalcDlg::acceptIntoJournal);
    connect(quality_, &QualityPanel::chartRequested, this, &TCalcDlg::showControlChart);
    // The panel's height changes the room the grid and the dialog need, so the layout is fitted
    // again.
    connect(quality_, &QualityPanel::heightChanged, this, &TCalcDlg::fitGrid);
    v->addStretch();

    // Each handler does nothing while refreshView is setting the widgets, so only user changes
    // reach the model.
    connect(rgStd, &QButtonGroup::idClicked, this, [this](int item) {
        if (updating_) return;
        model_.setStd(item);
        afterChange();
    });
    connect(rgArea, &QButtonGroup::idClicked, this, [this](int item) {
        if (updating_) return;
        model_.setArea(item);
        afterChange();
    });
    connect(cbFone, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_) return;
        model_.setFone(on);
        afterChange();
    });
    connect(cbAverage, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_) return;
        model_.setAverage(on);
        afterChange();
    });
    connect(cbObjects, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A negative index comes when the combo box is emptied.
        if (updating_ || index < 0) return;
        model_.cbObjectsChange(index);
        afterChange();
    });
}

void TCalcDlg::openTable(const std::filesystem::path& archiveFolder) {
    MethodsDbLoad load = LoadMethodsDb(archiveFolder);
    // The load error is passed on with whatever table was read; the model decides what to do with
    // it.
    model_.setTable(std::move(load.table), std::move(load.error));
}

void TCalcDlg::openQuality(const std::filesystem::path& progDir) {
    qualityProblems_.clear();
    std::string unreadable;
    // IniFile::load fills `unreadable` when the file cannot be used, and the defaults are used
    // then.
    const IniFile settings = IniFile::load(progDir / kSettingsFileName, unreadable,
                                           "the default tolerances and uncertainty settings are used");
    if (!unreadable.empty()) qualityProblems_.push_back(unreadable);
    // Every problem met while reading is gathered, to be told once at the next formShow.
    model_.setQualitySettings(UncertaintySettings::read(settings, &qualityProblems_),
                              ControlSamples::load(progDir / ControlSamples::kFileName, &qualityProblems_));
    // Until this is set, journal_ is empty and acceptIntoJournal refuses.
    journal_ = progDir / kJournalFileName;
}

void TCalcDlg::showQualityPanel(bool shown) {
    // setChecked emits toggled, which re-enters with the same value; the state then already
    // matches, so the re-entry goes no deeper.
    if (qualityAction_->isChecked() != shown) qualityAction_->setChecked(shown); // comes back here
    quality_->setVisible(shown);
    if (shown) quality_->refresh();
    fitGrid();
}

bool TCalcDlg::qualityPanelShown() const {
    return !quality_->isHidden();
}

// Gives false without a message when there is no journal path or no rows were written; a thrown
// error is shown both in the panel and as an error prompt.
bool TCalcDlg::acceptIntoJournal(const QString& comment) {
    if (journal_.empty()) return false;
    try {
        const auto rows = AppendToJournal(
            journal_, JournalEntriesOf(model_, comment.trimmed().toStdString(), experiment_.ArchiveName()));
        if (rows.empty()) return false;
        quality_->showAccepted(rows.front().seq, rows.back().seq);
        // An open chart is reloaded so it includes the rows just appended.
        if (chart_ && chart_->isVisible()) chart_->reload();
        return true;
    } catch (const std::exception& e) {
        quality_->showJournalProblem(QString::fromStdString(e.what()));
        prompts_.tell(tr("Журнал результатов").toStdString(),
                      tr("Результаты не внесены в журнал:\n%1").arg(QString::fromStdString(e.what())).toStdString(),
                      PromptIcon::Error);
        return false;
    }
}

void TCalcDlg::showControlChart(int slot) {
    // Made on the first request, under this dialog's parent, and kept for later requests.
    if (!chart_) chart_ = new ControlChartWindow(journal_, prompts_, parentWidget());
    // A slot of −1 or below keeps the chart's own choice and only reloads the journal.
    if (slot >= 0)
        chart_->showFor(model_.elementName(slot), model_.objectText());
    else
        chart_->reload();
    chart_->show();
    chart_->raise();
    chart_->activateWindow();
}

void TCalcDlg::setParamDialogs(TPSampleDlg* sample, TPAddDlg* addition, TPStandDlg* standard) {
    sampleDlg_ = sample;
    addDlg_ = addition;
    standDlg_ = standard;
    // The addition dialog reads the average choice through this callback each time it asks, so it
    // always sees the model's current value.
    if (addDlg_) addDlg_->setUseMeanCurve([this] { return model_.cbAverage.checked; });
}

void TCalcDlg::addProtocolAction(QAction* action) {
    if (!action) return;
    const QList<QAction*> existing = toolBar_->actions();
    // The action becomes the leftmost one; on an empty tool bar a null "before" appends it.
    toolBar_->insertAction(existing.isEmpty() ? nullptr : existing.first(), action);
}

// The experiment numbers channels 1 to 3, the model 0 to 2. peaks_ is a member, so the pointers
// given to the model stay valid after this returns.
void TCalcDlg::bindChannels() {
    std::array<CalcChannel, 3> ch;
    for (int c = 0; c < 3; ++c) {
        ChannelSet& set = experiment_.channel(c + 1);
        peaks_[static_cast<std::size_t>(c)] = PeaksOf(set);
        ch[static_cast<std::size_t>(c)] = {&set.data, &peaks_[static_cast<std::size_t>(c)],
                                           VisibleMarkers(set), minimised_ ? minimised_(c + 1) : false};
    }
    // currentChannel is 1-based, the model's index 0-based.
    model_.bind(&experiment_.method().CurMethod, ch, experiment_.currentChannel - 1);
}

void TCalcDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous shows, such as a restore by the window system, keep the current results; only a
    // show requested by the program runs formShow.
    if (!e->spontaneous()) formShow();
}

void TCalcDlg::formShow() {
    // The channels are bound before the model's formShow, which calculates from them.
    bindChannels();
    model_.formShow();
    if (!qualityProblems_.empty()) {
        std::string text;
        for (const auto& p : qualityProblems_)
            text += (text.empty() ? "" : "\n") + p;
        qualityProblems_.clear(); // told once
        prompts_.tell(tr("Внимание").toStdString(), text, PromptIcon::Warning);
    }
    setExtended(options_.controlCheckView);
    refreshView();
    fillControlCheck();
}

void TCalcDlg::recalcIfVisible() {
    if (!isVisible()) return;
    bindChannels();
    model_.recalc();
    refreshView();
}

void TCalcDlg::followCurves() {
    if (!isVisible()) return;
    bindChannels();
    model_.recalcFollowing();
    refreshView();
}

void TCalcDlg::afterChange() {
    refreshView();
}

// The width is fixed: 734 pixels with the control-check panel, 579 without it.
void TCalcDlg::setExtended(bool on) {
    controlPanel_->setVisible(on);
    setFixedWidth(on ? kExtendedWidth : kWidth);
}

bool TCalcDlg::controlPanelShown() const {
    return !controlPanel_->isHidden();
}

void TCalcDlg::refreshView() {
    updating_ = true;
    auto setRadio = [](QButtonGroup* g, QGroupBox* box, const CalcRadio& r) {
        // An exclusive group will not let the checked button be unchecked, so exclusivity is
        // lifted while the buttons are set; with an itemIndex that matches no id, all of them end
        // up unchecked.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons())
            b->setChecked(g->id(b) == r.itemIndex);
        g->setExclusive(true);
        box->setEnabled(r.enabled);
    };
    setRadio(rgStd, rgStdBox, model_.rgStd);
    setRadio(rgArea, rgAreaBox, model_.rgArea);
    cbFone->setChecked(model_.cbFone.checked);
    cbFone->setEnabled(model_.cbFone.enabled);
    cbAverage->setChecked(model_.cbAverage.checked);
    cbAverage->setEnabled(model_.cbAverage.enabled);
    // Index 1 is the addition button and index 2 the standard; the sample button is never disabled
    // here.
    paramButtons_[1]->setEnabled(model_.btnAddEnabled);
    paramButtons_[2]->setEnabled(model_.btnStdEnabled);

    QStringList items;
    for (const auto& o : model_.objectItems)
        items << Q(o);
    QStringList shown;
    for (int i = 0; i < cbObjects->count(); ++i)
        shown << cbObjects->itemText(i);
    // The list is rebuilt only when its texts differ, so an open popup and the current item are
    // not reset for nothing.
    if (items != shown) {
        cbObjects->clear();
        cbObjects->addItems(items);
    }
    cbObjects->setCurrentIndex(model_.objectIndex);

    // The volume unit with its raised "3".
    QString unit = Q(Tr(model_.units.unit.c_str())).toHtmlEscaped();
    if (model_.units.raised3) unit += "<sup>3</sup>";
    unitsLabel_->setText(Q(Tr(model_.units.label.c_str())).toHtmlEscaped() + unit);

    sgResults->setRowCount(model_.rowCount());
    if (!quality_->isHidden()) quality_->refresh();
    fitGrid();
    sgResults->viewport()->update();
    // The alert follows the model on every refresh.
    PanelAlert->setVisible(model_.alertPanelVisible());
    updating_ = false;
}

std::array<int, CalcDlgModel::kCols> TCalcDlg::columnNeeds() const {
    // As the cells are drawn: 10-point text, the headers and the element names centred with a
    // margin, the channel results 23 pixels in, the limit and the result 8 pixels in with room for
    // the alert image after the result.
    QFont f = sgResults->font();
    // Each text is measured in both the regular and the italic face and the wider width is kept,
    // since a cell may be drawn in either.
    f.setPointSize(10);
    QFont italic = f;
    italic.setItalic(true);
    const QFontMetrics fm(f), fmItalic(italic);
    // Splits on CRLF, CR or LF, so each line of a multi-line cell is measured on its own.
    static const QRegularExpression kLineBreak("\r\n|\r|\n");
    std::array<int, CalcDlgModel::kCols> need{};
    for (int row = 0; row < model_.rowCount(); ++row)
        for (int col = 0; col < CalcDlgModel::kCols; ++col) {
            int text = 0;
            for (const QString& line : Q(model_.shownCell(col, row)).trimmed().split(kLineBreak)) {
                const QString t = line.trimmed();
                text = std::max(text, std::max(fm.horizontalAdvance(t), fmItalic.horizontalAdvance(t)));
            }
            // Header row and first column: 16 pixels; columns 1 to 3: 31; column 4: 16; later
            // columns: 36. For example, a 40-pixel text in column 2 needs 71.
            const int pad = row == 0 || col == 0 ? 2 * 8 : col <= 3 ? 23 + 8 : col == 4 ? 2 * 8 : 8 + 28;
            need[static_cast<std::size_t>(col)] = std::max(need[static_cast<std::size_t>(col)], text + pad);
        }
    return need;
}

void TCalcDlg::fitGrid() {
    // The header row is 50 pixels tall and every other row 24.
    sgResults->setRowHeight(0, 50);
    for (int r = 1; r < sgResults->rowCount(); ++r)
        sgResults->setRowHeight(r, kDefaultRowHeight);
    const int gridHeight = ResultGridHeight(kDefaultRowHeight, model_.Ne);
    sgResults->setFixedHeight(gridHeight + 2 * sgResults->frameWidth());
    // The dialog's width unless the texts need more (the limit column with a long result): then
    // the grid, and the dialog with it, grows so that nothing is cut.
    const auto need = columnNeeds();
    int needed = 8; // what the shared widths leave unused
    for (int c = 0; c < CalcDlgModel::kCols; ++c)
        if (c != 4 || model_.objectChosen()) needed += need[static_cast<std::size_t>(c)];
    // The width floor is the dialog's width less its side margins: with 9-pixel margins, 579 − 18
    // = 561 unless the texts need more.
    const int W = std::max(kWidth - 2 * layout()->contentsMargins().left(), needed + 2 * sgResults->frameWidth());
    sgResults->setFixedWidth(W);
    const auto widths = ResultColumnWidths(W - 2 * sgResults->frameWidth(), model_.objectChosen(), need);
    for (int c = 0; c < CalcDlgModel::kCols; ++c) {
        // A width of 0 from ResultColumnWidths hides the column.
        sgResults->setColumnHidden(c, widths[static_cast<std::size_t>(c)] == 0);
        if (widths[static_cast<std::size_t>(c)] > 0)
            sgResults->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    }
    // A panel shown, hidden or refilled changes what the dialog needs: inner layouts first.
    for (QWidget* w : {static_cast<QWidget*>(quality_), sgResults->parentWidget()}) {
        // Inner layouts are settled first so that the outer layout works from their new sizes.
        w->layout()->invalidate();
        w->layout()->activate();
    }
    layout()->invalidate();
    layout()->activate();
    // The grid's top as laid out at the smallest height: a taller dialog would spread the rows
    // above the grid.
    resize(width(), minimumSizeHint().height());
    layout()->activate();
    const int top = sgResults->mapTo(this, QPoint(0, 0)).y();
    // The final height is what ResultDialogHeight gives for the grid's top and height, but never
    // less than the minimum size hint.
    resize(width(), std::max(minimumSizeHint().height(), ResultDialogHeight(top, gridHeight)));
}

void TCalcDlg::fillControlCheck() {
    M->clear();
    const ControlCheckResult& r = model_.check;
    // A value of 0 or less leaves the value already in the spin box.
    if (r.Ck > 0) Edit_C->setValue(r.Ck);
    for (const auto& line : r.memo)
        M->appendPlainText(Q(line));
}

void TCalcDlg::ToolButton_CheckClick() {
    // The panel is shown before the check is run, so its results are visible.
    setExtended(true);
    model_.controlCheck();
    fillControlCheck();
}

void TCalcDlg::CopyAction() {
    QApplication::clipboard()->setText(Q(model_.copyAsText()));
}

void TCalcDlg::ButtonPrClick(int tag) {
    // Tag 2 is the sample and 3 the addition; any other tag falls to the standard. The chosen
    // dialog may be null if setParamDialogs was not given one.
    TParamsDlg* dlg = tag == 2   ? static_cast<TParamsDlg*>(sampleDlg_)
                      : tag == 3 ? static_cast<TParamsDlg*>(addDlg_)
                                 : static_cast<TParamsDlg*>(standDlg_);
    if (!dlg) return;
    // Right-aligned with this dialog, just below the clicked button.
    QPushButton* button = paramButtons_[tag == 2 ? 0 : tag == 3 ? 1 : 2];
    // Above this stay-on-top window while it is open from here.
    dlg->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The right edge lines up with this dialog's right edge, the top with the bottom of the button
    // in screen coordinates.
    dlg->placeRightAligned(pos().x() + width(), button->mapToGlobal(QPoint(0, button->height())).y());
    dlg->exec();
    dlg->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // A change to the sample parameters goes to the model with the current channel's Dim text; the
    // other two dialogs only lead to a recalculation.
    if (tag == 2) {
        model_.sampleParamsChanged(experiment_.channel(experiment_.currentChannel).data.Dim.str());
    } else {
        model_.recalc();
    }
    refreshView();
}

bool TCalcDlg::eventFilter(QObject* watched, QEvent* event) {
    // Presses on the grid never reach the table widget: the result is true even outside a cell, so
    // the grid never selects or scrolls on a click.
    if (watched == sgResults->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        const QModelIndex idx = sgResults->indexAt(m->position().toPoint());
        if (idx.isValid()) {
            // The model is told whether the left button was pressed, and refreshView then shows
            // its answer.
            model_.mouseDown(idx.column(), idx.row(), m->button() == Qt::LeftButton);
            refreshView();
        }
        return true;
    }
    // After a key release or a wheel turn the current cell goes back to row 1, keeping the current
    // column, or column 0 when there is none.
    if ((watched == sgResults && event->type() == QEvent::KeyRelease) ||
        (watched == sgResults->viewport() && event->type() == QEvent::Wheel)) {
        // The grid's current row goes back to the first element.
        sgResults->setCurrentCell(1, std::max(0, sgResults->currentColumn()));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestro
