#include "RunController.h"

#include "ProgressPanel.h"
#include "method/MethodConstants.h"
#include "archive/ui/ConditionsPanel.h"
#include "shell/ui/MainForm.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace kestro {

RunController::RunController(MainForm& main, Experiment& experiment, WorkstationSession& session,
                             Prompts& prompts, Link* link, QObject* parent)
    : QObject(parent), main_(main), experiment_(experiment), session_(session), prompts_(prompts),
      link_(link), tx_(link), rx_(nullptr) {
    rx_.setLink(link);
    run_ = std::make_unique<MeasurementRun>(experiment_, tx_, rx_, session.folder());
    run_->setBusyFlag(&busy_);
    run_->setIgnorePoints(session.settings().IgnorePoints);
    panel_ = new ProgressPanel(&main);
    panel_->attach(run_.get());

    MainActions& a = main.actions();
    for (Kind kind : kKinds)
        connect(a.startAction(kind), &QAction::triggered, this, [this, kind] { startKind(kind); });
    connect(a["a_DebugNoDraw"], &QAction::toggled, this, [this](bool off) { run_->setVisual(!off); });

    connect(run_.get(), &MeasurementRun::progressPanelShown, this, &RunController::onProgressShown);
    connect(run_.get(), &MeasurementRun::noAnswer, this, &RunController::onNoAnswer);
    connect(run_.get(), &MeasurementRun::curvesChanged, this, &RunController::curvesChanged);
    connect(run_.get(), &MeasurementRun::runFinished, this, [this] {
        main_.setInstrumentState(false, false);
        emit curvesChanged();
    });
    connect(run_.get(), &MeasurementRun::headButtonsEnabled, this, [&a](bool on) {
        a["a_LiftUp"]->setEnabled(on);
        a["a_LiftDown"]->setEnabled(on);
    });
    connect(run_.get(), &MeasurementRun::prepareActionEnabled, a["a_MeasurePrepare"], &QAction::setEnabled);
    connect(run_.get(), &MeasurementRun::restoreActionEnabled, a["a_ArchiveRestore"], &QAction::setEnabled);
    connect(run_.get(), &MeasurementRun::channelCaption, this, [this](int n, const QString& caption) {
        const auto windows = main_.mdiArea()->subWindowList(QMdiArea::CreationOrder);
        if (n - 1 < windows.size()) windows[n - 1]->setWindowTitle(caption);
    });
    connect(run_.get(), &MeasurementRun::backupFailed, this, [this](const QString& m) {
        main_.statusText()->setText(m);
        prompts_.tell(tr("Сообщение").toStdString(),
                      tr("Резервная копия измерений не записана:\n%1").arg(m).toStdString(),
                      PromptIcon::Warning);
    });
    connect(run_.get(), &MeasurementRun::pointsDropped, this,
            [this](int kind, int repetition, int dropped, int offered, bool excluded) {
                QString text = tr("%1, повтор %2: отброшено точек, которые прибор не мог измерить: %3 из %4")
                                   .arg(QString::fromUtf8(
                                       KindNames[static_cast<std::size_t>(kind)].data(),
                                       static_cast<int>(KindNames[static_cast<std::size_t>(kind)].size())))
                                   .arg(repetition)
                                   .arg(dropped)
                                   .arg(offered);
                if (excluded) text += tr("; повтор исключён из расчёта");
                main_.statusText()->setText(text);
            });
    connect(run_.get(), &MeasurementRun::sweepRefused, this,
            [this](const QString& m) { prompts_.tell("Ошибка", m.toStdString(), PromptIcon::Error); });
    connect(run_.get(), &MeasurementRun::kindStarted, this, [this](int kind) {
        // The kind's tool button shows pressed while its run goes.
        for (Kind k : kKinds) {
            QAction* act = main_.actions().startAction(k);
            act->setCheckable(true);
            act->setChecked(k == kind && run_->busy());
        }
    });
    connect(&main, &MainForm::stopMeasurementRequested, run_.get(), &MeasurementRun::stopButton);
    connect(&main, &MainForm::liftRequested, this, [this](unsigned char b) {
        if (link_ && link_->isOpen()) tx_.writeNow(b);
    });
}

RunController::~RunController() = default;

void RunController::startKind(int kind) {
    if (busy_.busy()) return;
    main_.conditions()->setCollapsed(true);
    emit logCleared();
    QAction* view = main_.actions().kindAction("All", static_cast<Kind>(kind));
    if (view->isCheckable()) view->setChecked(true);
    if (kind > 0 && askParameters && !askParameters(kind)) return;
    if (session_.settings().Warnings > 0 && experiment_.channel(1).curve(kind, 1).Count() > 0) {
        QApplication::beep();
        std::string q = std::string("Все кривые, записанные ранее как \"") +
                        std::string(KindNames[static_cast<std::size_t>(kind)]) +
                        "\" будут переписаны заново.\n\rПродолжить ?";
        if (prompts_.ask("", q, kYes | kNo, PromptIcon::Question) != PromptAnswer::Yes) return;
    }
    if (!link_ || !link_->isOpen()) {
        prompts_.tell("Сообщение", "Прибор не подключен.", PromptIcon::Information);
        return;
    }
    run_->start(kind);
    emit curvesChanged();
}

void RunController::placePanel() {
    QToolBar* bar = main_.findChild<QToolBar*>("ToolBarMain");
    int left = bar ? bar->geometry().left() + 8 : 0;
    if (bar) {
        // After the last visible tool button.
        int right = 0;
        for (QAction* act : bar->actions())
            if (act->isVisible()) right = std::max(right, bar->actionGeometry(act).right());
        left = bar->geometry().left() + right + 8;
    }
    panel_->adjustSize();
    if (left + panel_->width() > main_.width() - 4) left = std::max(0, main_.width() - panel_->width() - 4);
    int top = bar ? bar->geometry().top() : 0;
    panel_->move(left, top);
}

void RunController::onProgressShown(bool shown) {
    main_.setRunningLayout(shown);
    main_.setInstrumentState(busy_.busy(), run_->busy());
    if (shown) {
        placePanel();
        panel_->show();
        panel_->raise();
    } else {
        panel_->hide();
        for (Kind k : kKinds)
            main_.actions().startAction(k)->setChecked(false);
    }
}

void RunController::onNoAnswer() {
    QApplication::beep();
    PromptAnswer a =
        prompts_.ask("Сообщение", " Нет ответа от прибора ", kRetry | kCancel, PromptIcon::Information);
    if (a == PromptAnswer::Retry) {
        run_->retryAfterNoAnswer();
        return;
    }
    emit noAnswerCancelled();
    run_->cancelAfterNoAnswer();
}

} // namespace kestro
