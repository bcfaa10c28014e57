/*
 * A window for picking an element and object from the results journal, showing its control chart
 * and saving it. showFor reads the journal into rows_, derives the pairs into choices_ and refills
 * the box. choose builds the chart of one pair from rows_ and writes the status line. reload and
 * saveAs work from the current choice and the chart the plot holds.
 */
#include "ControlChartWindow.h"

#include "ControlChartPlot.h"
#include "common/FileIO.h"
#include "common/GeneralFormat.h"
#include "quality/ResultsJournal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestro {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

ControlChartWindow::ControlChartWindow(std::filesystem::path journal, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), journal_(std::move(journal)), prompts_(prompts) {
    setObjectName("ControlChartWindow");
    setWindowTitle(tr("Контрольная карта"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Элемент и объект:"), this));
    choice_ = new QComboBox(this);
    choice_->setObjectName("ChartChoice");
    choice_->setMinimumContentsLength(30);
    top->addWidget(choice_, 1);
    auto* refresh = new QPushButton(tr("Обновить"), this);
    refresh->setObjectName("ChartReload");
    top->addWidget(refresh);
    save_ = new QPushButton(tr("Сохранить…"), this);
    save_->setObjectName("ChartSave");
    top->addWidget(save_);
    v->addLayout(top);
    plot_ = new ControlChartPlot(this);
    plot_->setMinimumSize(640, 360);
    v->addWidget(plot_, 1);
    status_ = new QLabel(this);
    status_->setObjectName("ChartStatus");
    status_->setWordWrap(true);
    v->addWidget(status_);
    // Each change of the box redraws the chart; showFor blocks this while it refills the box.
    connect(choice_, &QComboBox::currentIndexChanged, this, &ControlChartWindow::choose);
    connect(refresh, &QPushButton::clicked, this, &ControlChartWindow::reload);
    connect(save_, &QPushButton::clicked, this, &ControlChartWindow::saveAs);
    resize(900, 560);
}

void ControlChartWindow::showFor(const std::string& element, const std::string& object) {
    rows_.clear();
    // Cleared first, so a journal that cannot be read leaves no rows or pairs from the previous
    // read.
    choices_.clear();
    std::string problem;
    try {
        rows_ = ReadJournal(journal_);
    } catch (const JournalError& e) {
        problem = e.what();
    }
    choices_ = ControlChartChoices(rows_);
    int index = 0;
    // Stays 0, the first pair, when the requested pair is absent; if several match, the last one
    // wins.
    for (std::size_t i = 0; i < choices_.size(); ++i)
        if (choices_[i].first == element && choices_[i].second == object) index = static_cast<int>(i);
    {
        // Without the blocker, adding the first item would already chart index 0, and each refill
        // step would redraw.
        const QSignalBlocker block(choice_);
        choice_->clear();
        for (const auto& [e, o] : choices_)
            choice_->addItem(o.empty() ? Q(e) : tr("%1 — %2").arg(Q(e), Q(o)));
    }
    // After a read error the box is still filled from the empty rows; the chart is emptied and
    // saving is turned off.
    if (!problem.empty()) {
        plot_->setChart({});
        status_->setText(Q(problem));
        save_->setEnabled(false);
        return;
    }
    if (choices_.empty()) {
        plot_->setChart({});
        status_->setText(tr("В журнале результатов ещё нет принятых результатов."));
        save_->setEnabled(false);
        return;
    }
    choice_->setCurrentIndex(index);
    // Called directly because setCurrentIndex emits nothing when the index is already current, as
    // 0 is after the refill.
    choose(index);
}

void ControlChartWindow::reload() {
    const int i = choice_->currentIndex();
    if (i >= 0 && i < static_cast<int>(choices_.size())) {
        // A copy, not a reference, because showFor clears choices_ before it reads the names.
        const auto pair = choices_[static_cast<std::size_t>(i)];
        showFor(pair.first, pair.second);
    } else {
        // With no valid selection, as when the box is empty, the first pair the journal holds is
        // shown.
        showFor({}, {});
    }
}

void ControlChartWindow::choose(int index) {
    // Ignores −1, which the box reports while it is empty.
    if (index < 0 || index >= static_cast<int>(choices_.size())) return;
    const auto& [element, object] = choices_[static_cast<std::size_t>(index)];
    plot_->setChart(BuildControlChart(rows_, element, object));
    const ControlChart& c = plot_->chart();
    save_->setEnabled(true);
    if (c.hasLimits())
        status_->setText(tr("Результатов: %1; среднее %2, s %3 (по первым %4); нарушений правил Вестгарда: %5")
                             .arg(c.points.size())
                             .arg(Q(FormatGeneral(*c.centre, 4)))
                             .arg(Q(FormatGeneral(*c.s, 3)))
                             .arg(c.baseline)
                             .arg(plot_->markedCount()));
    else
        status_->setText(tr("Результатов: %1; для контрольных границ нужны хотя бы два разных результата")
                             .arg(c.points.size()));
}

bool ControlChartWindow::saveAs() {
    const ControlChart& c = plot_->chart();
    const std::string proposed = tr("Контрольная карта %1.png").arg(Q(c.element)).toStdString();
    auto file = prompts_.saveFile(tr("Сохранить контрольную карту").toStdString(),
                                  tr("Рисунок PNG (*.png);;Документ PDF (*.pdf)").toStdString(),
                                  PathToUtf8(journal_.parent_path()), proposed);
    if (!file) return false;
    QString name = Q(*file);
    // A name without either extension gets ".png": "chart" becomes "chart.png", while "chart.PDF"
    // stays a PDF.
    if (!name.endsWith(".png", Qt::CaseInsensitive) && !name.endsWith(".pdf", Qt::CaseInsensitive)) name += ".png";
    std::string why;
    if (!plot_->exportTo(name, 1000, 600, &why)) {
        prompts_.tell(tr("Ошибка").toStdString(),
                      tr("Не удалось записать файл %1").arg(name).toStdString() + "\n" + why, PromptIcon::Error);
        return false;
    }
    status_->setText(tr("Сохранено: %1").arg(name));
    return true;
}

QString ControlChartWindow::statusText() const {
    return status_->text();
}

} // namespace kestro
