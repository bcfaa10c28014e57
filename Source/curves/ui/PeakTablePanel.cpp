/*
 * Shows a compact, read-only table of peak values for the ChannelSet's shown kind, built from
 * MakePeakTable. layoutTable rebuilds the rows, columns and fixed sizes, then calls updateData.
 * updateData refreshes the title and the cell texts, then calls paintRows, which sets colours from
 * the selection, the exclusion and the hovered row. layoutTable must run first, because paintRows
 * uses the label items it creates. An event filter on the title and on the grid viewport turns
 * pointer events into the hint, titleClicked and rowClicked signals, and keeps hover_ and
 * set_.SelRow in step.
 */
#include "PeakTablePanel.h"

#include "curves/PeakTable.h"

#include "method/MethodConstants.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kestro {

PeakTablePanel::PeakTablePanel(ChannelSet& set, QWidget* parent) : QFrame(parent), set_(set) {
    setObjectName("Panel");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    title_ = new QLabel(this);
    title_->setObjectName("stCurType");
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet("background:#c0c0c0; font-weight:bold;");
    title_->setMouseTracking(true);
    title_->installEventFilter(this);
    lay->addWidget(title_);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("PanelGrid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setMouseTracking(true);
    grid_->viewport()->installEventFilter(this);
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    grid_->setFont(f);
    lay->addWidget(grid_);
}

int PeakTablePanel::rows() const {
    // Rep is clamped to 0..kRepSlots-1, and two rows are added for the title and the Σ row. For
    // example, Rep = 3 gives 5 rows: title, 1, 2, 3, Σ.
    return std::clamp(set_.method().CurMethod.Rep, 0, kRepSlots - 1) + 2;
}

int PeakTablePanel::slotOfRow(int row) const {
    // With 5 rows, row 2 gives slot 2, row 4 (the last) gives 0 for Σ, and row 0 or -1 (rowAt off
    // the grid) gives -1.
    if (row <= 0 || row >= rows()) return -1;
    return row == rows() - 1 ? 0 : row;
}

void PeakTablePanel::layoutTable() {
    // The label loop below reads t.rows[r-1] for every row under the title, so the table data must
    // have at least rows()-1 rows.
    const PeakTableData t = MakePeakTable(set_);
    const int cols = static_cast<int>(t.columnTitles.size());
    // clear() deletes every item, so updateData creates the value cells anew after each layout.
    grid_->clear();
    grid_->setRowCount(rows());
    grid_->setColumnCount(cols + 1);
    // Columns as wide as a current with its unit, so the table stays small on the chart.
    const int colWidth = grid_->fontMetrics().horizontalAdvance("0.000мкА") + 8;
    grid_->setColumnWidth(0, 16);
    for (int r = 0; r < rows(); ++r) {
        grid_->setRowHeight(r, 17);
        QString label;
        // A row labelled "S" is shown with the Σ sign; any other label is shown as it is.
        if (r > 0)
            label = t.rows[static_cast<std::size_t>(r - 1)].label == "S"
                        ? QString("Σ")
                        : QString::fromStdString(t.rows[static_cast<std::size_t>(r - 1)].label);
        auto* item = new QTableWidgetItem(label);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor(0xC0, 0xC0, 0xC0));
        grid_->setItem(r, 0, item);
    }
    for (int c = 0; c < cols; ++c) {
        auto* head =
            new QTableWidgetItem(QString::fromStdString(t.columnTitles[static_cast<std::size_t>(c)]));
        head->setBackground(QColor(0xC0, 0xC0, 0xC0));
        grid_->setItem(0, c + 1, head);
        grid_->setColumnWidth(c + 1, colWidth);
    }
    // The 2 covers the frame and the 16 the label column. For example, 3 columns of 60 give a
    // width of 2 + 16 + 180 = 198, and 5 rows give a height of 17 * 5 + 2 = 87.
    int w = 2 + 16 + colWidth * cols;
    int h = 17 * rows() + 2;
    grid_->setFixedSize(w, h);
    title_->setFixedWidth(w);
    // The title width is fixed before updateData, which compares the title text against half of
    // that width.
    adjustSize();
    updateData();
}

void PeakTablePanel::updateData() {
    const PeakTableData t = MakePeakTable(set_);
    QString name = QString::fromStdString(t.title);
    // A long kind name is shortened when it takes more than half the title.
    if (title_->fontMetrics().horizontalAdvance(name) > title_->width() / 2)
        name = QString::fromStdString(t.shortTitle);
    title_->setText(name);
    // Both loops stop at whichever is smaller, the grid or the data, so a mismatch leaves extra
    // cells as they are instead of reading past the data.
    for (int r = 1; r < grid_->rowCount() && r <= static_cast<int>(t.rows.size()); ++r) {
        const PeakTableRow& row = t.rows[static_cast<std::size_t>(r - 1)];
        for (int col = 1; col < grid_->columnCount() && col <= static_cast<int>(row.cells.size()); ++col) {
            auto* item = grid_->item(r, col);
            // Value cells are created on first use after layoutTable's clear(), right-aligned,
            // unlike the centred labels.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid_->setItem(r, col, item);
            }
            item->setText(QString::fromStdString(row.cells[static_cast<std::size_t>(col - 1)]));
        }
    }
    paintRows();
}

void PeakTablePanel::paintRows() {
    const Kind kind = set_.shownKind;
    for (int r = 1; r < grid_->rowCount(); ++r) {
        // Each row's curve is looked up by its slot, so the Σ row reads slot 0. A row is selected
        // when that curve's Tag equals set_.Cindex.
        const TCurve& c = set_.curve(kind, slotOfRow(r));
        const bool selected = set_.Cindex == c.Tag;
        QTableWidgetItem* label = grid_->item(r, 0);
        label->setForeground(selected ? QColor(0x80, 0x00, 0x80) : QColor(Qt::black));
        QFont lf = label->font();
        lf.setBold(selected);
        label->setFont(lf);
        for (int col = 1; col < grid_->columnCount(); ++col) {
            QTableWidgetItem* it = grid_->item(r, col);
            it->setForeground(c.Grayed() ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
            // Only value cells take the hover colour; the label column keeps its grey background.
            it->setBackground(r == hover_ ? QColor(0xE0, 0xEC, 0xFF) : QColor(Qt::white));
        }
    }
}

bool PeakTablePanel::eventFilter(QObject* watched, QEvent* event) {
    // A press on the title is consumed and only reported. Move, enter and leave events pass on
    // after setting or clearing the hint.
    if (watched == title_) {
        if (event->type() == QEvent::MouseButtonPress) {
            emit titleClicked();
            return true;
        }
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) emit hint(QCoreApplication::translate("Kestro", kTitleHint));
        if (event->type() == QEvent::Leave) emit hint(QString()); // the hint goes with the pointer
        return false;
    }
    if (watched != grid_->viewport()) return false;
    if (event->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The title row, and positions below the last row, map to -1, so only data rows can be
        // hovered.
        int row = grid_->rowAt(static_cast<int>(me->position().y()));
        if (slotOfRow(row) < 0) row = -1;
        // The hovered row is mirrored into set_.SelRow, and rows are repainted only when it
        // changes.
        if (row != hover_) {
            hover_ = row;
            set_.SelRow = row;
            paintRows();
        }
        emit hint(QCoreApplication::translate("Kestro", kGridHint));
    } else if (event->type() == QEvent::Leave) {
        hover_ = -1;
        set_.SelRow = -1;
        paintRows();
        emit hint(QString());
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        int slot = slotOfRow(grid_->rowAt(static_cast<int>(me->position().y())));
        // The press is consumed even off a data row, so the table never handles clicks itself. The
        // Alt modifier is passed on as a bool.
        if (slot >= 0) emit rowClicked(slot, me->button(), me->modifiers() & Qt::AltModifier);
        return true;
    }
    return false;
}

} // namespace kestro
