#pragma once
// Everything KestroPro wires around its main window: the instrument connection, the measurement
// run, the calculation dialogs, the protocol and printing, the verification wizard, and the updater, with the
// built-in simulated analyser for --demo.
#include <QObject>
#include <filesystem>
#include <memory>

namespace kestro {

class CalcController;
class IdleTrigger;
class CommLogPanel;
class ConnectionController;
class MainForm;
class OperationsController;
class Prompts;
class ReportsController;
class RunController;
class VerificationController;
class WorkstationSession;
namespace sim {
class SimulatorHost;
}

struct WiringOptions {
    bool serviceView = false;
    bool demo = false;             // "--demo": the simulator is the instrument
    bool controlCheckView = false; // "kxw"
    double demoSpeed = 1.0;        // the simulator's virtual seconds per real second
    bool expGas = false;           // the gas-valve variant, from the program's own file name
    bool useSystemBus = true;      // false: no Bluetooth (tests)
    // Where "Update" lies; empty: beside the program.
    std::filesystem::path updaterFolder;
    // The updater: its daily check, started once the workstation is idle, and its installation
    // at exit. Off while the start-up is being measured.
    bool runUpdater = true;
};

class WorkstationWiring : public QObject {
public:
    WorkstationWiring(MainForm& main, WorkstationSession& session, Prompts& prompts, WiringOptions options);
    ~WorkstationWiring() override;

    // The end of the first showing: the list of instruments, the last instrument connected; the
    // updater's daily check is started later, once nobody works at the workstation for a while.
    void afterFirstShow();
    // The program ends: "DeviceName" stored, the link closed, the updater's installation started.
    void atExit();

    RunController& run() { return *run_; }
    OperationsController& operations() { return *operations_; }
    CalcController& calc() { return *calc_; }
    ConnectionController& connection() { return *connection_; }
    CommLogPanel& commLog() { return *commLog_; }
    ReportsController& reports() { return *reports_; }
    VerificationController& verification() { return *verification_; }
    // The built-in simulated analyser of --demo; none otherwise.
    sim::SimulatorHost* simulator() { return simulator_.get(); }
    // What starts the updater's check (armed by afterFirstShow unless the options turn the updater off).
    IdleTrigger& updateCheck() { return *updateCheck_; }

private:
    std::filesystem::path updaterFolder() const;

    MainForm& main_;
    WorkstationSession& session_;
    WiringOptions options_;
    std::unique_ptr<sim::SimulatorHost> simulator_;
    std::unique_ptr<ConnectionController> connection_;
    std::unique_ptr<RunController> run_;
    std::unique_ptr<OperationsController> operations_;
    std::unique_ptr<CalcController> calc_;
    std::unique_ptr<ReportsController> reports_;
    std::unique_ptr<VerificationController> verification_;
    CommLogPanel* commLog_ = nullptr;    // owned by the main window
    IdleTrigger* updateCheck_ = nullptr; // owned by this object
};

} // namespace kestro
