#pragma once
// Ties the measurement run to the main window: the start actions with their questions, the
// progress panel and the running layout, the time-out box, the head buttons and Esc.
#include "instrument/Link.h"
#include "instrument/Receiver.h"
#include "instrument/Transmitter.h"
#include "run/MeasurementRun.h"

#include <QObject>
#include <functional>
#include <memory>

namespace kestro {

class MainWindowHost;
class Prompts;
class ProgressPanel;
class WorkstationSession;

class RunController : public QObject {
    Q_OBJECT
public:
    // The experiment is the one the main window's channel windows show.
    RunController(MainWindowHost& host, Experiment& experiment, WorkstationSession& session, Prompts& prompts,
                  Link* link, QObject* parent = nullptr);
    ~RunController() override;

    MeasurementRun& run() { return *run_; }
    // Held by the run, the washing or the electrode preparation: one of them at a time.
    InstrumentBusy& instrumentBusy() { return busy_; }
    Transmitter& transmitter() { return tx_; }
    Receiver& receiver() { return rx_; }
    ProgressPanel* panel() const { return panel_; }

    // The parameter dialog of a kind before its run (standard, sample, addition); true when
    // confirmed. Without one the start goes on.
    std::function<bool(Kind kind)> askParameters;

    // The start handler of the four measurement actions (and of Retry).
    void startKind(Kind kind);

signals:
    void curvesChanged();
    // The no-answer box was answered with Cancel (before the run is stopped).
    void noAnswerCancelled();
    // A measurement is being started: the communication log is emptied.
    void logCleared();

private:
    void onProgressShown(bool shown);
    void onNoAnswer();

    MainWindowHost& host_;
    Experiment& experiment_;
    WorkstationSession& session_;
    Prompts& prompts_;
    Link* link_;
    Transmitter tx_;
    Receiver rx_;
    InstrumentBusy busy_;
    std::unique_ptr<MeasurementRun> run_;
    ProgressPanel* panel_ = nullptr;
};

} // namespace kestro
