/*
 * Shows a reopened verification in a QFrame built once in the constructor: ten condition labels,
 * then a table with one row per point. Each row holds a mark, the point's button and four value
 * labels (P and three channel results). showRecord fills the labels from a VerificationRecord, and
 * markPoint colours the marks so that only the point being shown is highlighted. The buttons are
 * only exposed through accessors, and VerificationController connects them.
 */
#include "VerificationPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestro {
namespace {

// kShown fills the mark of the point being shown; kOther fills the other two marks.
const QColor kShown(0x00, 0x80, 0xC0);
const QColor kOther(0xEC, 0xE9, 0xD8);

// Colours a mark through its style sheet, so the fill also shows on a label that has no text.
void Fill(QLabel* l, const QColor& c) {
    l->setStyleSheet(QString("QLabel { background: %1; border: 1px solid #808080; border-radius: 4px; }").arg(c.name()));
}

} // namespace

VerificationPanel::VerificationPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("Panel_Load_P");
    setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(this);
    auto* head = new QLabel(tr("Данные поверки прибора"), this);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    v->addWidget(head);

    // The order of these captions is the order of the texts in showRecord and of the rows in
    // conditionText.
    const char* const captions[10] = {
        QT_TR_NOOP("Дата поверки:"), QT_TR_NOOP("Поверитель:"),    QT_TR_NOOP("Прибор №:"),
        QT_TR_NOOP("ГСО:"),          QT_TR_NOOP("АС-1:"),          QT_TR_NOOP("АС-2:"),
        QT_TR_NOOP("АС-3:"),         QT_TR_NOOP("Температура, гр. С:"), QT_TR_NOOP("Отн. влажность, %:"),
        QT_TR_NOOP("Атм. дав., мм.рт.ст.:")};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        grid->addWidget(new QLabel(tr(captions[i]), this), i, 0);
        conditions_[static_cast<std::size_t>(i)] = new QLabel(this);
        grid->addWidget(conditions_[static_cast<std::size_t>(i)], i, 1);
    }
    v->addLayout(grid);

    auto* table = new QGridLayout;
    // heads[0] is never used, because the loop starts at 1. The heads go into columns 2..5, above
    // the value labels, while columns 0 and 1 hold the mark and the button.
    const char* const heads[5] = {"", QT_TR_NOOP("P, %"), QT_TR_NOOP("Канал A"), QT_TR_NOOP("Канал B"),
                                  QT_TR_NOOP("Канал C")};
    for (int c = 1; c < 5; ++c)
        table->addWidget(new QLabel(tr(heads[c]), this), 0, c + 1);
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        marks_[i] = new QLabel(this);
        marks_[i]->setFixedSize(16, 16);
        table->addWidget(marks_[i], k, 0);
        // Buttons and value rows are numbered from 1 in the grid, and row 0 holds the heads.
        points_[i] = new QPushButton(tr("Точка %1").arg(k), this);
        table->addWidget(points_[i], k, 1);
        for (int c = 0; c < 4; ++c) {
            values_[i][static_cast<std::size_t>(c)] = new QLabel(this);
            table->addWidget(values_[i][static_cast<std::size_t>(c)], k, c + 2);
        }
    }
    v->addLayout(table);

    auto* buttons = new QHBoxLayout;
    report_ = new QPushButton(tr("Протокол"), this);
    close_ = new QPushButton(tr("Закрыть"), this);
    buttons->addWidget(report_);
    buttons->addWidget(close_);
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->addStretch(1);
    // The panel opens with point 1 marked, matching the controller's loadPoint(1) after a bundle
    // is opened.
    markPoint(1);
}

// A point whose file was unusable, or a value absent from its file, shows "---". For example, when
// points[1] is empty, all four cells of row 2 show "---". P is taken from line kResultLineP by
// position, and X1..X3 are looked up by name.
void VerificationPanel::showRecord(const VerificationRecord& record) {
    const ConditionsLabels& c = record.conditions;
    const std::string texts[10] = {c.dateNow,  c.fio,      c.number,      c.gso,      c.dates[0],
                                   c.dates[1], c.dates[2], c.temperature, c.humidity, c.pressure};
    for (std::size_t i = 0; i < 10; ++i)
        conditions_[i]->setText(QString::fromStdString(texts[i]));
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& p = record.points[k];
        const std::string cells[4] = {p ? p->lineValue(kResultLineP).value_or("") : "",
                                      p ? p->value("X1").value_or("") : "", p ? p->value("X2").value_or("") : "",
                                      p ? p->value("X3").value_or("") : ""};
        for (std::size_t col = 0; col < 4; ++col)
            values_[k][col]->setText(cells[col].empty() ? QStringLiteral("---") : QString::fromStdString(cells[col]));
    }
}

// Only a point in 1..3 gets kShown; any other number leaves all three marks plain. The colours are
// kept in markColours_ so pointMark can return them.
void VerificationPanel::markPoint(int point) {
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        markColours_[i] = k == point ? kShown : kOther;
        Fill(marks_[i], markColours_[i]);
    }
}

// The row counts from 0 in the order of the captions: 0 is the date of the verification and 9 is
// the pressure.
QString VerificationPanel::conditionText(int row) const {
    return conditions_[static_cast<std::size_t>(row)]->text();
}

// The point counts from 1 and the column from 0, with column 0 for P and columns 1..3 for channels
// A..C.
QString VerificationPanel::pointText(int point, int column) const {
    return values_[static_cast<std::size_t>(point - 1)][static_cast<std::size_t>(column)]->text();
}

QColor VerificationPanel::pointMark(int point) const {
    return markColours_[static_cast<std::size_t>(point - 1)];
}

} // namespace kestro
