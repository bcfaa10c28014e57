#pragma once
// The stage sequencer and the measurement kinds: walks the method step by step on the instrument,
// follows its frames, turns sweep frames into curve points of the three channels, post-processes
// every finished repetition and backs the experiment up after every sweep. Everything runs on the
// UI thread; pauses are timers, never nested event loops. Questions and dialogs belong to the
// caller: start() is called once the analyst has confirmed.
#include "BackupWriter.h"
#include "InstrumentBusy.h"
#include "SweepPlan.h"
#include "SweepPointCheck.h"
#include "archive/Experiment.h"
#include "instrument/FrameConsumer.h"
#include "instrument/PacketBuilders.h"
#include "instrument/Receiver.h"
#include "instrument/SweepParams.h"
#include "instrument/Transmitter.h"
#include "settings/ProgramFolder.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace kestro {

class MeasurementRun : public QObject, public FrameConsumer {
    Q_OBJECT
public:
    MeasurementRun(Experiment& experiment, Transmitter& tx, Receiver& rx, ProgramFolder folder,
                   QObject* parent = nullptr);

    void setIgnorePoints(int n) { ignorePoints_ = n; }
    void setExpGas(bool on) { expGas_ = on; }
    void setVisual(bool on) { onVisual_ = on; } // "Отключить визуализацию" unticked
    bool visual() const { return onVisual_; }
    // Shortens the fixed waits in tests (1.0 = the workstation's timing).
    void setTimeScale(double scale) { timeScale_ = scale; }

    bool busy() const { return busy_; }
    // The instrument flag shared with the washing and the electrode preparation: a run starts
    // only while it is free and holds it until Stop.
    void setBusyFlag(InstrumentBusy* flag) { shared_ = flag; }
    // The stage whose vibration level the shaker buttons change.
    int shakerStage() const { return shakerStage_; }
    bool runActive() const { return rx_.parser().running(); }
    bool sweepActive() const { return rx_.parser().sweeping(); }
    Kind curType() const { return curType_; }
    int curEtap() const { return curEtap_; }
    bool skipEnabled() const { return skipEnabled_; }

    // Starts a run of the kind (steps after the parameter dialog and the overwrite question).
    // Nothing happens while the instrument is busy. False when nothing was started.
    bool start(Kind kind);
    // "Остановить" (and Esc): Stop, then the progress panel goes.
    void stopButton();
    // "Пропустить": return to the initial state, 500 ms, next step.
    void skip();
    // The time-out box: Retry restarts the same kind from its first step; Cancel stops.
    void retryAfterNoAnswer();
    void cancelAfterNoAnswer();

    // FrameConsumer
    void log(std::string_view line) override;
    void stageFrame(const StageRecord& r) override;
    bool sweepPoint(const ChannelValues& cur, const ChannelValues& base) override;
    void sweepEndMarker() override;

signals:
    void logLine(const QString& line);
    void progressPanelShown(bool shown);
    // Step name, repetition text ("Номер серии (из N):"), repetition number.
    void stepInfo(const QString& name, const QString& repCaption, int rep);
    void timeCaption(const QString& caption); // "Осталось, сек:" / "Прошло, сек:"
    void timeValue(int seconds);
    void progressRange(int maximum);
    void progressValue(int value);
    void vibrationPanel(bool shown, int level);
    void channelCaption(int channel, const QString& caption);
    void headButtonsEnabled(bool enabled);
    void prepareActionEnabled(bool enabled);
    void restoreActionEnabled(bool enabled);
    void skipEnabledChanged(bool enabled);
    void kindStarted(Kind kind);
    void curvesChanged(); // points were added or curves evaluated
    void backupWritten(); // "Temp.dat" after a sweep
    // The first backup of a run that could not be written (later failures are only counted).
    void backupFailed(const QString& message);
    void noAnswer(); // " Нет ответа от прибора "
    // At the end of a sweep that brought frames the instrument cannot have sent: how many of its
    // points were dropped, of how many; with too many the repetition is excluded (greyed).
    void pointsDropped(Kind kind, int repetition, int dropped, int offered, bool excluded);
    void runFinished();
    void sweepRefused(const QString& reason);

private:
    ProtocolContext context() const;
    void resetKind(Kind kind);
    void startCurrentStep();
    void startStage(int k);
    void startSweep();
    void nextStage();
    void closeRepetition(int r0);
    void stop();
    void drainQueue();
    void sweepEnd();
    void addPoints(const ChannelValues& cur, const ChannelValues& base, double e, bool chrono,
                   bool timeScale);
    void reportDroppedPoints();
    void startHold();
    void respreadCurves();
    void showStepInfo();
    void stageDisplay();
    void setSkip(bool on);
    void playStep(const PacketScript& script, std::function<void()> then);
    QString repetitionCaption() const; // "Номер серии (из N):"
    int ms(int interval) const;
    // The period of the once-a-second timers (display, drain, seconds count) on the instrument's clock.
    int everySecond() const;
    void setBusy(bool on);
    const TSweepRec& sweepSlot() const;

    Experiment& experiment_;
    Transmitter& tx_;
    Receiver& rx_;
    ProgramFolder folder_;
    int ignorePoints_ = 0;
    bool expGas_ = false;
    bool onVisual_ = true;
    double timeScale_ = 1.0;

    bool busy_ = false;
    InstrumentBusy* shared_ = nullptr;
    int shakerStage_ = 0;
    Kind curType_ = kBlank;
    int curRep_ = 0;
    int curEtap_ = 0;
    bool reversePass_ = false;
    bool holdPhase_ = false;
    bool skipEnabled_ = false;
    bool stageFrameSeen_ = false;
    int maxPoints_ = 0;
    int backupFailures_ = 0;
    BackupWriter backup_;
    int progress_ = 0;
    int sweepSeconds_ = 0;
    SweepParams sweep_;
    SweepPlan plan_;
    SweepPointTally tally_;
    double skippedX_ = 0; // the increment of dropped points, added to the next point kept
    double globalH_ = 0;
    QElapsedTimer wallClock_;
    qint64 chronoStartMs_ = -1; // workstation time of a chronoamperometric record's first frame
    long chronoFrames_ = 0;     // frames of the record before the current one
    std::vector<TAddPoint> queue_;

    QTimer timerEtap_, timerEtapEnd_, timerSweep_, timerSweepEnd_, sweepTimer_, stepInfoTimer_;
};

} // namespace kestro
