/*
 * A run panel built hidden, showing the current stage, repetition, time, progress bar, shaker
 * level and the Stop/Skip buttons. attach() connects a MeasurementRun's signals to these widgets
 * and the two buttons back to the run. The shaker arrows step a local level with StepShakerLevel
 * and emit shakerLevelRequested, which OperationsController passes on to ShakerControl. The
 * read-back methods return exactly what is on screen.
 */
#include "ProgressPanel.h"

#include "run/MeasurementRun.h"
#include "run/OperationRules.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace kestro {

ProgressPanel::ProgressPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("PanelProgress");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(tr("Этап: "), this), 0, 0);
    etapName_ = new QLabel(this);
    etapName_->setObjectName("lblEtapName");
    // Reserves room for long stage names, because the panel is laid out once when it appears.
    etapName_->setMinimumWidth(220);
    QFont bold = etapName_->font();
    bold.setBold(true);
    etapName_->setFont(bold);
    grid->addWidget(etapName_, 0, 1, 1, 3);
    cycleCaption_ = new QLabel(tr("Номер серии (из 0):"), this);
    grid->addWidget(cycleCaption_, 1, 0);
    cycleText_ = new QLabel("0", this);
    cycleText_->setObjectName("lblCycleText");
    grid->addWidget(cycleText_, 1, 1);
    timeCaption_ = new QLabel(tr("Осталось, сек:"), this);
    grid->addWidget(timeCaption_, 1, 2);
    timeText_ = new QLabel("0", this);
    timeText_->setObjectName("lblTimeText");
    timeText_->setFont(bold);
    grid->addWidget(timeText_, 1, 3);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(12);
    grid->addWidget(bar_, 2, 0, 1, 4);

    vibr_ = new QFrame(this);
    auto* vl = new QHBoxLayout(vibr_);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(new QLabel(tr("Вибр."), vibr_));
    auto* down = new QToolButton(vibr_);
    down->setArrowType(Qt::LeftArrow);
    vibrLevel_ = new QLabel("1", vibr_);
    auto* up = new QToolButton(vibr_);
    up->setArrowType(Qt::RightArrow);
    vl->addWidget(down);
    vl->addWidget(vibrLevel_);
    vl->addWidget(up);
    down->setObjectName("seShakerDown");
    up->setObjectName("seShakerUp");
    down->setToolTip(tr("Регулировка уровня вибрации"));
    up->setToolTip(tr("Регулировка уровня вибрации"));
    vibrLevel_->setToolTip(tr("Текущий уровень вибрации"));
    connect(down, &QToolButton::clicked, this, [this] { stepShaker(-1); });
    connect(up, &QToolButton::clicked, this, [this] { stepShaker(+1); });
    // Spans both text rows in column 4, between the texts and the buttons.
    grid->addWidget(vibr_, 0, 4, 2, 1);
    // The panel is sized once when it appears: the captions that change during the run and the
    // shaker, which comes and goes with the stages, keep their room so nothing gets squeezed.
    QSizePolicy keep = vibr_->sizePolicy();
    // A hidden shaker keeps its room, so the other columns do not shift between stages.
    keep.setRetainSizeWhenHidden(true);
    vibr_->setSizePolicy(keep);
    const QFontMetrics fm(cycleCaption_->font());
    // Sized for a two-digit count, so totals up to 99 fit without relayout.
    cycleCaption_->setMinimumWidth(fm.horizontalAdvance(tr("Номер серии (из 99):")));
    timeCaption_->setMinimumWidth(
        std::max(fm.horizontalAdvance(tr("Осталось, сек:")), fm.horizontalAdvance(tr("Прошло, сек:"))));

    stop_ = new QPushButton(tr("Остановить"), this);
    stop_->setToolTip(tr("Прекратить измерение"));
    skip_ = new QPushButton(tr("Пропустить"), this);
    skip_->setToolTip(tr("Закончить этап"));
    skip_->setEnabled(false);
    grid->addWidget(stop_, 0, 5);
    grid->addWidget(skip_, 1, 5);
    // Stays hidden until some other code shows it.
    hide();
}

void ProgressPanel::attach(MeasurementRun* run) {
    connect(run, &MeasurementRun::stepInfo, this,
            [this](const QString& name, const QString& caption, int rep) {
                etapName_->setText(name);
                cycleCaption_->setText(caption);
                cycleText_->setText(QString::number(rep));
            });
    connect(run, &MeasurementRun::timeCaption, timeCaption_, &QLabel::setText);
    connect(run, &MeasurementRun::timeValue, this, [this](int s) { timeText_->setText(QString::number(s)); });
    connect(run, &MeasurementRun::progressRange, this, [this](int max) {
        // A maximum of 0 would give the range 0..0, which QProgressBar draws as a busy indicator.
        // At least 1 keeps a plain, empty bar.
        bar_->setRange(0, std::max(1, max));
        bar_->setValue(0);
    });
    connect(run, &MeasurementRun::progressValue, this,
            [this](int v) { bar_->setValue(std::clamp(v, 0, bar_->maximum())); });
    connect(run, &MeasurementRun::vibrationPanel, this, [this](bool shown, int level) {
        vibr_->setVisible(shown);
        // The run's level replaces the local one, so the arrows step from what the stage set.
        level_ = level;
        vibrLevel_->setText(QString::number(level));
    });
    connect(run, &MeasurementRun::skipEnabledChanged, skip_, &QPushButton::setEnabled);
    connect(stop_, &QPushButton::clicked, run, &MeasurementRun::stopButton);
    connect(skip_, &QPushButton::clicked, run, &MeasurementRun::skip);
}

void ProgressPanel::stepShaker(int delta) {
    // level_ always takes the returned level. When no change is reported, the label keeps its text
    // and nothing goes out.
    const ShakerStep s = StepShakerLevel(level_, delta);
    level_ = s.level;
    if (!s.changed) return;
    vibrLevel_->setText(QString::number(level_));
    emit shakerLevelRequested(level_);
}

QString ProgressPanel::stepName() const {
    return etapName_->text();
}
QString ProgressPanel::repetitionText() const {
    // Right after construction this gives "Номер серии (из 0): 0".
    return cycleCaption_->text() + " " + cycleText_->text();
}
QString ProgressPanel::timeText() const {
    return timeCaption_->text() + " " + timeText_->text();
}
int ProgressPanel::progressValue() const {
    return bar_->value();
}
int ProgressPanel::progressMaximum() const {
    return bar_->maximum();
}
QString ProgressPanel::shakerText() const {
    return vibrLevel_->text();
}
bool ProgressPanel::vibrationShown() const {
    // isHidden reports the shaker frame's own state even while the whole panel is hidden;
    // isVisible would then return false.
    return !vibr_->isHidden();
}

} // namespace kestro
