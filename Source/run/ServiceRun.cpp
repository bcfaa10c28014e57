/*
 * Drives the service cycle with Qt timers only. start resets the state, fixes the end time and
 * enters stageStep. Each stage first lowers a lid the previous stage left raised. stageBody then
 * arms the stage timer, whose timeout re-enters stageStep, and either raises the lid and waits or
 * sends the stage's control byte. A once-a-second tick shows the elapsed time and calls stop once
 * the end time is reached. stop sets cancel_ and bumps generation_, so transmitter callbacks and
 * waits still pending do nothing, and then resets the instrument.
 */
#include "ServiceRun.h"

#include "OperationRules.h"
#include "instrument/PacketBuilders.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace kestro {

ServiceRun::ServiceRun(Transmitter& tx, QObject* parent) : QObject(parent), tx_(tx) {
    // Wall-clock time by default; setClock replaces it.
    clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ServiceRun::tick);
    timerEtap_.setSingleShot(true);
    connect(&timerEtap_, &QTimer::timeout, this, &ServiceRun::stageStep);
    connect(&tx_, &Transmitter::aborted, this, [this] {
        if (running_) recordHang();
    });
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, [this] {
        // The continuation is moved out and cleared before it runs, so the continuation itself may
        // arm a new wait; after a stop it is dropped.
        auto next = std::move(afterWait_);
        afterWait_ = nullptr;
        if (next && !cancel_) next();
    });
}

int ServiceRun::scaled(qint64 ms) const {
    // At least 1 ms, so a tiny test scale never yields a zero interval; 3000 ms at scale 0.01
    // gives 30 ms.
    return std::max(1, static_cast<int>(std::llround(static_cast<double>(ms) * scale_)));
}

void ServiceRun::log(const QString& line) {
    emit logLine(line);
}

void ServiceRun::recordHang() {
    emit hangRecorded(QDateTime::fromMSecsSinceEpoch(clock_()).toString("hh:mm:ss") +
                      tr("  Этап %1: нет связи с прибором").arg(etap_));
}

void ServiceRun::play(const PacketScript& s, std::function<void()> done) {
    // Without a link the stages go on by their timers: the engineer sees the gap in the history.
    if (!tx_.play(s, done)) {
        recordHang();
        // Calling done even on failure lets sendThenWait still start its wait, so the cycle keeps
        // moving.
        if (done) done();
    }
}

void ServiceRun::start(const ServiceRunSettings& s) {
    if (running_) return;
    settings_ = s;
    cancel_ = false;
    prevUp_ = false;
    running_ = true;
    emit runningChanged(true);
    startMs_ = clock_();
    // The cast comes before the multiplication, so the product is computed in qint64.
    endMs_ = startMs_ + static_cast<qint64>(settings_.hours) * 3600 * 1000;
    etap_ = 1;
    stageStep();
    timer_.start(scaled(1000));
    // Shows 00:00:00 at once; it may already stop the run if the end time has passed, hence the
    // running_ check below.
    tick();
    if (running_) emit endTimeText(QDateTime::fromMSecsSinceEpoch(endMs_).toString("hh:mm:ss"));
}

void ServiceRun::sendThenWait(const PacketScript& s, int ms, std::function<void()> next) {
    const int gen = generation_;
    play(s, [this, gen, ms, next = std::move(next)]() mutable {
        // The generation check drops callbacks begun before a stop even when a later start has
        // cleared cancel_.
        if (gen != generation_ || cancel_) return;
        afterWait_ = std::move(next);
        wait_.start(scaled(ms));
    });
}

void ServiceRun::stageStep() {
    timerEtap_.stop();
    log(QString("Этап: %1").arg(etap_));
    // The stage timer was stopped above and is armed only in stageBody, so the 3 s lid-down wait
    // is not counted in the stage's time.
    if (prevUp_) {
        PacketScript down;
        down.command(cmLidDown);
        sendThenWait(down, kLidWaitMs, [this] { stageBody(); });
        return;
    }
    stageBody();
}

void ServiceRun::stageBody() {
    if (cancel_) return;
    const ServiceStage& st = settings_.stages[static_cast<std::size_t>(etap_ - 1)];
    timerEtap_.start(scaled(static_cast<qint64>(st.seconds) * 1000));
    emit stageShown(etap_);
    if (st.lid) {
        PacketScript up;
        up.command(cmLidUp);
        // Set before sending, so the next stage lowers the lid even if this one is cut short.
        prevUp_ = true;
        sendThenWait(up, kLidWaitMs, [this] { advance(); });
        return;
    }
    prevUp_ = false;
    play(ControlPackets(ServiceStageControl(st.uv, st.valve)));
    advance();
}

void ServiceRun::advance() {
    // Cycles 1→2→3→4→1.
    etap_ = etap_ % 4 + 1;
}

void ServiceRun::tick() {
    if (!running_) return;
    const qint64 now = clock_();
    emit elapsedText(QString::fromStdString(ServiceClockText((now - startMs_) / 1000)));
    if (now >= endMs_) stop();
}

void ServiceRun::stop() {
    cancel_ = true;
    ++generation_;
    log("Стоп");
    timer_.stop();
    timerEtap_.stop();
    wait_.stop();
    afterWait_ = nullptr;
    // Queued bytes are dropped before the idle control and reset are sent.
    tx_.cancel();
    log("Возврат в исходное состояние");
    log("Сброс прибора: cmReset[80]");
    PacketScript s;
    s.command(cmControl).data(kControlIdle);
    s.command(cmReset);
    tx_.play(s);
    running_ = false;
    emit stageShown(0);
    emit runningChanged(false);
}

} // namespace kestro
