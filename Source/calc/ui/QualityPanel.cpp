/*
 * Shows a read-only view of a CalcDlgModel held by reference, so it reflects the model only when
 * refresh is called. refresh rebuilds the quality table from QualityRows, restores the selected
 * row, fits the height and then refills the budget. The budget table follows the selected element
 * and is filled only while the checkable button keeps it visible. Acceptance only emits
 * acceptRequested with the comment; the receiver reports back through showAccepted or
 * showJournalProblem, which write the status line. Both tables have no vertical scroll bar and are
 * sized to hold all their rows.
 */
#include "QualityPanel.h"

#include "calc/QualityTable.h"
#include "common/GeneralFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kestro {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Builds a read-only table with whole-row single selection, 22 px rows, a content-sized first
// column and stretched others. It has no vertical scroll bar, so FitHeight must size it after each
// fill.
QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& headers) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setColumnCount(static_cast<int>(headers.size()));
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

void FitHeight(QTableWidget* g) {
    // The header counts with the larger of its minimum and its hint, plus the frame at top and
    // bottom. For example, a 36 px header, 1 px frame and three rows of 22 give 36 + 2 + 66 = 104.
    int h = std::max(g->horizontalHeader()->minimumHeight(), g->horizontalHeader()->sizeHint().height()) +
            2 * g->frameWidth();
    for (int r = 0; r < g->rowCount(); ++r)
        h += g->rowHeight(r);
    g->setFixedHeight(h);
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

QualityPanel::QualityPanel(const CalcDlgModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("QualityPanel");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("Неопределённость результатов (k = 2), пределы и извлечение"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    v->addWidget(title);
    grid_ = Grid(this, "QualityGrid",
                 {tr("Элемент"), tr("Результат ± U"), tr("U, %"), tr("Предел\nколич. опр."), tr("Извлечение, %")});
    // The extra header height makes room for the two-line caption of column 3.
    grid_->horizontalHeader()->setMinimumHeight(36);
    // This overrides the stretch that Grid gave column 1, so the result column fits its text.
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    v->addWidget(grid_);

    auto* buttons = new QHBoxLayout;
    budgetButton_ = new QPushButton(tr("Бюджет неопределённости"), this);
    budgetButton_->setObjectName("BudgetButton");
    budgetButton_->setCheckable(true);
    budgetButton_->setAutoDefault(false);
    buttons->addWidget(budgetButton_);
    auto* chart = new QPushButton(tr("Контрольная карта…"), this);
    chart->setObjectName("ChartButton");
    chart->setAutoDefault(false);
    buttons->addWidget(chart);
    buttons->addStretch();
    v->addLayout(buttons);

    budgetCaption_ = new QLabel(tr("Вклад величин: доля в квадрате суммарной неопределённости, %; в скобках — "
                                   "относительная стандартная неопределённость величины, %"),
                                this);
    budgetCaption_->setWordWrap(true);
    budgetCaption_->hide();
    v->addWidget(budgetCaption_);
    budget_ = Grid(this, "BudgetGrid", {tr("Величина"), tr("Канал A"), tr("Канал B"), tr("Канал C")});
    budget_->hide();
    v->addWidget(budget_);

    auto* accept = new QHBoxLayout;
    accept->addWidget(new QLabel(tr("Комментарий:"), this));
    comment_ = new QLineEdit(this);
    comment_->setObjectName("JournalComment");
    comment_->setMaxLength(500);
    accept->addWidget(comment_, 1);
    accept_ = new QPushButton(tr("Принять в журнал"), this);
    accept_->setObjectName("AcceptButton");
    accept_->setAutoDefault(false);
    accept->addWidget(accept_);
    v->addLayout(accept);
    status_ = new QLabel(this);
    status_->setObjectName("JournalStatus");
    status_->setWordWrap(true);
    v->addWidget(status_);

    // The tables are made visible before refreshBudget, which returns early while the budget is
    // hidden. heightChanged comes last, so the dialog sizes to the filled table.
    connect(budgetButton_, &QPushButton::toggled, this, [this](bool on) {
        budget_->setVisible(on);
        budgetCaption_->setVisible(on);
        refreshBudget();
        emit heightChanged();
    });
    connect(grid_, &QTableWidget::itemSelectionChanged, this, &QualityPanel::refreshBudget);
    connect(chart, &QPushButton::clicked, this, [this] { emit chartRequested(currentElement()); });
    connect(accept_, &QPushButton::clicked, this, [this] { emit acceptRequested(comment_->text()); });
}

void QualityPanel::refresh() {
    // The selected row is read before setRowCount changes the table.
    const int keep = currentElement();
    // Each refresh enables the button again when the model has results, even after showAccepted
    // disabled it.
    accept_->setEnabled(model_.Ne > 0);
    const auto rows = QualityRows(model_);
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QualityRow& q = rows[static_cast<std::size_t>(r)];
        grid_->setItem(r, 0, Cell(Q(q.element)));
        auto* result = Cell(Q(q.result));
        QStringList tip;
        // The tooltip holds one line per reason and is empty when neither applies.
        if (q.belowLoq) tip << tr("Результат ниже предела количественного определения");
        if (!q.used.empty()) tip << tr("По каналам %1").arg(Q(q.used));
        result->setToolTip(tip.join('\n'));
        grid_->setItem(r, 1, result);
        grid_->setItem(r, 2, Cell(Q(q.relative)));
        grid_->setItem(r, 3, Cell(Q(q.loq)));
        QString recovery, recoveryTip;
        QColor colour = palette().text().color();
        // NotControl leaves the recovery cell empty in the normal text colour. Within is drawn in
        // green and Outside in red.
        switch (q.recoveryState) {
        case RecoveryState::NotControl:
            break;
        case RecoveryState::NoResult:
            recovery = tr("нет (%1)").arg(Q(q.range));
            recoveryTip = tr("Нет результата для сравнения с аттестованным значением");
            break;
        case RecoveryState::Within:
            recovery = tr("%1 (%2)").arg(Q(q.recovery), Q(q.range));
            recoveryTip = tr("В пределах допустимого диапазона %1 %").arg(Q(q.range));
            colour = QColor(0x2E, 0x7D, 0x32);
            break;
        case RecoveryState::Outside:
            recovery = tr("%1 (%2)").arg(Q(q.recovery), Q(q.range));
            recoveryTip = tr("Вне допустимого диапазона %1 %").arg(Q(q.range));
            colour = QColor(0xC6, 0x28, 0x28);
            break;
        }
        auto* rec = Cell(recovery);
        rec->setForeground(colour);
        rec->setToolTip(recoveryTip);
        grid_->setItem(r, 4, rec);
    }
    // The old row is kept while it still exists, otherwise the first row is used. For example, row
    // 4 before a refresh that yields three rows falls back to row 0.
    if (keep >= 0 && keep < grid_->rowCount())
        grid_->selectRow(keep);
    else if (grid_->rowCount() > 0)
        grid_->selectRow(0);
    FitHeight(grid_);
    refreshBudget();
}

void QualityPanel::refreshBudget() {
    if (budget_->isHidden()) return;
    const auto rows = BudgetRows(model_, currentElement());
    budget_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const BudgetRow& b = rows[static_cast<std::size_t>(r)];
        budget_->setItem(r, 0, Cell(Q(b.symbol)));
        for (std::size_t c = 0; c < 3; ++c) {
            QString text;
            // A channel with no share gets an empty cell. Otherwise the share is shown with the
            // relative uncertainty in parentheses, or a dash when the channel has none.
            if (b.share[c])
                text = tr("%1 (%2)").arg(Q(FormatGeneral(*b.share[c], 3)),
                                         Q(b.relativeU[c] ? FormatGeneral(*b.relativeU[c], 2) : std::string("—")));
            budget_->setItem(r, static_cast<int>(c) + 1, Cell(text));
        }
    }
    FitHeight(budget_);
}

int QualityPanel::currentElement() const {
    const auto rows = grid_->selectionModel() ? grid_->selectionModel()->selectedRows() : QModelIndexList{};
    // With rows but no selection this still reports row 0. It gives -1 only for an empty table.
    return rows.isEmpty() ? (grid_->rowCount() > 0 ? 0 : -1) : rows.first().row();
}

QString QualityPanel::comment() const {
    return comment_->text();
}

void QualityPanel::setComment(const QString& text) {
    comment_->setText(text);
}

void QualityPanel::showAccepted(long long first, long long last) {
    accept_->setEnabled(false); // once per calculation: a change of the table enables it again
    // first == last means a single journal row, worded in the singular.
    status_->setText(first == last ? tr("Принято в журнал: строка %1").arg(first)
                                   : tr("Принято в журнал: строки %1–%2").arg(first).arg(last));
}

void QualityPanel::showJournalProblem(const QString& text) {
    status_->setText(tr("Не принято в журнал: %1").arg(text));
}

QString QualityPanel::statusText() const {
    return status_->text();
}

} // namespace kestro
