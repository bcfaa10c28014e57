#pragma once
// The peak table of a channel window ("Panel"): the kind title, one row per repetition and the
// Σ row of the mean curve, one column per named element. Rows of excluded curves are grey, the
// label of the selected curve purple, the row under the pointer highlighted.
#include "curves/ChannelSet.h"
#include "curves/PeakTable.h"

#include <QFrame>

class QLabel;
class QTableWidget;

namespace kestro {

class PeakTablePanel : public QFrame {
    Q_OBJECT
public:
    static constexpr const char* kGridHint = kPeakTableMouseHint;
    static constexpr const char* kTitleHint =
        QT_TRANSLATE_NOOP("Kestro", "Щелкните Левой кнопкой мыши для вызова вспомогательного меню");

    PeakTablePanel(ChannelSet& set, QWidget* parent);

    // Lays out rows and columns from the method and fills the shown kind.
    void layoutTable();
    void updateData();
    QTableWidget* grid() const { return grid_; }
    QLabel* title() const { return title_; }
    // The repetition slot of a grid row: 1..Rep, 0 for the Σ row, -1 for the title row.
    int slotOfRow(int row) const;
    int hoverRow() const { return hover_; }

signals:
    void rowClicked(int slot, Qt::MouseButton button, bool alt);
    void titleClicked();
    void hint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintRows();
    int rows() const;

    ChannelSet& set_;
    QLabel* title_;
    QTableWidget* grid_;
    int hover_ = -1;
};

} // namespace kestro
