#include "WorkstationWiring.h"

#include "Simulator/drivers/SimInProcess.h"
#include "Simulator/drivers/SimulatorHost.h"
#include "Simulator/model/ScenarioData.h"
#include "archive/ui/ArchiveCommands.h"
#include "archive/ui/ConditionsPanel.h"
#include "calc/ui/CalcController.h"
#include "instrument/InProcessLink.h"
#include "instrument/ui/CommLogPanel.h"
#include "instrument/ui/ConnectionController.h"
#include "reports/ui/DocumentsFolder.h"
#include "reports/ui/ReportsController.h"
#include "run/ui/OperationsController.h"
#include "run/ui/RunController.h"
#include "settings/WorkstationSession.h"
#include "shell/IdleTrigger.h"
#include "shell/UpdateLauncher.h"
#include "shell/ui/ChannelWindows.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MethodCommands.h"
#include "verification/ui/VerificationController.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace kestro {

namespace {
// How long the keyboard and the mouse rest before the updater's check starts.
constexpr std::chrono::seconds kUpdateCheckQuiet{10};
} // namespace

WorkstationWiring::WorkstationWiring(MainForm& main, WorkstationSession& session, Prompts& prompts,
                                     WiringOptions options)
    : QObject(&main), main_(main), session_(session), options_(options) {
    ConnectionOptions co;
    co.serviceView = options.serviceView;
    co.demo = options.demo;
    co.useSystemBus = options.useSystemBus;
    MainWindowHost& host = main.host();
    connection_ = std::make_unique<ConnectionController>(host, session, prompts, co);
    if (options.demo) {
        simulator_ = std::make_unique<sim::SimulatorHost>(1);
        simulator_->setSpeed(options.demoSpeed);
        connection_->setSimulatorFactory([this](const InstrumentEntry&) {
            auto link = std::make_unique<InProcessLink>();
            new sim::SimInProcess(simulator_.get(), link.get(), link.get());
            return link;
        });
    }

    run_ = std::make_unique<RunController>(host, main.experiment(), session, prompts, connection_->link());
    connection_->setInstrumentIo(&run_->transmitter(), &run_->receiver().parser());
    connection_->setBusyCheck([this] { return run_->instrumentBusy().busy(); });
    operations_ = std::make_unique<OperationsController>(host, *run_, session, prompts, connection_->link());
    // The gas-valve variant holds for every operation that sends a control byte of the method.
    run_->run().setExpGas(options.expGas);
    operations_->washing().setExpGas(options.expGas);
    operations_->preparation().setExpGas(options.expGas);
    // A shaker level chosen during a run goes to the method editor's copy while the editor is open.
    operations_->shaker().editorTakesLevel = [this](int stage, int level) {
        return main_.methods().takeStageLevel(stage, level);
    };
    if (simulator_) {
        connect(&run_->run(), &MeasurementRun::kindStarted, this,
                [this](Kind kind) { simulator_->control().applyKind(kind); });
    }

    // The windows show what the run adds: points once a second, evaluations after each repetition.
    connect(run_.get(), &RunController::curvesChanged, this, [this] { main_.channels().refreshAll(); });

    // The communication log: packets as the transmitter reaches them, the run's and the service
    // run's lines; emptied when a measurement, a washing or the service run starts.
    commLog_ = new CommLogPanel(main);
    run_->transmitter().setLogSink([this](std::string_view line) {
        commLog_->log(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    });
    connect(&run_->run(), &MeasurementRun::logLine, commLog_, &CommLogPanel::log);
    connect(run_.get(), &RunController::logCleared, commLog_, &CommLogPanel::clearLog);
    connect(operations_.get(), &OperationsController::logLine, commLog_, &CommLogPanel::log);
    connect(operations_.get(), &OperationsController::logCleared, commLog_, &CommLogPanel::clearLog);
    connect(operations_.get(), &OperationsController::logHidden, commLog_, &CommLogPanel::hideLog);
    connect(&host, &MainWindowHost::serviceLogToggled, commLog_, &CommLogPanel::toggle);
    // The channel windows are arranged again once the dock has taken or given back its room.
    connect(commLog_, &CommLogPanel::shownChanged, this,
            [this] { QTimer::singleShot(0, &main_, [this] { main_.channels().arrange(); }); });

    calc_ = std::make_unique<CalcController>(host, main.experiment(), session, prompts,
                                             CalcDlgOptions{options.serviceView, options.controlCheckView});
    run_->askParameters = [this](Kind kind) { return calc_->askParameters(kind); };

    // The protocol and printing take the conditions and the comment as the main window shows them.
    ReportSources sources;
    sources.conditions = [&main] {
        const ConditionsPanel* p = main.conditions();
        return Conditions{p->temperature(), p->pressure(), p->humidity()};
    };
    sources.comment = [&main] { return main.conditions()->comment().toStdString(); };
    sources.lastArchive = [&main] { return main.archive().lastArchive(); };
    reports_ = std::make_unique<ReportsController>(host, main.experiment(), session.folder(), prompts,
                                                   std::move(sources));
    reports_->setResultsDialog(calc_->calcDlg());

    // The verification wizard: its washing and registrations are the workstation's own (with their
    // checks and windows); the sample and the addition take the point's parameters without asking.
    VerificationIo vio;
    vio.run = &run_->run();
    vio.washing = &operations_->washing();
    vio.startRun = [this](Kind kind) {
        auto ask = std::move(run_->askParameters);
        run_->askParameters = nullptr;
        run_->startKind(kind);
        run_->askParameters = std::move(ask);
        return run_->run().busy();
    };
    vio.startWashing = [this] {
        operations_->wash();
        return operations_->washing().active();
    };
    verification_ = std::make_unique<VerificationController>(host, main.experiment(), session.folder(),
                                                             prompts, std::move(vio));
    verification_->documentsFolder = DocumentsFolder();
    verification_->instrumentNumber = [this] { return connection_->connectedName(); };
    if (simulator_) {
        // The simulated cells hold each point's solutions.
        connect(&verification_->engine(), &VerificationEngine::pointEntered, this,
                [this](int point) { simulator_->control().execute("verify " + std::to_string(point)); });
    }

    connect(host.action(ActionId::HelpUpdate), &QAction::triggered, this,
            [this] { RunUpdaterAndWait(updaterFolder(), "force"); });

    // The check is a program of its own (its start and its memory come on top of ours): it waits
    // until nobody has touched the workstation for a while and nothing is being measured.
    updateCheck_ = new IdleTrigger(
        kUpdateCheckQuiet, [this] { return run_->instrumentBusy().busy() || run_->run().busy(); },
        [this] { StartUpdater(updaterFolder(), "check"); }, this);
}

WorkstationWiring::~WorkstationWiring() = default;

std::filesystem::path WorkstationWiring::updaterFolder() const {
    // The updater lies beside the programs, which is the program folder unless that was not writable.
    if (!options_.updaterFolder.empty()) return options_.updaterFolder;
    return QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath();
}

void WorkstationWiring::afterFirstShow() {
    // On the simulated analyser the parameter dialogs open with the data of the solutions its
    // cells hold, so a demonstration series calculates to the simulator's truth.
    if (simulator_) sim::ApplyScenarioData(simulator_->control().scenario(), main_.experiment());
    // The main window is laid out: what the instrument sends is read from now on.
    run_->receiver().parser().acceptInput();
    connection_->start();
    if (options_.runUpdater) updateCheck_->arm();
}

void WorkstationWiring::atExit() {
    run_->receiver().parser().ignoreInput();
    connection_->shutdown();
    if (options_.runUpdater) StartUpdater(updaterFolder(), "update");
}

} // namespace kestro
