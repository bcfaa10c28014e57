/*
 * Provides a table widget for the method editor whose columns can show their values as pictures,
 * with cell editing steered by optional callbacks on the table. CellDelegate draws the mode and
 * tick columns, opens line editors tagged with their cell, and filters their keystrokes through
 * typingAllowed and keysFor. editText can replace the text put into an editor. The table records
 * the open editor so finishEditing can commit it, emits a context-menu request per cell, and lets
 * spacePressed claim the Space key. setCell creates cells on demand.
 */
#include "EditorTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace kestro {
namespace {

// Draws the stage mode: not run (grey ring), run in every repetition (green disc with an arrow),
// run before the series only (blue disc with "1").
void PaintModeIcon(QPainter* p, const QRect& cell, const QString& mode) {
    // Leaves a 3 px margin on each side and centres a square disc in the cell.
    const int d = std::min(cell.width(), cell.height()) - 6;
    QRectF r(cell.center().x() - d / 2.0, cell.center().y() - d / 2.0, d, d);
    p->setRenderHint(QPainter::Antialiasing);
    // Mode "1" draws a green disc with a play arrow and "2" a blue disc with a bold "1". Any other
    // text, including empty, draws the grey crossed ring.
    if (mode == "1" || mode == "2") {
        p->setPen(Qt::NoPen);
        p->setBrush(mode == "1" ? QColor(0x2E, 0x9E, 0x44) : QColor(0x2F, 0x6F, 0xC8));
        p->drawEllipse(r);
        p->setBrush(Qt::white);
        if (mode == "1") {
            QPainterPath arrow;
            arrow.moveTo(r.left() + d * 0.38, r.top() + d * 0.27);
            arrow.lineTo(r.left() + d * 0.75, r.center().y());
            arrow.lineTo(r.left() + d * 0.38, r.bottom() - d * 0.27);
            arrow.closeSubpath();
            p->drawPath(arrow);
        } else {
            QFont f = p->font();
            f.setBold(true);
            // The digit scales with the disc but never drops below 8 px.
            f.setPixelSize(std::max(8, d - 5));
            p->setFont(f);
            p->setPen(Qt::white);
            p->drawText(r, Qt::AlignCenter, "1");
        }
    } else {
        p->setPen(QPen(QColor(0x90, 0x90, 0x90), 1.6));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(r.adjusted(1, 1, -1, -1));
        p->drawLine(QPointF(r.left() + d * 0.25, r.bottom() - d * 0.25),
                    QPointF(r.right() - d * 0.25, r.top() + d * 0.25));
    }
}

void PaintTick(QPainter* p, const QRect& cell, bool on) {
    // The box is 8 px smaller than the cell's shorter side, so it comes out a little smaller than
    // the mode disc.
    const int d = std::min(cell.width(), cell.height()) - 8;
    QRectF box(cell.center().x() - d / 2.0, cell.center().y() - d / 2.0, d, d);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p->setBrush(Qt::white);
    p->drawRect(box);
    // Off leaves an empty white box.
    if (!on) return;
    p->setPen(QPen(QColor(0x10, 0x60, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF tick{{box.left() + d * 0.2, box.top() + d * 0.55},
                   {box.left() + d * 0.42, box.bottom() - d * 0.2},
                   {box.right() - d * 0.15, box.top() + d * 0.2}};
    p->drawPolyline(tick);
}

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(EditorTable* table) : QStyledItemDelegate(table), table_(table) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Text columns, and any column outside the configured range, are painted by the default
        // delegate.
        const auto d = table_->drawing(index.column());
        if (d == EditorTable::Drawing::Text) return QStyledItemDelegate::paint(p, option, index);
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        o.text.clear();
        // Background and selection only: the value is drawn as a picture.
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        // save and restore keep the pen, brush, font and antialiasing set by the painters from
        // leaking into other cells.
        p->save();
        const QString text = index.data().toString();
        if (d == EditorTable::Drawing::ModeIcon)
            PaintModeIcon(p, option.rect, text);
        else
            PaintTick(p, option.rect, text.toInt() != 0);
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The row and column are stored on the editor because eventFilter receives only the
            // editor object.
            line->setProperty("cellRow", index.row());
            line->setProperty("cellColumn", index.column());
            line->installEventFilter(const_cast<CellDelegate*>(this));
        }
        // Every editor is recorded, not only line edits, so finishEditing can commit whichever one
        // is open.
        table_->setOpenEditor(editor);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // When editText is set, it can turn the shown value into a different text for editing;
        // otherwise the item's text is loaded as usual.
        if (line && table_->editText)
            line->setText(table_->editText(index.row(), index.column(), index.data().toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* line = qobject_cast<QLineEdit*>(object);
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Only printable characters are filtered; Enter, arrows, Backspace and other control
            // keys pass straight to the editor.
            if (line && !text.isEmpty() && text.at(0).isPrint()) {
                const int row = line->property("cellRow").toInt();
                const int column = line->property("cellColumn").toInt();
                // When typingAllowed is set and refuses this cell, a typed character commits and
                // closes the edit like Enter.
                if (table_->typingAllowed && !table_->typingAllowed(row, column)) {
                    // The key acts as Enter: the edit ends and nothing is typed.
                    emit commitData(line);
                    emit closeEditor(line, QAbstractItemDelegate::SubmitModelCache);
                    return true;
                }
                // Without a keysFor callback, or when it returns no value, the cell accepts any
                // character.
                const grids::CellKeys keys =
                    table_->keysFor ? table_->keysFor(row, column).value_or(grids::CellKeys::Text)
                                    : grids::CellKeys::Text;
                const char32_t c = text.toUcs4().value(0);
                // Returning true swallows a character that the cell's key class does not allow.
                if (keys == grids::CellKeys::Potential && !grids::PotentialChar(c)) return true;
                if (keys == grids::CellKeys::Digits && !grids::DigitChar(c)) return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    EditorTable* table_;
};

} // namespace

EditorTable::EditorTable(int columns, QWidget* parent)
    : QTableWidget(0, columns, parent), drawing_(static_cast<std::size_t>(columns), Drawing::Text) {
    // The delegate is parented to the table and reads the drawing modes and callbacks through it.
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected cell start an edit without a double click.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setHighlightSections(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Only right-clicks on a cell emit cellMenuRequested, with the position mapped to global
    // coordinates for a popup.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QModelIndex i = indexAt(pos);
        if (i.isValid()) emit cellMenuRequested(i.row(), i.column(), viewport()->mapToGlobal(pos));
    });
}

void EditorTable::setDrawing(int column, Drawing d) {
    // column must be in 0..columns-1 from the constructor; drawing() returns Text outside that
    // range.
    drawing_[static_cast<std::size_t>(column)] = d;
}

EditorTable::Drawing EditorTable::drawing(int column) const {
    return column >= 0 && column < static_cast<int>(drawing_.size())
               ? drawing_[static_cast<std::size_t>(column)]
               : Drawing::Text;
}

void EditorTable::finishEditing() {
    // Nothing happens unless an edit is open and an editor was recorded. openEditor_ is cleared
    // first, so a repeated call does nothing.
    if (state() != QAbstractItemView::EditingState || !openEditor_) return;
    QWidget* editor = openEditor_;
    openEditor_ = nullptr;
    commitData(editor);
    // NoHint closes the editor without moving to another cell.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EditorTable::setCell(int row, int column, const QString& text, bool editable) {
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, column, it);
    }
    it->setText(text);
    // The flags are replaced on every call, so passing editable = false makes a previously
    // editable cell read-only.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) f |= Qt::ItemIsEditable;
    it->setFlags(f);
}

QString EditorTable::cell(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    // A cell that was never set returns an empty string.
    return it ? it->text() : QString();
}

void EditorTable::keyPressEvent(QKeyEvent* e) {
    // Space goes to spacePressed only outside editing and with a valid current cell. If the
    // callback returns true the key is consumed; otherwise the table handles it as usual.
    if (e->key() == Qt::Key_Space && state() != QAbstractItemView::EditingState && currentIndex().isValid() &&
        spacePressed && spacePressed(currentRow(), currentColumn()))
        return;
    QTableWidget::keyPressEvent(e);
}

} // namespace kestro
