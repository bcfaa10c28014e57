/*
 * Builds the measurement run with its own transmitter and receiver over the shared link, and ties
 * it to the main window. The constructor connects each start action to startKind and turns the
 * run's signals into window state: enabled actions, status text, message boxes, the pressed look
 * of the kind buttons and the progress panel. startKind goes through its checks in a fixed order
 * (busy, parameter dialog, overwrite question, open link) and only then starts the run.
 * onProgressShown swaps the running layout and the panel, and onNoAnswer lets the user retry or
 * cancel a timed-out exchange.
 */
#include "RunController.h"

#include "ProgressPanel.h"
#include "common/Prompts.h"
#include "common/Translate.h"
#include "host/ui/MainWindowHost.h"
#include "method/MethodConstants.h"
#include "settings/WorkstationSession.h"

#include <QApplication>

namespace kestro {

RunController::RunController(MainWindowHost& host, Experiment& experiment, WorkstationSession& session,
                             Prompts& prompts, Link* link, QObject* parent)
    : QObject(parent), host_(host), experiment_(experiment), session_(session), prompts_(prompts),
      link_(link), tx_(link), rx_(nullptr) {
    // The receiver is built without a link in the initialiser list and gets it here, before the
    // run that uses it is created.
    rx_.setLink(link);
    // run_ is declared after tx_, rx_ and busy_, so it is destroyed before them and never outlives
    // the objects it is handed.
    run_ = std::make_unique<MeasurementRun>(experiment_, tx_, rx_, session.folder());
    // The run holds the same InstrumentBusy that startKind checks, so a start is refused while
    // anything holds it.
    run_->setBusyFlag(&busy_);
    // The IgnorePoints setting is handed over once, here; nothing in this file passes a later
    // change on to the run.
    run_->setIgnorePoints(session.settings().IgnorePoints);
    // Parented to the main window, so Qt deletes the panel with that window; the controller never
    // deletes it.
    panel_ = new ProgressPanel(host.window());
    panel_->attach(run_.get());

    // The kind is captured by value, so each action starts its own kind.
    for (Kind kind : kKinds)
        connect(host.action(StartAction(kind)), &QAction::triggered, this, [this, kind] { startKind(kind); });
    // A checked debug action turns drawing off, hence the negation.
    connect(host.action(ActionId::DebugNoDraw), &QAction::toggled, this,
            [this](bool off) { run_->setVisual(!off); });

    connect(run_.get(), &MeasurementRun::progressPanelShown, this, &RunController::onProgressShown);
    connect(run_.get(), &MeasurementRun::noAnswer, this, &RunController::onNoAnswer);
    connect(run_.get(), &MeasurementRun::curvesChanged, this, &RunController::curvesChanged);
    // When the run ends, both instrument flags are cleared and the curves are redrawn.
    connect(run_.get(), &MeasurementRun::runFinished, this, [this] {
        host_.setInstrumentState(false, false);
        emit curvesChanged();
    });
    connect(run_.get(), &MeasurementRun::headButtonsEnabled, this, [this](bool on) {
        host_.action(ActionId::LiftUp)->setEnabled(on);
        host_.action(ActionId::LiftDown)->setEnabled(on);
    });
    connect(run_.get(), &MeasurementRun::prepareActionEnabled, host.action(ActionId::MeasurePrepare),
            &QAction::setEnabled);
    connect(run_.get(), &MeasurementRun::restoreActionEnabled, host.action(ActionId::ArchiveRestore),
            &QAction::setEnabled);
    connect(run_.get(), &MeasurementRun::channelCaption, this,
            [this](int n, const QString& caption) { host_.channels().setCaption(n, caption); });
    connect(run_.get(), &MeasurementRun::backupFailed, this, [this](const QString& m) {
        host_.setStatusText(m);
        prompts_.tell(tr("Сообщение").toStdString(),
                      tr("Резервная копия измерений не записана:\n%1").arg(m).toStdString(),
                      PromptIcon::Warning);
    });
    // For example, two repetitions with 3 of 40 points dropped give "<kind name>, повтор 2: ... 3
    // из 40", with the exclusion note added only when that repetition was left out of the
    // calculation.
    connect(run_.get(), &MeasurementRun::pointsDropped, this,
            [this](Kind kind, int repetition, int dropped, int offered, bool excluded) {
                const std::string name = Tr(KindNames[static_cast<std::size_t>(kind)].data());
                QString text = tr("%1, повтор %2: отброшено точек, которые прибор не мог измерить: %3 из %4")
                                   .arg(QString::fromStdString(name))
                                   .arg(repetition)
                                   .arg(dropped)
                                   .arg(offered);
                if (excluded) text += tr("; повтор исключён из расчёта");
                host_.setStatusText(text);
            });
    connect(run_.get(), &MeasurementRun::sweepRefused, this,
            [this](const QString& m) { prompts_.tell(tr("Ошибка").toStdString(), m.toStdString(), PromptIcon::Error); });
    // Only the started kind is checked, and only while the run reports busy. A kind whose start
    // did not make the run busy therefore shows unpressed.
    connect(run_.get(), &MeasurementRun::kindStarted, this, [this](Kind kind) {
        // The kind's tool button shows pressed while its run goes.
        for (Kind k : kKinds) {
            QAction* act = host_.action(StartAction(k));
            act->setCheckable(true);
            act->setChecked(k == kind && run_->busy());
        }
    });
    // The host's stop request (Esc) goes straight to the run's stop button handler.
    connect(&host, &MainWindowHost::stopMeasurementRequested, run_.get(), &MeasurementRun::stopButton);
    // Head lift bytes are written at once through tx_. Without an open link the press is dropped
    // with no message.
    connect(&host, &MainWindowHost::liftRequested, this, [this](unsigned char b) {
        if (link_ && link_->isOpen()) tx_.writeNow(b);
    });
}

RunController::~RunController() = default;

// The conditions panel is collapsed and the log cleared before the questions, so a start cancelled
// later still leaves them collapsed and cleared.
void RunController::startKind(Kind kind) {
    if (busy_.busy()) return;
    host_.setConditionsCollapsed(true);
    emit logCleared();
    // The kind's "All" view action is checked only when it is checkable.
    QAction* view = host_.action(KindAction(KindCommand::All, kind));
    if (view->isCheckable()) view->setChecked(true);
    // The blank kind skips the parameter dialog, and an unset askParameters lets every kind go on.
    if (kind != kBlank && askParameters && !askParameters(kind)) return;
    // Only channel 1 is checked for earlier data of this kind, and the question is asked only when
    // Warnings is above zero.
    if (session_.settings().Warnings > 0 && experiment_.channel(1).kindHasData(kind)) {
        QApplication::beep();
        std::string q = tr("Все кривые, записанные ранее как \"%1\" будут переписаны заново.\n\rПродолжить ?")
                            .arg(QString::fromStdString(Tr(KindNames[static_cast<std::size_t>(kind)].data())))
                            .toStdString();
        if (prompts_.ask("", q, kYes | kNo, PromptIcon::Question) != PromptAnswer::Yes) return;
    }
    // The link is checked last, so the user may answer the questions before learning that the
    // instrument is not connected.
    if (!link_ || !link_->isOpen()) {
        prompts_.tell(tr("Сообщение").toStdString(), tr("Прибор не подключен.").toStdString(), PromptIcon::Information);
        return;
    }
    run_->start(kind);
    emit curvesChanged();
}

// The instrument state gets both the shared busy flag and the run's own state, so the window can
// tell the run apart from other holders.
void RunController::onProgressShown(bool shown) {
    host_.setRunningLayout(shown);
    host_.setInstrumentState(busy_.busy(), run_->busy());
    if (shown) {
        host_.placeAfterTools(panel_);
        panel_->show();
        panel_->raise();
    } else {
        panel_->hide();
        // On hide every start action is unchecked, which undoes the pressed look set in
        // kindStarted.
        for (Kind k : kKinds)
            host_.action(StartAction(k))->setChecked(false);
    }
}

// Any answer other than Retry, including closing the box, counts as Cancel. noAnswerCancelled is
// emitted before the run is told to cancel.
void RunController::onNoAnswer() {
    QApplication::beep();
    PromptAnswer a =
        prompts_.ask(tr("Сообщение").toStdString(), tr(" Нет ответа от прибора ").toStdString(), kRetry | kCancel, PromptIcon::Information);
    if (a == PromptAnswer::Retry) {
        run_->retryAfterNoAnswer();
        return;
    }
    emit noAnswerCancelled();
    run_->cancelAfterNoAnswer();
}

} // namespace kestro
