#pragma once
// A grid of the method editor: cells are texts, some columns are drawn as pictures (the stage
// mode icon, ticks), typed characters are filtered per cell, and an edit in progress can be
// finished from outside (before "Ок" reads the grid).
#include "method/EditorGrids.h"

#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <optional>

namespace kestro {

class EditorTable : public QTableWidget {
    Q_OBJECT
public:
    enum class Drawing { Text, ModeIcon, Tick };

    EditorTable(int columns, QWidget* parent = nullptr);

    void setDrawing(int column, Drawing d);
    Drawing drawing(int column) const;
    // The characters a cell's editor takes; nullopt: the cell is not typed into.
    std::function<std::optional<grids::CellKeys>(int row, int column)> keysFor;
    // A typed character in a cell where typing is refused ends the edit instead.
    std::function<bool(int row, int column)> typingAllowed;
    // The text an editor starts with (for "нет", which is not edited).
    std::function<QString(int row, int column, const QString& cell)> editText;

    // Writes the text of an open editor into its cell and closes it.
    void finishEditing();
    // Sets a cell's text (creating the item), editable or not.
    void setCell(int row, int column, const QString& text, bool editable);
    QString cell(int row, int column) const;
    // The editor open in a cell (set by the cell delegate).
    void setOpenEditor(QWidget* editor) { openEditor_ = editor; }
    QWidget* openEditor() const { return openEditor_; }

    // Space on a cell outside an edit; true when it was taken (a tick toggled).
    std::function<bool(int row, int column)> spacePressed;

signals:
    void cellMenuRequested(int row, int column, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<Drawing> drawing_;
    QPointer<QWidget> openEditor_;
};

} // namespace kestro
