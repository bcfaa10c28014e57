#pragma once
// The uncertainty panel of the results dialog: per element the final result with its expanded
// uncertainty (k = 2), U in percent, the quantification limit and the recovery of a control
// sample; on request the budget of the chosen element; the analyst's comment and "Принять в
// журнал". It mirrors the dialog's model, so it follows every recalculation of the table.
#include "calc/CalcDlgModel.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kestro {

class QualityPanel : public QWidget {
    Q_OBJECT
public:
    explicit QualityPanel(const CalcDlgModel& model, QWidget* parent = nullptr);

    // Fills the tables from the model.
    void refresh();
    // The element row chosen (0-based slot), -1 for none.
    int currentElement() const;
    QString comment() const;
    void setComment(const QString& text);
    // After an acceptance: which rows the journal now holds, or why nothing was added.
    void showAccepted(long long first, long long last);
    void showJournalProblem(const QString& text);

    QTableWidget* grid() const { return grid_; }
    QTableWidget* budgetGrid() const { return budget_; }
    QString statusText() const;

signals:
    void acceptRequested(const QString& comment);
    void chartRequested(int slot);
    // The budget was shown or hidden: the dialog makes room.
    void heightChanged();

private:
    void refreshBudget();

    const CalcDlgModel& model_;
    QTableWidget* grid_ = nullptr;
    QTableWidget* budget_ = nullptr;
    QLabel* budgetCaption_ = nullptr;
    QPushButton* budgetButton_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QPushButton* accept_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace kestro
