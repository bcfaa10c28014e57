/*
 * Owns the washing, preparation, shaker and service-run objects and their windows, and ties them
 * to the main window's actions. The first three share the RunController's transmitter and its
 * InstrumentBusy, the single gate that decides who may talk to the instrument. Their signals come
 * back here to toggle the head-lift buttons, the "Отмывка" action and the main window's busy
 * state. The service window checks the same gate only when Start is pressed.
 */
#include "OperationsController.h"

#include "ElectrTimer.h"
#include "FormRun.h"
#include "ProgressPanel.h"
#include "RunController.h"
#include "Treatment.h"
#include "common/Prompts.h"
#include "host/ui/MainWindowHost.h"
#include "instrument/PacketBuilders.h"
#include "settings/FormStorage.h"
#include "settings/WorkstationSession.h"

#include <QSpinBox>

namespace kestro {

namespace {
// The context names this class, so tr() inside it finds the translation.
const char* const kNoInstrument = QT_TRANSLATE_NOOP("kestro::OperationsController", "Прибор не подключен.");
}

OperationsController::OperationsController(MainWindowHost& host, RunController& run,
                                           WorkstationSession& session, Prompts& prompts, Link* link,
                                           QObject* parent)
    : QObject(parent), host_(host), run_(run), session_(session), prompts_(prompts), link_(link) {
    MethodState& method = session_.method();
    InstrumentBusy& busy = run_.instrumentBusy();
    // Washing, preparation and shaker all claim the same InstrumentBusy the measurement run uses.
    washing_ = std::make_unique<Washing>(busy, run_.transmitter(), method);
    preparation_ = std::make_unique<Preparation>(busy, run_.transmitter(), run_.receiver());
    shaker_ = std::make_unique<ShakerControl>(busy, run_.transmitter(), method);
    // ServiceRun gets only the transmitter; the busy check for it is the callback handed to its
    // window.
    service_ = std::make_unique<ServiceRun>(run_.transmitter());
    fRun_ = std::make_unique<FormStorage>(session_.folder() / files::kFRun);

    washWindow_ = new TElectrTimer(*washing_, method, host_.window());
    treatment_ = new TTreatment(*preparation_, method, prompts_, host_.window());
    serviceWindow_ = new TFormRun(
        *service_, *fRun_, [this] { return run_.instrumentBusy().busy(); }, host_.window());

    connect(host_.action(ActionId::MeasureWash), &QAction::triggered, this, [this] { wash(); });
    connect(host_.action(ActionId::MeasurePrepare), &QAction::triggered, this, [this] { prepare(); });
    connect(host_.action(ActionId::DebugRun), &QAction::triggered, this, [this] { openServiceRun(); });
    connect(washing_.get(), &Washing::logCleared, this, &OperationsController::logCleared);
    connect(service_.get(), &ServiceRun::logLine, this, &OperationsController::logLine);

    connect(washing_.get(), &Washing::headButtonsEnabled, this, &OperationsController::setHeadButtons);
    connect(preparation_.get(), &Preparation::headButtonsEnabled, this,
            &OperationsController::setHeadButtons);
    connect(washing_.get(), &Washing::finished, this, [this] {
        // The tool button "Отмывка" shows pressed only while the washing goes on.
        QAction* act = host_.action(ActionId::MeasureWash);
        act->setChecked(false);
        // Unchecked first and then made non-checkable, so plain clicks do not toggle it until
        // wash() makes it checkable again.
        act->setCheckable(false);
        instrumentStateChanged();
    });
    connect(preparation_.get(), &Preparation::runningChanged, this, [this] { instrumentStateChanged(); });
    connect(treatment_, &TTreatment::closedWindow, this,
            [this] { host_.action(ActionId::MeasurePrepare)->setEnabled(true); });

    // The shaker buttons of the progress panel.
    connect(run_.panel(), &ProgressPanel::shakerLevelRequested, this,
            [this](int level) { shaker_->apply(level, run_.run().shakerStage()); });
    // A silent instrument answered with Cancel presses the preparation button.
    connect(&run_, &RunController::noAnswerCancelled, this, [this] {
        // Only while a preparation runs; otherwise the Cancel has no effect here.
        if (preparation_->running()) treatment_->okClick();
    });
    // Esc in another window while the instrument is busy: washing and preparation end.
    connect(&host_, &MainWindowHost::stopOperationsRequested, this, [this] {
        washing_->end();
        preparation_->interrupt();
    });
}

OperationsController::~OperationsController() = default;

void OperationsController::setHeadButtons(bool enabled) {
    host_.action(ActionId::LiftUp)->setEnabled(enabled);
    host_.action(ActionId::LiftDown)->setEnabled(enabled);
}

void OperationsController::instrumentStateChanged() {
    host_.setInstrumentState(run_.instrumentBusy().busy(), run_.run().busy());
}

void OperationsController::wash() {
    QAction* act = host_.action(ActionId::MeasureWash);
    // A click on a checkable action has already toggled it; resetting it to active() undoes that
    // toggle while the instrument is held.
    if (run_.instrumentBusy().busy()) {
        act->setChecked(washing_->active());
        return;
    }
    if (!link_ || !link_->isOpen()) {
        act->setChecked(false);
        prompts_.tell(tr("Сообщение").toStdString(), tr(kNoInstrument).toStdString(), PromptIcon::Information);
        return;
    }
    // Shown before start so showEvent has loaded EditTime. The setLimit below then replaces the
    // raw WashTime that start used with the spin box value, so a WashTime of 5 becomes 10.
    washWindow_->showAt(host_.pointBelow(ActionId::MeasureWash));
    // Fails when the instrument is already claimed or the packets cannot be sent.
    if (!washing_->start()) {
        washWindow_->hide();
        act->setChecked(false);
        prompts_.tell(tr("Сообщение").toStdString(), tr(kNoInstrument).toStdString(), PromptIcon::Information);
        return;
    }
    // The same clamped value also keeps the window's field and the washing's limit in agreement.
    washing_->setLimit(washWindow_->EditTime->value());
    act->setCheckable(true);
    act->setChecked(true);
    instrumentStateChanged();
}

void OperationsController::prepare() {
    if (run_.instrumentBusy().busy()) return;
    // Sent before the window shows, and only when no other operation holds the instrument.
    run_.transmitter().play(PrepareStopPackets());
    treatment_->showAt(host_.pointBelow(ActionId::MeasurePrepare));
}

void OperationsController::openServiceRun() {
    emit logCleared();
    host_.channels().arrange();
    // Single-shot, so each opening adds one handler that disconnects after firing; a plain
    // connection would pile up one more arrange per opening.
    connect(
        serviceWindow_, &QDialog::finished, this,
        [this] {
            emit logHidden();
            host_.channels().arrange();
        },
        Qt::SingleShotConnection);
    // open() returns at once; the log and layout are restored in the finished handler above.
    serviceWindow_->open();
}

} // namespace kestro
