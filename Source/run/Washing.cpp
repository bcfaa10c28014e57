#include "Washing.h"

#include "OperationRules.h"
#include "instrument/PacketBuilders.h"
#include "method/MethodHelpers.h"

#include <QElapsedTimer>
#include <algorithm>

namespace kestro {

Washing::Washing(InstrumentBusy& busy, Transmitter& tx, MethodState& method, QObject* parent)
    : QObject(parent), busy_(busy), tx_(tx), method_(method) {
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    // Milliseconds on the instrument's clock: the simulator may run faster than real time.
    clock_ = [this, steady] {
        return static_cast<qint64>(static_cast<double>(steady->elapsed()) * std::max(1.0, tx_.clockRate()));
    };
    // A coarse timer may fire a little early and show the same second twice.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &Washing::tick);
    // The link dropped before the washing command was out: the instrument never started washing,
    // and the window would otherwise wait for a start time that never comes.
    connect(&tx_, &Transmitter::aborted, this, [this] {
        if (active_ && startMs_ < 0) end();
    });
}

bool Washing::start() {
    if (busy_.busy() || active_) return false;
    emit logCleared();
    method_.LastEtap = ComputeLastEtap(method_.CurMethod);
    const ProtocolContext c{method_.CurMethod, method_.Extra, expGas_};
    if (!busy_.claim(InstrumentBusy::Owner::Washing)) return false;
    startMs_ = -1;
    const bool sent = tx_.play(WashPackets(c), [this] {
        startMs_ = clock_();
        timer_.start(std::max(1, tx_.onInstrumentClock(1000))); // the washing time is on the instrument's clock
    });
    if (!sent) {
        busy_.release(InstrumentBusy::Owner::Washing);
        return false;
    }
    active_ = true;
    limit_ = method_.Extra.WashTime;
    emit headButtonsEnabled(false);
    emit elapsedText(QString::fromStdString(WashElapsedText(0)));
    return true;
}

void Washing::setShaker(int level) {
    if (level <= 0) return;
    tx_.play(ShakerPackets(level));
}

long long Washing::elapsedSeconds() const {
    if (startMs_ < 0) return 0;
    return (clock_() - startMs_) / 1000;
}

void Washing::tick() {
    if (!active_ || startMs_ < 0) return;
    const long long s = elapsedSeconds();
    emit elapsedText(QString::fromStdString(WashElapsedText(s)));
    if (s >= limit_) {
        emit timeUp();
        end();
    }
}

void Washing::end() {
    if (!active_) return;
    active_ = false;
    emit headButtonsEnabled(true);
    timer_.stop();
    // Washing bytes still queued are dropped: the end packets follow a complete command.
    tx_.cancel();
    tx_.play(WashEndPackets(ProtocolContext{method_.CurMethod, method_.Extra, expGas_}));
    busy_.release(InstrumentBusy::Owner::Washing);
    startMs_ = -1;
    emit finished();
}

} // namespace kestro
