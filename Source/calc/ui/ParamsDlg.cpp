/*
 * Holds the base of the parameter dialogs. Each showing clears registrationConfirmed_ and calls
 * fillFromChannels, which asks the subclass to buildGrid, pushes grid_ into the QTableWidget, and
 * then runs afterFill and fitGeometry. Edits exist only as table text until pullTexts copies the
 * data cells back into grid_. storeAndClose checks every data cell, writes grid_ into the channels
 * and accepts. The copy buttons commit any open editor, then pull, copy and push, in that order.
 * placeRightAligned stores a point that showEvent and resizeEvent use to keep the right edge
 * fixed, and hideEvent forgets that point.
 */
#include "ParamsDlg.h"

#include "archive/Experiment.h"
#include "common/Prompts.h"
#include "curves/ChannelSet.h"
#include "method/MethodConstants.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kestro {
namespace {

// Drops every typed character the grids do not take. Keys that type nothing (arrows, F2) and the
// Tab keys that move between cells pass.
class KeyFilter : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the key. Each character of the typed text is checked with '.' as the
    // decimal separator, and one rejected character drops the whole key press. A key with empty
    // text skips the loop and passes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Tab and Backtab return before the character check, so cell navigation is never
            // filtered.
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
            for (char32_t ch : k->text().toUcs4())
                if (!GridKeyAccepted(ch, U'.')) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class FilteredDelegate : public QStyledItemDelegate {
public:
    FilteredDelegate(QObject* filter, QObject* parent) : QStyledItemDelegate(parent), filter_(filter) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                          const QModelIndex& i) const override {
        // The editor gets the same filter, so typing inside an open editor is filtered as well as
        // the key that opened it.
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (w) w->installEventFilter(filter_);
        return w;
    }

private:
    QObject* filter_;
};

// The minimum width of each data column. The label column keeps its content width.
constexpr int kDataColumnWidth = 80;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TParamsDlg::TParamsDlg(Experiment& experiment, Prompts& prompts, const QString& caption, QWidget* parent)
    : QDialog(parent), experiment_(experiment), prompts_(prompts) {
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    top_ = new QVBoxLayout;
    layout->addLayout(top_);

    Grid = new QTableWidget(this);
    Grid->setObjectName("Grid");
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With AnyKeyPressed, a key typed on a selected cell opens the editor, which is why the grid
    // itself also carries the filter.
    Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* filter = new KeyFilter(this);
    Grid->installEventFilter(filter);
    Grid->setItemDelegate(new FilteredDelegate(filter, Grid));
    layout->addWidget(Grid);

    buttons_ = new QHBoxLayout;
    ButtonAll = new QToolButton(this);
    ButtonAll->setObjectName("ButtonAll");
    ButtonAll->setText(tr("Всё как у канала A"));
    ButtonAll->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(ButtonAll);
    menu->setObjectName("ButtonAllMenu");
    // The menu actions copy from channels 2 and 3, and a click on the button itself copies from
    // channel 1.
    for (int tag : {2, 3}) {
        QAction* a = menu->addAction(tag == 2 ? "B" : "C");
        a->setObjectName(QString("ButtonAll%1").arg(tag));
        connect(a, &QAction::triggered, this, [this, tag] { copyFromChannel(tag); });
    }
    ButtonAll->setMenu(menu);
    connect(ButtonAll, &QToolButton::clicked, this, [this] { copyFromChannel(1); });
    buttons_->addWidget(ButtonAll);

    auto* lid = new QGroupBox(tr("Крышка"), this);
    lid->setObjectName("GroupLid");
    auto* lidLayout = new QHBoxLayout(lid);
    auto* up = new QPushButton(tr("Поднять"), lid);
    up->setObjectName("ButtonLidUp");
    auto* down = new QPushButton(tr("Опустить"), lid);
    down->setObjectName("ButtonLidDown");
    lidLayout->addWidget(up);
    lidLayout->addWidget(down);
    // The dialog only emits the lid commands and does nothing else with them.
    connect(up, &QPushButton::clicked, this, [this] { emit liftRequested(0xA0); });
    connect(down, &QPushButton::clicked, this, [this] { emit liftRequested(0xA2); });
    buttons_->addWidget(lid);
    buttons_->addStretch();

    auto* ok = new QPushButton(tr("Ок"), this);
    ok->setObjectName("Button_Ok");
    auto* start = new QPushButton(tr("Начать регистрацию"), this);
    start->setObjectName("sButton1");
    auto* cancel = new QPushButton(tr("Отмена"), this);
    cancel->setObjectName("ButtonCancel");
    // Autodefault is off so that none of these buttons becomes a default button that Enter would
    // press.
    ok->setAutoDefault(false);
    start->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { storeAndClose(false); });
    connect(start, &QPushButton::clicked, this, [this] { storeAndClose(true); });
    // Cancel neither pulls nor stores. The next showing rebuilds grid_ from the channels, so
    // unsaved edits are lost.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* right = new QVBoxLayout;
    right->addWidget(ok);
    right->addWidget(start);
    right->addWidget(cancel);
    buttons_->addLayout(right);
    layout->addLayout(buttons_);
}

std::array<ChannelCalcData*, 3> TParamsDlg::channelData() const {
    return {&experiment_.channel(1).data, &experiment_.channel(2).data, &experiment_.channel(3).data};
}

std::array<const ChannelCalcData*, 3> TParamsDlg::constChannelData() const {
    return {&experiment_.channel(1).data, &experiment_.channel(2).data, &experiment_.channel(3).data};
}

// Only channel 1's markers decide the rows, and the loop stops at the first invisible slot. For
// example, visible, visible, hidden, visible gives two names.
std::vector<std::string> TParamsDlg::elementNames() const {
    // The rows follow the visible markers in slot order; their captions are the element names.
    std::vector<std::string> names;
    const ChannelSet& set = experiment_.channel(1);
    const TMethodRec& m = experiment_.method().CurMethod;
    for (int i = 0; i < kPeakSlots; ++i) {
        if (!set.markers()[static_cast<std::size_t>(i)].Visible) break;
        names.push_back(m.Elements[static_cast<std::size_t>(i)].Name.str());
    }
    return names;
}

void TParamsDlg::showEvent(QShowEvent* e) {
    registrationConfirmed_ = false;
    fillFromChannels();
    // The dialog's width can still change after this, so resizeEvent repeats the same placement.
    if (alignRight_) move(alignRight_->x() - width(), alignRight_->y());
    QDialog::showEvent(e);
}

void TParamsDlg::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Right edges stay together while the dialog takes its final size.
    if (alignRight_) move(alignRight_->x() - width(), alignRight_->y());
}

void TParamsDlg::hideEvent(QHideEvent* e) {
    // Right alignment is one-shot: after a hide, the next showing keeps the current position
    // unless placeRightAligned is called again.
    alignRight_.reset();
    QDialog::hideEvent(e);
}

void TParamsDlg::fillFromChannels() {
    grid_ = buildGrid();
    pushTexts();
    afterFill();
    fitGeometry();
    // Row 0 is the header and column 0 holds the labels, so (1, 1) exists only when there is at
    // least one data row.
    if (grid_.rowCount() > 1) Grid->setCurrentCell(1, 1); // the first data cell, as the grid opens
}

void TParamsDlg::pushTexts() {
    // Every cell gets a new item. setItem replaces and deletes the previous one, so item pointers
    // held from an earlier push become invalid.
    Grid->setRowCount(grid_.rowCount());
    Grid->setColumnCount(grid_.colCount());
    const QBrush face = palette().brush(QPalette::Button);
    for (int r = 0; r < grid_.rowCount(); ++r)
        for (int c = 0; c < grid_.colCount(); ++c) {
            auto* item = new QTableWidgetItem(Q(grid_.cell(c, r)));
            if (r == 0 || c == 0) {
                // The header row and the label column are fixed, as the grid's fixed cells.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(face);
            }
            Grid->setItem(r, c, item);
        }
}

void TParamsDlg::pullTexts() {
    // Loops start at 1 because the header row and label column are not editable. A missing item
    // leaves grid_'s value unchanged.
    for (int r = 1; r < grid_.rowCount(); ++r)
        for (int c = 1; c < grid_.colCount(); ++c)
            if (const QTableWidgetItem* item = Grid->item(r, c))
                grid_.setCell(c, r, item->text().toStdString());
}

void TParamsDlg::fitGeometry() {
    // For example, a data column whose contents fit in 60 px is widened to 80, and one of 95 px
    // stays at 95.
    Grid->resizeColumnsToContents();
    int width = 0;
    for (int c = 0; c < Grid->columnCount(); ++c) {
        if (c > 0) Grid->setColumnWidth(c, std::max(Grid->columnWidth(c), kDataColumnWidth));
        width += Grid->columnWidth(c);
    }
    // The frame is counted on both sides of the grid.
    Grid->setFixedWidth(width + 2 * Grid->frameWidth());
    int height = 0;
    for (int r = 0; r < Grid->rowCount(); ++r)
        height += Grid->rowHeight(r);
    Grid->setFixedHeight(FittedGridHeight(height, Grid->rowCount()));
    adjustSize();
}

void TParamsDlg::placeRightAligned(int leftPlusWidth, int globalTop) {
    alignRight_ = QPoint(leftPlusWidth, globalTop);
}

void TParamsDlg::placeAt(const QPoint& globalTopLeft) {
    alignRight_.reset();
    move(globalTopLeft);
}

void TParamsDlg::copyFromChannel(int source) {
    // The open editor is committed first so its text reaches the table. The pull keeps the other
    // edits from being overwritten when pushTexts rebuilds the table.
    commitEditor();
    pullTexts();
    grid_.copyFromChannel(source);
    pushTexts();
    Grid->setFocus();
}

void TParamsDlg::commitEditor() {
    // A cell still being edited counts with what it shows.
    QWidget* editor = QApplication::focusWidget();
    // An open editor is a focused widget inside the grid. Focus on the grid itself or outside it
    // means no cell is being edited.
    if (!editor || editor == Grid || !Grid->isAncestorOf(editor)) return;
    // commitData and closeEditor are protected slots of the view, so they are invoked by name
    // through the meta-object.
    QMetaObject::invokeMethod(Grid, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(Grid, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

// The order is channel, then row, then that channel's columns. For an addition grid, channel 3
// checks columns 5 and 6; for the other grids it checks column 3.
std::pair<int, int> TParamsDlg::firstBadCell() const {
    double v = 0;
    for (int ch = 1; ch <= 3; ++ch)
        for (int r = 1; r < grid_.rowCount(); ++r) {
            const std::vector<int> cols = grid_.kind() == ParamsKind::Addition
                                              ? std::vector<int>{2 * ch - 1, 2 * ch}
                                              : std::vector<int>{ch};
            for (int c : cols)
                if (!ParseGridNumber(grid_.cell(c, r), v)) return {c, r};
        }
    return {-1, -1};
}

bool TParamsDlg::storeAndClose(bool startRegistration) {
    commitEditor();
    pullTexts();
    if (auto [c, r] = firstBadCell(); c >= 0) {
        // Nothing is stored and the dialog stays, so the analyst corrects the one cell.
        std::string column = grid_.kind() == ParamsKind::Addition
                                 ? tr("Канал %1").arg(Q(std::string(ChannelLetters[static_cast<std::size_t>((c - 1) / 2)]))).toStdString() +
                                       "," + grid_.cell(c, 0)
                                 : grid_.cell(c, 0);
        prompts_.tell(tr("Ошибка").toStdString(),
                      tr("Значение \"%1\" в строке \"%2\", столбце \"%3\" не является числом.")
                          .arg(Q(grid_.cell(c, r)), Q(grid_.cell(0, r)), Q(column))
                          .toStdString(),
                      PromptIcon::Error);
        // setCurrentCell takes (row, column), the reverse of grid_.cell.
        Grid->setCurrentCell(r, c);
        Grid->setFocus();
        return false;
    }
    // Values are stored only after every data cell parses, so the channels never get some of the
    // values without the rest.
    grid_.store(channelData());
    // The flag is set before accept, so it is already true when registrationStarted is emitted and
    // when the dialog closes.
    registrationConfirmed_ = startRegistration;
    if (startRegistration) emit registrationStarted();
    accept();
    return true;
}

} // namespace kestro
