#pragma once
// The service run: four hand-set stages (UV lamp, lid, gas valve) cycled 1, 2, 3, 4, 1, ... for a
// set number of hours, then the instrument is reset. The 3 s waits after the lid commands are
// timers that "Стоп" cuts short; nothing waits in a nested event loop.
#include "instrument/Transmitter.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

namespace kestro {

struct ServiceStage {
    int seconds = 5; // 5..3600
    bool uv = false;
    bool lid = false; // raise the head for the stage
    bool valve = false;
    int vibr = 0; // stored with the window, not sent
};

struct ServiceRunSettings {
    int hours = 1; // 1..100
    std::array<ServiceStage, 4> stages{};
};

class ServiceRun : public QObject {
    Q_OBJECT
public:
    // Milliseconds since the epoch (the end time is shown as a time of day).
    using Clock = std::function<qint64()>;
    static constexpr int kLidWaitMs = 3000;

    explicit ServiceRun(Transmitter& tx, QObject* parent = nullptr);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Shortens the stage times, the waits and the clock timer in tests (1.0 = real time).
    void setTimeScale(double scale) { scale_ = scale; }

    bool running() const { return running_; }
    bool cancelled() const { return cancel_; }
    int etap() const { return etap_; }
    bool prevUp() const { return prevUp_; }
    qint64 endTimeMs() const { return endMs_; }

    // "Запуск".
    void start(const ServiceRunSettings& s);
    // "Стоп", and the end of the working time.
    void stop();

signals:
    void logLine(const QString& line);
    // The stage now running (1..4); 0 after the stop.
    void stageShown(int stage);
    void elapsedText(const QString& text);
    void endTimeText(const QString& text);
    void runningChanged(bool running);
    // A stage whose commands could not reach the instrument (no link, or the link dropped).
    void hangRecorded(const QString& line);

private:
    void stageStep();
    void stageBody();
    void advance();
    void tick();
    void log(const QString& line);
    // Sends the script, then waits `ms` before `next` (unless stopped meanwhile).
    void sendThenWait(const PacketScript& s, int ms, std::function<void()> next);
    int scaled(qint64 ms) const;
    void play(const PacketScript& s, std::function<void()> done = {});
    void recordHang();

    Transmitter& tx_;
    Clock clock_;
    double scale_ = 1.0;
    ServiceRunSettings settings_;
    bool running_ = false;
    bool cancel_ = false;
    bool prevUp_ = false;
    int etap_ = 1;
    qint64 startMs_ = 0;
    qint64 endMs_ = 0;
    QTimer timer_;     // Timer: every second
    QTimer timerEtap_; // TimerEtap: end of the stage
    QTimer wait_;      // the 3 s after a lid command
    std::function<void()> afterWait_;
    int generation_ = 0; // a stop invalidates continuations still queued
};

} // namespace kestro
